// Outside text (job names, printer names, comments, reasons, paths) as a terminal shows it
// safely, within the line where it stands.
#pragma once

#include <string>
#include <string_view>

namespace jobsender {

/// `bytes` as text that a terminal shows as it is, on one line: its list text (cf::listTextOf:
/// bytes that start no well-formed UTF-8 character as U+FFFD, control characters as their
/// pictures), in which the tab, line feed and carriage return that list text keeps, and the
/// delete character, show as their pictures too, and each C1 control character (U+0080 to
/// U+009F, which no picture stands for and which some terminals obey) as U+FFFD.
std::string terminalTextOf(std::string_view bytes);

}  // namespace jobsender
