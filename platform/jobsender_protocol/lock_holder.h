// Who holds a lock file's lock, as the kernel lists the locks of the machine (/proc/locks): for
// telling a person which program keeps a job sender from the spool folder, and for telling
// whether a job sender runs without taking its lock.
#pragma once

#include <filesystem>
#include <string>

namespace jobsender {

/// The name under which the job sender program runs.
inline constexpr const char* kJobSenderProgramName = "JobSenderAgent";

/// True when a process, of this process namespace or another, holds the lock (flock) of the file
/// at `file`; nothing is taken or made to tell.
bool isLockHeld(const std::filesystem::path& file);

/// Who holds the lock (flock) of the file at `file`, as a clause that ends a sentence ("a job
/// sender that cannot be reached holds it (process 812)", "the program vi (process 977), which is
/// no job sender, holds it", "another process holds it" where the kernel does not say).
std::string describeLockHolder(const std::filesystem::path& file);

/// Who holds the lock (flock) of the file or folder at `file`, as a person names a process: "the
/// program stratoline-host (process 977)", or "another process" where the kernel does not say.
std::string lockHolder(const std::filesystem::path& file);

}  // namespace jobsender
