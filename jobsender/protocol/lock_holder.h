// Who holds a lock file's lock, as the kernel lists the locks of the machine (/proc/locks): for
// telling a person which program keeps a job sender from the spool folder.
#pragma once

#include <filesystem>
#include <string>

namespace jobsender {

/// The name under which the job sender program runs.
inline constexpr const char* kJobSenderProgramName = "JobSenderAgent";

/// Who holds the lock (flock) of the file at `file`, as a clause that ends a sentence ("a job
/// sender that cannot be reached holds it (process 812)", "the program vi (process 977), which is
/// no job sender, holds it", "another process holds it" where the kernel does not say).
std::string describeLockHolder(const std::filesystem::path& file);

}  // namespace jobsender
