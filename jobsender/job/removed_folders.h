// Job folders on their way out of the spool folder. A job folder that leaves is first renamed
// out of the names of jobs ("<id>.removed", then ".removed.2" and on while those are taken), so
// that whatever of it stays is never taken for a job again, then removed with what is in it; one
// that the file system keeps for a lock or a permission goes to the trash. A program that ended
// between the rename and the removal leaves the renamed folder behind, with the job's data in
// it: the next job sender removes it when it starts, and before it quits.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cf/open_folder.h"

namespace jobsender {

/// How many names a folder leaving the names of jobs may take.
inline constexpr int kRemovedFolderNames = 16;

/// The name that the `attempt`-th try (from 1) renames the folder `name` to: "<name>.removed",
/// then "<name>.removed.<attempt>".
std::string removedFolderName(const std::string& name, int attempt);

/// Renames the folder `name` of the spool folder `root` out of the names of jobs, durably: once
/// this returns, a crash of the program or of the machine finds the job gone from the names of
/// jobs. Its new name; none (errno set) when it cannot be renamed.
std::optional<std::string> renameOutOfJobs(const cf::OpenFolder& root, const std::string& name);

/// True for a name that renameOutOfJobs gives.
bool isRemovedFolderName(std::string_view name);

/// Removes the folder `name` of the spool folder open as `root` at `rootPath` with what is in it,
/// never following a link; one that the file system keeps for a lock or a permission is moved to
/// the trash. True when nothing is left at its name.
bool removeJobFolder(const cf::OpenFolder& root, const std::filesystem::path& rootPath,
                     const std::string& name);

/// The names of the renamed folders that removals left in the spool folder `root`.
std::vector<std::string> leftRemovedFolders(const std::filesystem::path& root);

/// Removes every renamed folder that a removal left in the spool folder `root`.
void removeLeftRemovedFolders(const std::filesystem::path& root);

}  // namespace jobsender
