// The connections of job opens put off, kept for the next open.
#include "interface/lib_pending_open.h"

#include <algorithm>
#include <condition_variable>
#include <map>
#include <mutex>
#include <optional>
#include <system_error>
#include <thread>

#include "interface/lib_job_stall.h"
#include "transport/wait_limit.h"

namespace {

/// A kept connection, the channel it was opened on, and when it is ended unless an open has gone
/// on with it: the job stall limit after its open was put off.
struct PendingOpen {
    PendingJobOpen open;
    std::uint32_t channel = 0;
    device::WaitClock::time_point endsAt;
};

struct PendingOpens {
    std::mutex mutex;
    std::condition_variable changed;  // a connection kept, or the last one taken
    std::map<std::string, PendingOpen> byURI;
    bool ending = false;  // a thread ends the stale connections
};

// Never destroyed: the thread that ends stale connections may outlive the process's statics.
PendingOpens& pendingOpens() {
    static PendingOpens& opens = *new PendingOpens;
    return opens;
}

// Ends the connections that no open has gone on with for the stall limit; the moment the next one
// is to end, if any is kept. Called with the lock held.
std::optional<device::WaitClock::time_point> endStaleLocked(PendingOpens& opens) {
    const auto now = device::WaitClock::now();
    std::erase_if(opens.byURI, [&](const auto& entry) { return entry.second.endsAt <= now; });
    std::optional<device::WaitClock::time_point> next;
    for (const auto& [uri, pending] : opens.byURI) {
        next = std::min(next.value_or(pending.endsAt), pending.endsAt);
    }
    return next;
}

// Runs on a thread of its own while connections are kept, ending each once it is stale.
void endStaleOpens() {
    PendingOpens& opens = pendingOpens();
    std::unique_lock lock(opens.mutex);
    while (const auto next = endStaleLocked(opens)) {
        opens.changed.wait_until(lock, *next);
    }
    opens.ending = false;
}

// Starts the thread that ends stale connections unless it runs. Called with the lock held; where
// no thread can be made, stale connections end at the next keep or take.
void endStaleOpensLaterLocked(PendingOpens& opens) {
    if (opens.ending) {
        return;
    }
    try {
        std::thread(endStaleOpens).detach();
        opens.ending = true;
    } catch (const std::system_error&) {
    }
}

}  // namespace

PendingJobOpen LocalTakePendingOpen(const std::string& deviceURI, std::uint32_t channel) {
    PendingOpens& opens = pendingOpens();
    const std::lock_guard lock(opens.mutex);
    endStaleLocked(opens);
    const auto found = opens.byURI.find(deviceURI);
    if (found == opens.byURI.end()) {
        return nullptr;
    }
    PendingOpen pending = std::move(found->second);
    opens.byURI.erase(found);
    opens.changed.notify_all();
    return pending.channel == channel ? std::move(pending.open) : nullptr;
}

void LocalKeepPendingOpen(const std::string& deviceURI, std::uint32_t channel,
                          PendingJobOpen open) {
    PendingOpens& opens = pendingOpens();
    const std::lock_guard lock(opens.mutex);
    endStaleLocked(opens);
    opens.byURI[deviceURI] =
        PendingOpen{std::move(open), channel, LocalJobStallEnd(device::WaitClock::now())};
    endStaleOpensLaterLocked(opens);
    opens.changed.notify_all();
}

void LocalEndPendingOpen(const std::string& deviceURI) {
    PendingOpens& opens = pendingOpens();
    const std::lock_guard lock(opens.mutex);
    if (opens.byURI.erase(deviceURI) > 0) {
        opens.changed.notify_all();
    }
}
