// How long a thread's waits for a printer may last.
//
// A call of the library can be given up from another thread (a cancelled job's call in
// progress), and some calls may wait only until a given moment (the requests to the printer of
// a job that was cancelled). The interface puts a WaitLimit in force on the calling thread for
// the call's duration (WaitLimitScope), and every wait for a printer below it honours the limit:
// the network transport's socket waits end at once when the limit is abandoned (reporting
// kCaioCodeCancelled) and are cut short at its deadline (reporting a time-out), the protocol
// exchange stops resending, the USB transport's transfers and the USB operation queue stop
// waiting for their answers (within kAbandonLatency), and so do the waits for the queue owner's
// administration thread. A thread with no limit in force waits as long as its callers ask.
#pragma once

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>

namespace device {

using WaitClock = std::chrono::steady_clock;

class WaitLimit {
  public:
    WaitLimit();
    ~WaitLimit();
    WaitLimit(const WaitLimit&) = delete;
    WaitLimit& operator=(const WaitLimit&) = delete;

    /// Ends the waits under this limit, those in progress and every later one. Any thread may
    /// call it, also while another thread waits under the limit.
    void abandon();
    bool abandoned() const { return abandoned_.load(); }

    /// Waits end at `deadline` at the latest (none: no deadline). Set on the thread that puts the
    /// limit in force, between its waits.
    void setDeadline(std::optional<WaitClock::time_point> deadline) { deadline_ = deadline; }
    std::optional<WaitClock::time_point> deadline() const { return deadline_; }

    /// A descriptor that polls readable once the limit is abandoned; -1 when none could be made,
    /// in which case waits look at the flag in steps of kAbandonLatency.
    int wakeDescriptor() const { return wake_; }

    static constexpr std::chrono::milliseconds kAbandonLatency{50};

  private:
    std::atomic<bool> abandoned_{false};
    std::optional<WaitClock::time_point> deadline_;
    int wake_ = -1;
};

/// Puts `limit` (null: none) in force on the calling thread while it lives, then the one before.
class WaitLimitScope {
  public:
    explicit WaitLimitScope(const WaitLimit* limit);
    ~WaitLimitScope();
    WaitLimitScope(const WaitLimitScope&) = delete;
    WaitLimitScope& operator=(const WaitLimitScope&) = delete;

  private:
    const WaitLimit* previous_;
};

/// Whether the calling thread's limit ends its waits now: abandoned, or past its deadline.
bool waitLimitReached();

/// Waits on `condition` (with `lock` held) until `done` holds or `deadline` passes, within the
/// calling thread's limit, which it looks at every kAbandonLatency: true once done, false when the
/// deadline or the limit ended the wait first.
template <class Done>
bool waitWithinLimit(std::condition_variable& condition, std::unique_lock<std::mutex>& lock,
                     WaitClock::time_point deadline, Done done) {
    while (!done()) {
        const auto now = WaitClock::now();
        if (now >= deadline || waitLimitReached()) {
            return false;
        }
        condition.wait_until(lock, std::min(deadline, now + WaitLimit::kAbandonLatency));
    }
    return true;
}

/// Sleeps for `pause`, or less when the calling thread's limit ends the sleep first.
void pauseWithinLimit(std::chrono::milliseconds pause);

/// How a wait for a socket ended.
enum class SocketWait { kReady, kTimedOut, kAbandoned, kFailed };

/// Waits up to `wanted` for `events` (poll events) on `socket`, within the calling thread's
/// limit: kReady when the socket is ready (an error or hang-up counts as ready, for the
/// operation to report it), kTimedOut when `wanted` or the limit's deadline passed first,
/// kAbandoned when the limit was abandoned, kFailed (errno set) when the wait itself failed.
SocketWait waitForSocket(int socket, short events, std::chrono::milliseconds wanted);

}  // namespace device
