// Limits on a thread's waits for a printer.
#include "transport/wait_limit.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdint>

namespace device {
namespace {

// Bounds how long a thread waits for a socket, by the time asked for, the limit's deadline and its
// abandonment from another thread. The limit in force is a thread-local pointer that
// WaitLimitScope sets and restores, so scopes nest and must end in reverse order. The limit is not
// owned and must outlive its scope.
thread_local const WaitLimit* tCurrentLimit = nullptr;

using std::chrono::milliseconds;

// Milliseconds from now to `end`, rounded up so that a wait never ends before it; 0 once past.
milliseconds until(WaitClock::time_point end) {
    const auto left = end - WaitClock::now();
    return left <= WaitClock::duration::zero() ? milliseconds::zero()
                                               : std::chrono::ceil<milliseconds>(left);
}

int pollTimeout(milliseconds wait) {
    // poll takes an int, so longer waits are capped; the loop in waitForSocket then polls again.
    return static_cast<int>(std::min<std::int64_t>(wait.count(), INT_MAX));
}

}  // namespace

WaitLimit::WaitLimit() : wake_(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {}

WaitLimit::~WaitLimit() {
    if (wake_ >= 0) {
        ::close(wake_);
    }
}

void WaitLimit::abandon() {
    // The flag is set before the wake-up, so a thread that wakes finds it set.
    abandoned_ = true;
    if (wake_ >= 0) {
        // The counter is not read back here, so the descriptor stays readable and later waits end
        // too.
        const std::uint64_t one = 1;
        [[maybe_unused]] const ssize_t written = ::write(wake_, &one, sizeof one);
    }
}

WaitLimitScope::WaitLimitScope(const WaitLimit* limit) : previous_(tCurrentLimit) {
    tCurrentLimit = limit;
}

WaitLimitScope::~WaitLimitScope() {
    tCurrentLimit = previous_;
}

bool waitLimitReached() {
    const WaitLimit* limit = tCurrentLimit;
    if (limit == nullptr) {
        return false;
    }
    const auto deadline = limit->deadline();
    return limit->abandoned() || (deadline && WaitClock::now() >= *deadline);
}

SocketWait waitForSocket(int socket, short events, milliseconds wanted) {
    const WaitLimit* limit = tCurrentLimit;
    // A negative wait counts as zero, which still polls the socket once.
    auto end = WaitClock::now() + std::max(wanted, milliseconds::zero());
    if (limit != nullptr && limit->deadline()) {
        end = std::min(end, *limit->deadline());
    }
    pollfd waits[2] = {{socket, events, 0}, {-1, POLLIN, 0}};
    nfds_t count = 1;
    if (limit != nullptr && limit->wakeDescriptor() >= 0) {
        waits[1].fd = limit->wakeDescriptor();
        count = 2;
    }
    for (;;) {
        if (limit != nullptr && limit->abandoned()) {
            return SocketWait::kAbandoned;
        }
        // Worked out again each round, so interruptions by signals do not lengthen the wait.
        milliseconds wait = until(end);
        // Without a wake descriptor the flag is looked at in steps.
        if (limit != nullptr && count == 1) {
            wait = std::min(wait, WaitLimit::kAbandonLatency);
        }
        const int ready = ::poll(waits, count, pollTimeout(wait));
        if (ready < 0) {
            if (errno == EINTR) {
                continue;
            }
            return SocketWait::kFailed;
        }
        // Looked at before the wake descriptor, so a ready socket wins when both are signalled.
        if (waits[0].revents != 0) {
            return SocketWait::kReady;
        }
        if (count == 2 && waits[1].revents != 0) {
            return SocketWait::kAbandoned;
        }
        // poll may have returned after a mere step or a capped timeout, so the clock decides.
        if (WaitClock::now() >= end) {
            return SocketWait::kTimedOut;
        }
    }
}

void pauseWithinLimit(milliseconds pause) {
    // poll leaves a negative descriptor alone: only the limit's wake descriptor ends the wait.
    constexpr int kNoSocket = -1;
    waitForSocket(kNoSocket, 0, pause);
}

}  // namespace device
