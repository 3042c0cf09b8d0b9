// What the spooling framework tells a person of the jobs of this process: each notice goes to
// standard error, one line under the framework's name, and the last one stays, so that the program
// that printed can show it where its user looks (a print dialog's alert) as well.
#pragma once

#include <string>

namespace agency {

/// Writes "IOSProxyKit: " and the sentences `format` makes (as printf formats them) to standard
/// error as one line, and keeps the sentences as the last notice.
void tellNotice(const char* format, ...) __attribute__((format(printf, 1, 2)));

/// Forgets the last notice: each open and close of a job tells what became of it afresh.
void forgetNotice();

/// The last notice's sentences, without the framework's name; empty when none was told since it
/// was last forgotten.
std::string lastNotice();

}  // namespace agency
