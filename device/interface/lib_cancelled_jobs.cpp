// The printers of the jobs this process has cancelled and not yet closed.
#include "interface/lib_cancelled_jobs.h"

#include <map>
#include <mutex>

namespace {

struct CancelledJobs {
    std::mutex mutex;
    /// By device identifier: the earliest cancel and the number of cancelled jobs still open.
    struct Entry {
        device::WaitClock::time_point cancelled;
        // Counts cancelled jobs that are still open; the entry is removed when it reaches 0.
        int jobs = 0;
    };
    std::map<std::string, Entry> devices;
};

CancelledJobs& cancelledJobs() {
    // Built on first use, which the language makes safe when several threads arrive at once.
    static CancelledJobs jobs;
    return jobs;
}

std::optional<device::WaitClock::time_point> answerDeadline(const std::string& device) {
    CancelledJobs& jobs = cancelledJobs();
    const std::lock_guard lock(jobs.mutex);
    const auto found = jobs.devices.find(device);
    if (found == jobs.devices.end()) {
        return std::nullopt;
    }
    // With cancels at 0 ms and 200 ms on one printer, the deadline stays at 300 ms for both.
    return found->second.cancelled + kCancelledJobAnswerTime;
}

}  // namespace

void LocalNoteJobCancelled(const std::string& device) {
    CancelledJobs& jobs = cancelledJobs();
    const std::lock_guard lock(jobs.mutex);
    const auto [entry, added] = jobs.devices.try_emplace(device);
    // Only the first cancel sets the time; a later one must not extend the printer's deadline.
    if (added) {
        entry->second.cancelled = device::WaitClock::now();
    }
    ++entry->second.jobs;
}

void LocalForgetCancelledJob(const std::string& device) {
    CancelledJobs& jobs = cancelledJobs();
    const std::lock_guard lock(jobs.mutex);
    const auto found = jobs.devices.find(device);
    // After two cancels, the first close leaves a count of 1 and the second erases the entry, so a
    // later cancel starts a fresh time. A device without an entry is ignored.
    if (found != jobs.devices.end() && --found->second.jobs <= 0) {
        jobs.devices.erase(found);
    }
}

CancelledJobWaitScope::CancelledJobWaitScope(const std::string& device) {
    if (const auto deadline = answerDeadline(device)) {
        // The limit is built in place because the scope keeps its address.
        limit_.emplace().setDeadline(*deadline);
        scope_.emplace(&*limit_);
    }
}
