// The alert of the layout dialog's files that closing could not write: a summary, then a line for
// each file with what it holds, its name, its folder and why, as the print dialog tells of its own.
#pragma once

#include <filesystem>
#include <optional>
#include <vector>

#include "ui/port.h"
#include "ui/strings.h"

namespace layout {

/// What each file of the layout dialog holds, as a person calls it (string-table keys).
inline constexpr char kSavedLayoutSettingsKey[] = "STR_SAVED_LAYOUT_SETTINGS";
inline constexpr char kSavedCanvasSizesKey[] = "STR_SAVED_CANVAS_SIZES";

/// A file that closing could not write: the key of what it holds, its path, and why (an errno; 0
/// when none was given): the writing's, or, when its folder or one above could not be made, the
/// making's of that folder.
struct UnsavedLayoutFile {
    const char* holdsKey;
    std::filesystem::path path;
    int error;
    std::optional<std::filesystem::path> folderNotMade = std::nullopt;
};

/// One critical alert with OK that tells that this session's settings could not be saved, with
/// each of `files` listed below.
void tellFilesNotSaved(ui::Port& port, const ui::Strings& strings,
                       const std::vector<UnsavedLayoutFile>& files);

}  // namespace layout
