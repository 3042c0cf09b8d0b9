// A call that may hang or run away, run in a child process for a bounded time, so that a test of
// it fails instead of holding the test program for good.
#pragma once

#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <functional>
#include <string>
#include <thread>

#include "support/processor_wait.h"

namespace testsupport {

enum class BoundedOutcome { kTrue, kFalse, kTimedOut };

/// What a bounded call took: its time on the clock, from the fork until it was seen to end, and
/// of that the time it stood ready to run while every processor was busy with others, which a
/// test of a promise told on the clock takes off (see processor_wait.h).
struct BoundedTimes {
    std::chrono::nanoseconds clock{};
    std::chrono::nanoseconds processorWait{};
};

/// Runs `call` in a forked child and gives what it returned, or kTimedOut when the child had used
/// more than `limit` of processor time, or had not ended after kWallTimePerLimit times `limit` (a
/// child that waits for what never comes); it is then killed. The bound is the child's processor
/// time so that a call's cost is judged alike on an idle machine and on one busy with other tests.
/// The times of a call that ended go to `times` when given. Only for tests that run no other
/// thread.
inline BoundedOutcome runBounded(const std::function<bool()>& call, std::chrono::milliseconds limit,
                                 BoundedTimes* times = nullptr) {
    constexpr int kTrueStatus = 0;
    constexpr int kFalseStatus = 1;
    constexpr int kWallTimePerLimit = 5;
    constexpr std::chrono::milliseconds kPoll{10};
    const auto started = std::chrono::steady_clock::now();
    const pid_t child = ::fork();
    if (child == 0) {
        ::_exit(call() ? kTrueStatus : kFalseStatus);
    }
    if (child < 0) {
        return BoundedOutcome::kFalse;
    }
    clockid_t childClock{};
    const bool haveChildClock = ::clock_getcpuclockid(child, &childClock) == 0;
    const auto processorTimeUsed = [&] {
        timespec used{};
        if (!haveChildClock || ::clock_gettime(childClock, &used) != 0) {
            return std::chrono::nanoseconds::zero();
        }
        return std::chrono::seconds(used.tv_sec) + std::chrono::nanoseconds(used.tv_nsec);
    };
    const auto deadline = started + kWallTimePerLimit * limit;
    // Looked at without reaping it, so that the ended child's counts stay readable.
    const auto ended = [child] {
        siginfo_t state{};
        while (::waitid(P_PID, static_cast<id_t>(child), &state, WEXITED | WNOHANG | WNOWAIT) !=
               0) {
            if (errno != EINTR) {
                return true;
            }
        }
        return state.si_pid != 0;
    };
    while (!ended()) {
        if (processorTimeUsed() > limit || std::chrono::steady_clock::now() > deadline) {
            ::kill(child, SIGKILL);
            ::waitpid(child, nullptr, 0);
            return BoundedOutcome::kTimedOut;
        }
        std::this_thread::sleep_for(kPoll);
    }
    if (times != nullptr) {
        times->clock = std::chrono::steady_clock::now() - started;
        times->processorWait = processorWait(std::to_string(child));
    }
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == kTrueStatus ? BoundedOutcome::kTrue
                                                                   : BoundedOutcome::kFalse;
}

}  // namespace testsupport
