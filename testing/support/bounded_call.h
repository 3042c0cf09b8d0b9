// A call that may hang or run away, run in a child process for a bounded time, so that a test of
// it fails instead of holding the test program for good.
#pragma once

#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <thread>

namespace testsupport {

enum class BoundedOutcome { kTrue, kFalse, kTimedOut };

/// Runs `call` in a forked child and gives what it returned, or kTimedOut when the child had used
/// more than `limit` of processor time, or had not ended after kWallTimePerLimit times `limit` (a
/// child that waits for what never comes); it is then killed. The bound is the child's processor
/// time so that a call's cost is judged alike on an idle machine and on one busy with other tests.
/// Only for tests that run no other thread.
inline BoundedOutcome runBounded(const std::function<bool()>& call,
                                 std::chrono::milliseconds limit) {
    constexpr int kTrueStatus = 0;
    constexpr int kFalseStatus = 1;
    constexpr int kWallTimePerLimit = 5;
    constexpr std::chrono::milliseconds kPoll{10};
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
    int status = 0;
    const auto deadline = std::chrono::steady_clock::now() + kWallTimePerLimit * limit;
    while (::waitpid(child, &status, WNOHANG) == 0) {
        if (processorTimeUsed() > limit || std::chrono::steady_clock::now() > deadline) {
            ::kill(child, SIGKILL);
            ::waitpid(child, &status, 0);
            return BoundedOutcome::kTimedOut;
        }
        std::this_thread::sleep_for(kPoll);
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == kTrueStatus ? BoundedOutcome::kTrue
                                                                   : BoundedOutcome::kFalse;
}

}  // namespace testsupport
