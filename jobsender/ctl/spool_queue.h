// The queue as the spool folder keeps it, for a list while the job sender does not answer: the
// jobs of "JobList", head first, then those of folders no list names, read as the job sender
// reads them when it starts, and the stopped state and its reason that the job sender saved
// beside them.
#pragma once

#include <cstdint>
#include <filesystem>
#include <unordered_set>
#include <vector>

#include "jobsender_protocol/job_sender_events.h"

namespace jobsender {

/// The queue kept in the root spool folder `root`, the spooling framework's: every job of
/// "JobList" once, then the job folders that no list names, as a job sender takes them in, but
/// those whose folder holds no job and those whose writing was cancelled,
/// with its state, and a job that cannot be sent with why as its reason; stopped, with the saved
/// reason, when "ApplicationState" says so, or with why when a job sender ended in the middle of
/// sending a job of the queue ("SendingJob"), as the next job sender stops it. Nothing in the
/// spool folder is changed.
JobListReply queueInSpoolFolder(const std::filesystem::path& root);

/// The jobs of that queue, as queueInSpoolFolder lists them, but those of `listed`, which are not
/// read at all: the rest of a queue of which a job sender's answer listed the first.
std::vector<JobEntry> jobsInSpoolFolder(const std::filesystem::path& root,
                                        const std::unordered_set<std::uint32_t>& listed);

}  // namespace jobsender
