// Lock files that the processes of one user share: a regular file at a known name, whose file
// lock (flock) a process holds while it needs it. The kernel drops the lock with the process's
// last descriptor of the open file, however the process ends.
#pragma once

#include <chrono>
#include <filesystem>

namespace cf {

/// A descriptor of the regular file at `file` for taking its lock, the file made (readable and
/// writable by its owner only) when missing; closed on exec, so that programs started meanwhile
/// never hold the lock. -1 when the file cannot be opened or anything but a regular file stands
/// at the name: a link is never followed and a pipe never waited for.
int openLockFile(const std::filesystem::path& file);

/// Takes the exclusive lock (flock) of the open `descriptor`, trying again until `wait` has
/// passed: 0 once it is held, EWOULDBLOCK when another still holds it, else the error that keeps
/// it from being taken.
int lockWithin(int descriptor, std::chrono::milliseconds wait);

}  // namespace cf
