// The temporary files of whole-file replacement, and the removal of those that no writer holds
// any longer.
//
// Process `pid` writes its `n`th replacement of the file named `target` into
// ".<target>.<pid>.<n>.tmp" in the same folder, then renames it over the target. A target whose
// name is too long for that to be a file name (longer than 228 bytes) stands there as the start of
// its name, "~" and the 16 hexadecimal digits of its name's 64-bit FNV-1a hash, so that every
// name a file may have can be replaced. The writer holds
// an exclusive flock() on that file from just after creating it until it has renamed it. Such a
// lock belongs to the open file, not to a process id: every process of the system sees it,
// whatever its process namespace, and the system releases it when the writer ends, however it
// ends. A temporary file on which a lock can be taken is therefore one that its writer abandoned.
#pragma once

#include <filesystem>
#include <optional>

namespace cf {

/// A temporary file being written, held locked by this writer.
struct HeldTemporary {
    std::filesystem::path path;
    int fd;  ///< open for writing; closing it releases the lock
};

/// Creates a new, empty temporary file beside `target` under a name that no other file has, and
/// locks it. A name in use (another writer's, in another process namespace, with the same pid
/// and count) is passed over for the next one. Nothing, with errno set, when the file cannot be
/// created.
std::optional<HeldTemporary> createHeldTemporary(const std::filesystem::path& target);

/// Removes the temporary files of `target` that no writer holds: regular files of this user in
/// `target`'s folder under a temporary name of `target` on which a lock can be taken. Files of
/// other names, links (never followed), files that their owner cannot read and anything that is
/// not a regular file are left alone. Failures are ignored: the files are only litter.
void removeAbandonedTemporaries(const std::filesystem::path& target);

}  // namespace cf
