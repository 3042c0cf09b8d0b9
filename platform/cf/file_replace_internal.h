// The temporary files of whole-file replacement: their names, and the removal of those that
// writers which no longer run left behind.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace cf {

/// ".<target>.<pid>.<n>.tmp": the name under which process `pid` writes its `n`th replacement
/// of the file named `target` before renaming it over that file.
std::string temporaryName(std::string_view target, pid_t pid, unsigned n);

/// The pid of the writer whose temporary name `name` is; none when `name` is not exactly such a
/// name (numbers in decimal without leading zeros, a pid above 0 and a target that is not
/// empty).
std::optional<pid_t> temporaryNameWriter(std::string_view name);

/// Removes from `folder` the temporary files of writers that no longer run: regular files of
/// this user under a temporary name whose pid names no process. Files of running processes,
/// this process among them (another of its threads may be writing), and anything that is not
/// a regular file are left alone; links are never followed. Failures are ignored: the files
/// are only litter.
void removeTemporariesOfEndedWriters(const std::filesystem::path& folder);

}  // namespace cf
