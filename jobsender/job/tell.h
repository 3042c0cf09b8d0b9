// What the job sender tells the person. The program has no window: it tells through the system
// log, at error priority, and run from a terminal it repeats each message on standard error.
// What a person must see while the program runs from the spooling framework, whose standard
// error leads nowhere, the job list shows as well (a job's wait, the stopped queue's reason).
#pragma once

#include <string>

namespace jobsender {

/// Opens the system log under the program's name, each message repeated on standard error.
void openTelling();

/// `format` formatted as printf formats it.
std::string formatted(const char* format, ...) __attribute__((format(printf, 1, 2)));

/// Tells one message, formatted as printf formats it; the message told.
std::string tell(const char* format, ...) __attribute__((format(printf, 1, 2)));

}  // namespace jobsender
