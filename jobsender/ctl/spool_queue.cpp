// Reading the queue from the spool folder.
#include "ctl/spool_queue.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <string>
#include <unordered_set>
#include <vector>

#include "app/stopped_state.h"
#include "job/sending_record.h"
#include "job/spooled_job.h"
#include "jobsender_protocol/lock_holder.h"
#include "jobsender_protocol/spool_folder_lock.h"
#include "spool_folder.h"

namespace jobsender {
namespace {

double secondsSinceEpoch() {
    return std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

}  // namespace

// A job that a job sender left in the middle of its sending stops the queue when the next one
// starts: the list says so already. While a job sender holds the spool folder's lock, the record
// is its own, of the job it is sending.
JobListReply queueInSpoolFolder(const std::filesystem::path& root) {
    JobListReply queue;
    if (const auto state = loadStoppedState(root)) {
        queue.stopped = state->stopped;
        queue.stopReason = state->reason;
    }
    queue.jobs = jobsInSpoolFolder(root, {});
    const auto sending =
        isLockHeld(spoolFolderLockFile(root)) ? std::nullopt : recordedSendingJob(root);
    const bool listed = sending && mayHavePrinted(*sending) &&
                        std::any_of(queue.jobs.begin(), queue.jobs.end(), [&](const JobEntry& job) {
                            return job.jobID == sending->jobID;
                        });
    if (listed) {
        if (auto loaded = loadSpooledJob(sending->jobID, secondsSinceEpoch());
            loaded && loaded->job->GetProblem() == JobProblem::kNone) {
            queue.stopped = true;
            queue.stopReason = interruptedSendingReason(*loaded->job, *sending);
        }
    }
    return queue;
}

std::vector<JobEntry> jobsInSpoolFolder(const std::filesystem::path& root,
                                        const std::unordered_set<std::uint32_t>& listed) {
    std::vector<JobEntry> jobs;
    const double now = secondsSinceEpoch();
    std::unordered_set<std::uint32_t> seen = listed;
    std::vector<std::uint32_t> ids = spool::readJobList(root);
    const std::vector<std::uint32_t> unlisted = unlistedJobFolders(root, ids);
    ids.insert(ids.end(), unlisted.begin(), unlisted.end());
    for (const std::uint32_t id : ids) {
        if (!seen.insert(id).second) {
            continue;
        }
        const auto loaded = loadSpooledJob(id, now);
        if (!loaded || loaded->cancelled) {
            continue;
        }
        jobs.push_back(listEntryOf(*loaded->job));
    }
    return jobs;
}

}  // namespace jobsender
