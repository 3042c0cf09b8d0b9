// What IOS_JobCancel reaches.
#include "interface/lib_job_cancel.h"

#include <map>
#include <mutex>
#include <set>

namespace {

struct CancelledPrinter {
    device::WaitClock::time_point cancelled;  ///< the earliest cancel
    int jobs = 0;                             ///< cancelled jobs still open
};

/// An open under way: the limit of its waits and, once made, its job.
struct Opening {
    device::WaitLimit* limit = nullptr;
    CLibContext* job = nullptr;
};

struct Jobs {
    std::mutex mutex;
    std::map<void**, Opening> openings;  ///< by the variable each opens into
    std::set<CLibContext*> open;
    std::map<std::string, CancelledPrinter> cancelledPrinters;  ///< by device identifier
};

Jobs& jobs() {
    static Jobs all;
    return all;
}

/// The variable that the open under way on this thread opens into; null when none is.
thread_local void** tOpeningVariable = nullptr;

// Called with the lock held.
void noteCancelled(Jobs& all, const std::string& device) {
    const auto [printer, added] = all.cancelledPrinters.try_emplace(device);
    if (added) {
        printer->second.cancelled = device::WaitClock::now();
    }
    ++printer->second.jobs;
}

// Marks an open job cancelled and ends its waits. Called with the lock held.
void cancelOpenJob(Jobs& all, CLibContext& job) {
    if (job.markAborted()) {
        noteCancelled(all, job.deviceInfo().identifier());
    }
    job.waitLimit().abandon();
}

std::optional<device::WaitClock::time_point> answerDeadline(const std::string& device) {
    Jobs& all = jobs();
    const std::lock_guard lock(all.mutex);
    const auto found = all.cancelledPrinters.find(device);
    if (found == all.cancelledPrinters.end()) {
        return std::nullopt;
    }
    return found->second.cancelled + kCancelledJobAnswerTime;
}

}  // namespace

JobOpening::JobOpening(void** variable, device::WaitLimit& limit) : variable_(variable) {
    Jobs& all = jobs();
    const std::lock_guard lock(all.mutex);
    all.openings[variable_] = Opening{&limit};
    tOpeningVariable = variable_;
}

JobOpening::~JobOpening() {
    Jobs& all = jobs();
    const std::lock_guard lock(all.mutex);
    all.openings.erase(variable_);
    tOpeningVariable = nullptr;
}

void LocalJobContextOpened(CLibContext* job) {
    Jobs& all = jobs();
    const std::lock_guard lock(all.mutex);
    all.open.insert(job);
    // A cancel that reaches the open from now on cancels its job as well: the open may have
    // decided already that nothing gave it up.
    if (const auto opening = all.openings.find(tOpeningVariable); opening != all.openings.end()) {
        opening->second.job = job;
    }
}

void LocalJobContextClosing(CLibContext* job) {
    Jobs& all = jobs();
    const std::lock_guard lock(all.mutex);
    if (all.open.erase(job) == 0 || !job->bAbort()) {
        return;
    }
    const auto printer = all.cancelledPrinters.find(job->deviceInfo().identifier());
    if (printer != all.cancelledPrinters.end() && --printer->second.jobs <= 0) {
        all.cancelledPrinters.erase(printer);
    }
}

bool LocalCancelJob(void** variable) {
    Jobs& all = jobs();
    const std::lock_guard lock(all.mutex);
    if (const auto opening = all.openings.find(variable); opening != all.openings.end()) {
        opening->second.limit->abandon();
        if (opening->second.job != nullptr) {
            cancelOpenJob(all, *opening->second.job);
        }
        return true;
    }
    // The open that filled the variable unregistered under this lock after filling it.
    auto* job = static_cast<CLibContext*>(*variable);
    if (all.open.count(job) == 0) {
        return false;
    }
    cancelOpenJob(all, *job);
    return true;
}

CancelledJobWaitScope::CancelledJobWaitScope(const std::string& device) {
    if (const auto deadline = answerDeadline(device)) {
        limit_.emplace().setDeadline(*deadline);
        scope_.emplace(&*limit_);
    }
}
