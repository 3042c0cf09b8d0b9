// A job read from its spool folder: as the job sender takes it when it starts, and as
// jobsender-ctl lists the queue when the job sender does not answer.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <vector>

#include "job/local_job.h"

namespace jobsender {

/// A job read from its spool folder, and whether its writing was cancelled: such a job is to be
/// dropped, never queued.
struct LoadedJob {
    std::unique_ptr<CLocalJob> job;
    bool cancelled = false;
};

/// The spool folder of job `id` as the spooling framework gives it; none when there is no folder
/// of that job (a link at its name is none).
std::optional<std::filesystem::path> jobFolderOf(std::uint32_t id);

/// A folder that holds neither "JobInfo" nor a writer's lock is taken for a job left unmade only
/// once it is older than this, in seconds: a writer locks its job at once after making its folder.
inline constexpr double kFolderMakingSeconds = 60;

/// Job `id` as its spool folder holds it (`now`, in seconds since the Unix epoch, for the time-out
/// of a job being written): being written, complete with its file size measured, set aside when
/// its "JobInfo" records no state, cancelled, or set aside as not whole when its writer ended
/// before it was (its "JobInfo" still says it is being written, or its folder holds none). None
/// when its folder holds no job: no folder, or one whose writer is still making it. Nothing in
/// the spool folder is changed.
std::optional<LoadedJob> loadSpooledJob(std::uint32_t id, double now);

/// The ids of the job folders in the root spool folder `root` that `listed` does not name, lowest
/// first: the jobs that a job sender takes in from their folders when it starts and before it
/// quits, such as one a print made while another held the spool folder's lock.
std::vector<std::uint32_t> unlistedJobFolders(const std::filesystem::path& root,
                                              const std::vector<std::uint32_t>& listed);

}  // namespace jobsender
