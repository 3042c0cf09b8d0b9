// What the job sender tells the person. The program has no window: it tells through the system
// log, at error priority, and run from a terminal it repeats each message on standard error.
#pragma once

namespace jobsender {

/// Opens the system log under the program's name, each message repeated on standard error.
void openTelling();

/// Tells one message, formatted as printf formats it.
void tell(const char* format, ...) __attribute__((format(printf, 1, 2)));

}  // namespace jobsender
