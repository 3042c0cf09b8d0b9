// What the spooling framework tells a person of the jobs of this process: each notice goes to
// standard error, one line in the name of the program that prints (the person knows the program
// they started, not the framework inside it), and the last one stays, so that the program can
// show it where its user looks (a print dialog's alert) as well.
#pragma once

#include <string>

namespace agency {

/// Writes the program's name ("stratoline-host: ") and the sentences `format` makes (as printf
/// formats them) to standard error as one line, and keeps the sentences as the last notice.
void tellNotice(const char* format, ...) __attribute__((format(printf, 1, 2)));

/// Forgets the last notice: each open and close of a job tells what became of it afresh.
void forgetNotice();

/// The last notice's sentences, without the program's name; empty when none was told since it
/// was last forgotten.
std::string lastNotice();

}  // namespace agency
