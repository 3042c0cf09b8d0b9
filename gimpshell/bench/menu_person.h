// The person at GIMP's display, played with xdotool's real key presses as a person's keyboard
// sends them: they wait for GIMP to show the photo they opened from its file, let GIMP finish
// drawing it, choose File → Print with Stratoline… from the photo window's menu, wait for the
// dialog to be done with, choose it again, and quit GIMP.
#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace gimpbench {

struct PersonAtGimp {
    std::string display;              ///< the X display GIMP shows its windows on (":N")
    std::string photoName;            ///< the file's name without its extension, in the title
    std::filesystem::path report;     ///< the timing report, a line for each dialog done with
    int openings = 0;                 ///< how often the print dialog is chosen
    std::filesystem::path shotsStem;  ///< the screen saved as `<stem>-shown.png` and `-menu.png`
    std::chrono::seconds patience{};  ///< how long each wait lasts at most
};

struct PersonsChoices {
    /// The moments, in nanoseconds of the monotonic clock, at which each choice of the command
    /// was made (the Return key on it sent).
    std::vector<std::int64_t> chosen;
    /// What went wrong, empty when every opening was chosen and done with.
    std::string failure;
};

/// Plays `person` while GIMP runs; GIMP is quit at the end with Ctrl+Q.
PersonsChoices printFromTheMenu(const PersonAtGimp& person);

}  // namespace gimpbench
