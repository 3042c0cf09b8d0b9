// Renaming and removing job folders that leave the spool folder.
#include "job/removed_folders.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <string_view>
#include <system_error>

#include "job/folder_trash.h"
#include "spool_folder.h"

namespace jobsender {
namespace {

constexpr std::string_view kRemovedSuffix = ".removed";

/// The file system refuses a removal for a lock or a permission: the folder goes to the trash.
bool isLockingError(const std::error_code& error) {
    return error == std::errc::operation_not_permitted || error == std::errc::permission_denied;
}

}  // namespace

// A job id, then the suffix, then "" or "." and the number of a later name.
bool isRemovedFolderName(std::string_view name) {
    // The first suffix found splits the name: "12.removed.3" gives "12", which must be a job's
    // folder name, and ".3", checked below.
    const std::size_t suffix = name.find(kRemovedSuffix);
    if (suffix == std::string_view::npos ||
        !spool::jobIdOfFolderName(std::string(name.substr(0, suffix)))) {
        return false;
    }
    const std::string_view after = name.substr(suffix + kRemovedSuffix.size());
    // The digit search starts at 1, past the dot. A lone "." fails on its size, and ".3x" on its
    // "x".
    return after.empty() || (after.size() > 1 && after[0] == '.' &&
                             after.find_first_not_of("0123456789", 1) == std::string_view::npos);
}

std::string removedFolderName(const std::string& name, int attempt) {
    std::string renamed = name + std::string(kRemovedSuffix);
    // The first try bears no number, so for "12" the names run "12.removed", "12.removed.2",
    // "12.removed.3".
    if (attempt > 1) {
        renamed += '.';
        renamed += std::to_string(attempt);
    }
    return renamed;
}

std::optional<std::string> renameOutOfJobs(const cf::OpenFolder& root, const std::string& name) {
    for (int attempt = 1; attempt <= kRemovedFolderNames; ++attempt) {
        std::string renamed = removedFolderName(name, attempt);
        // Without RENAME_NOREPLACE, an empty folder already at the new name would be silently
        // replaced; with it the call fails with EEXIST and the loop tries the next name.
        if (::renameat2(root.descriptor(), name.c_str(), root.descriptor(), renamed.c_str(),
                        RENAME_NOREPLACE) == 0) {
            ::fsync(root.descriptor());
            return renamed;
        }
        // Another name helps only when this one is taken; any other error ends the tries.
        if (errno != EEXIST) {
            return std::nullopt;
        }
    }
    return std::nullopt;
}

bool removeJobFolder(const cf::OpenFolder& root, const std::filesystem::path& rootPath,
                     const std::string& name) {
    const std::error_code error = root.remove(name);
    if (error && isLockingError(error)) {
        IOS_Utl_MoveTrashFolder((rootPath / name).c_str());
    }
    // The answer comes from looking the name up again, not from `error`, so a folder that the
    // trash took counts as removed.
    return !root.entry(name);
}

std::vector<std::string> leftRemovedFolders(const std::filesystem::path& root) {
    const cf::OpenFolder folder(root);
    std::vector<std::string> names = folder.entryNames();
    std::erase_if(names, [&](const std::string& name) {
        if (!isRemovedFolderName(name)) {
            return true;
        }
        // A matching name is not enough: an entry gone since the listing, or one that is no
        // directory, is dropped too.
        const auto entry = folder.entry(name);
        return !entry || !S_ISDIR(entry->st_mode);
    });
    return names;
}

void removeLeftRemovedFolders(const std::filesystem::path& root) {
    const cf::OpenFolder folder(root);
    // The list is complete before the first removal, and a folder that cannot be removed does not
    // keep the others from their turn.
    for (const std::string& name : leftRemovedFolders(root)) {
        removeJobFolder(folder, root, name);
    }
}

}  // namespace jobsender
