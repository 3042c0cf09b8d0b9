// Outside text (job names, printer names, comments, reasons, paths, a job sender's answers) as a
// terminal shows it safely, within the line where it stands, and within a bounded length.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace jobsender {

/// Characters of a text that are shown at most: as many as the longest path has bytes
/// (PATH_MAX), so that every path is shown whole, while a text of a megabyte takes a few lines.
inline constexpr std::size_t kMaxShownCharacters = 4096;

/// `bytes` as text that a terminal shows as it is, on one line: its list text (cf::listTextOf:
/// bytes that start no well-formed UTF-8 character as U+FFFD, control characters as their
/// pictures), in which the tab, line feed and carriage return that list text keeps, and the
/// delete character, show as their pictures too, and each C1 control character (U+0080 to
/// U+009F, which no picture stands for and which some terminals obey) as U+FFFD. A text of more
/// than kMaxShownCharacters characters is cut after that many, and "…" shows where.
std::string terminalTextOf(std::string_view bytes);

}  // namespace jobsender
