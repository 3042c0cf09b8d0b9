// The layout plug-in's folder in Preferences and the paths of its files.
#include "settings/layout_folders.h"

#include <sys/stat.h>

#include <cerrno>
#include <system_error>

#include "cf/folders.h"
#include "settings/canvas_list_file.h"

namespace layout {

namespace {

constexpr const char* kSharedFolderName = "Stratoline Common";
constexpr const char* kLayoutFolderName = "Layout";

}  // namespace

std::filesystem::path layoutSharedFolder() {
    return cf::Folders::preferences() / kSharedFolderName;
}

std::filesystem::path layoutFolder() {
    return layoutSharedFolder() / kLayoutFolderName;
}

// Creates at most the last level and leaves a missing parent alone. Errors of the single steps are
// not examined: the final directory test decides, so a folder that was already there counts as
// success.
bool makeLayoutFolder() {
    std::error_code error;
    const std::filesystem::path folder = layoutFolder();
    if (std::filesystem::is_directory(folder.parent_path(), error)) {
        std::filesystem::create_directory(folder, error);
    }
    return std::filesystem::is_directory(folder, error);
}

std::optional<FolderNotMade> makeLayoutFolders() {
    constexpr mode_t kFolderMode = 0777;  // narrowed by the process's creation mask
    std::filesystem::path folder;
    // Iterating a path yields its components from the front, so `folder` grows by one level per
    // pass and a parent is handled before its child.
    for (const std::filesystem::path& name : layoutFolder()) {
        folder /= name;
        if (::mkdir(folder.c_str(), kFolderMode) != 0 && errno != EEXIST) {
            return FolderNotMade{folder, errno};
        }
    }
    std::error_code error;
    // EEXIST is also what mkdir reports when a plain file has the name, so the last level is
    // checked to be a directory.
    if (!std::filesystem::is_directory(folder, error)) {
        return FolderNotMade{folder, ENOTDIR};
    }
    return std::nullopt;
}

std::filesystem::path userCanvasListPath() {
    return layoutFolder() / kCanvasListFileName;
}

std::filesystem::path systemCanvasListPath(const std::filesystem::path& bundleFolder) {
    // The path must come without a trailing slash, since parent_path() would then give the bundle
    // itself.
    return bundleFolder.parent_path() / kCanvasListFileName;
}

}  // namespace layout
