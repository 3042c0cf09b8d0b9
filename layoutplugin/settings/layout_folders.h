// Where the layout plug-in keeps its files: the folder "Layout" of the plug-ins' shared folder in
// Preferences, which holds the settings and the user's canvas sizes.
#pragma once

#include <filesystem>
#include <optional>

namespace layout {

/// Preferences/"Stratoline Common".
std::filesystem::path layoutSharedFolder();

/// Preferences/"Stratoline Common"/"Layout".
std::filesystem::path layoutFolder();

/// Creates layoutFolder() when its parent exists; false when it is not there afterwards.
bool makeLayoutFolder();

/// A folder that could not be made: its path, and why (an errno value).
struct FolderNotMade {
    std::filesystem::path folder;
    int error = 0;
};

/// Makes every missing folder of layoutFolder(), from Preferences down, one level at a time, as the
/// print dialog makes its own; none when the layout folder is there afterwards, else the first
/// folder that could not be made and why.
std::optional<FolderNotMade> makeLayoutFolders();

/// The user's canvas-size list, "OrvaneLayout_Canvas.xml" in layoutFolder().
std::filesystem::path userCanvasListPath();

/// The shipped canvas-size list, "OrvaneLayout_Canvas.xml" in the folder that holds the bundle.
std::filesystem::path systemCanvasListPath(const std::filesystem::path& bundleFolder);

}  // namespace layout
