// What a watch of processor waits takes off a measured span: threads of this process kept busy on
// one processor, each ready to run while another holds it, or beside busy programs of other
// processes pinned to the same processor. Threads that wait side by side are not added up, never
// more than the span is taken off, work handed from thread to thread is followed, waits longer
// than the looks' interval count whole, and a sleep in the work counts whole.
#include <gtest/gtest.h>
#include <sched.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <atomic>
#include <chrono>
#include <deque>
#include <thread>
#include <vector>

#include "support/processor_wait.h"

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

/// The processor this test's threads share, so that they wait for one another.
int sharedProcessor() {
    static const int processor = ::sched_getcpu();
    return processor;
}

void pinToSharedProcessor(pid_t who) {
    cpu_set_t set;
    CPU_ZERO(&set);
    CPU_SET(sharedProcessor(), &set);
    ASSERT_EQ(::sched_setaffinity(who, sizeof set, &set), 0);
}

/// Keeps the calling thread busy, on the shared processor, for `time` on the clock.
void busyFor(std::chrono::milliseconds time) {
    pinToSharedProcessor(0);
    const Clock::time_point end = Clock::now() + time;
    while (Clock::now() < end) {
    }
}

/// A program of another process that keeps the shared processor busy while the object lives.
class BusyProgram {
  public:
    BusyProgram() {
        char shell[] = "/bin/sh";
        char command[] = "-c";
        char loop[] = "while :; do :; done";
        char* arguments[] = {shell, command, loop, nullptr};
        if (::posix_spawn(&pid_, shell, nullptr, nullptr, arguments, environ) == 0) {
            pinToSharedProcessor(pid_);
        }
    }
    ~BusyProgram() {
        if (pid_ > 0) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
    }
    BusyProgram(const BusyProgram&) = delete;
    BusyProgram& operator=(const BusyProgram&) = delete;

    bool running() const { return pid_ > 0; }

  private:
    pid_t pid_ = 0;
};

long long milliseconds(std::chrono::nanoseconds time) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(time).count();
}

// Four threads busy on one processor for the same time: each waits for three quarters of it, and
// their waits added up are about three times the span. What the span lost is at most the span,
// and at least half of it.
TEST(ProcessorWaitWatch, ThreadsThatWaitSideBySideAreNotAddedUp) {
    constexpr int kThreads = 4;
    constexpr std::chrono::milliseconds kBusy{400};
    testsupport::ProcessorWaitRecorder recorder;
    const Clock::time_point start = Clock::now();
    const auto before = testsupport::threadSchedules();
    std::vector<std::thread> threads;
    std::vector<std::chrono::nanoseconds> waits(kThreads);
    for (int index = 0; index < kThreads; ++index) {
        threads.emplace_back([&waits, index, kBusy] {
            busyFor(kBusy);
            waits[index] = testsupport::threadSchedule("/proc/thread-self")->waiting;
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    const Clock::time_point end = Clock::now();
    std::chrono::nanoseconds added{};
    for (const std::chrono::nanoseconds wait : waits) {
        added += wait;
    }
    const std::chrono::nanoseconds heldBack = recorder.heldBack(start, end);
    EXPECT_GT(added, end - start) << "the threads did not wait for one another";
    EXPECT_LE(heldBack, end - start);
    EXPECT_GE(heldBack, (end - start) / 2)
        << "of " << milliseconds(end - start) << " ms, with the threads' waits adding up to "
        << milliseconds(added) << " ms";
}

struct HandedOnCase {
    const char* what;
    int busyPrograms;  ///< on the processor of the work
};

// Work handed from one thread to the next, each busy beside programs that hold the same
// processor, with a sleep between them: both threads' waits are taken off, the sleep is not. The
// kernel counts a wait only as the thread runs again: beside four programs, each run comes after
// a wait of four turns of the processor (16 ms), longer than the looks' interval, which counts
// whole all the same.
TEST(ProcessorWaitWatch, WorkHandedOnIsFollowedAndASleepCountsWhole) {
    constexpr std::chrono::milliseconds kBusy{300};
    constexpr std::chrono::milliseconds kSleep{400};
    // The wake-ups of this test's own thread (its sleep, its joins) and the threads' starts.
    constexpr std::chrono::milliseconds kAllowance{60};
    const HandedOnCase cases[] = {
        {"beside one busy program, waits shorter than the looks' interval", 1},
        {"beside four busy programs, waits longer than the looks' interval", 4},
    };
    for (const HandedOnCase& c : cases) {
        SCOPED_TRACE(c.what);
        std::deque<BusyProgram> busy;
        for (int program = 0; program < c.busyPrograms; ++program) {
            ASSERT_TRUE(busy.emplace_back().running());
        }
        testsupport::ProcessorWaitRecorder recorder;
        const Clock::time_point start = Clock::now();
        std::chrono::nanoseconds firstWait{};
        std::chrono::nanoseconds secondWait{};
        std::thread([&] {
            busyFor(kBusy);
            firstWait = testsupport::threadSchedule("/proc/thread-self")->waiting;
        }).join();
        std::this_thread::sleep_for(kSleep);
        std::thread([&] {
            busyFor(kBusy);
            secondWait = testsupport::threadSchedule("/proc/thread-self")->waiting;
        }).join();
        const Clock::time_point end = Clock::now();
        const std::chrono::nanoseconds heldBack = recorder.heldBack(start, end);
        const std::chrono::nanoseconds waited = firstWait + secondWait;
        SCOPED_TRACE(testing::Message()
                     << "the threads waited " << milliseconds(firstWait) << " and "
                     << milliseconds(secondWait) << " ms, " << kSleep.count()
                     << " ms asleep between them, of " << milliseconds(end - start) << " ms");
        EXPECT_GT(waited, kBusy / 2) << "the threads did not wait for the busy programs";
        EXPECT_GE(heldBack, waited * 3 / 4);
        EXPECT_LE(heldBack, waited + kAllowance);
    }
}

// The timed work sleeps beside a thread of the same process that spins, not for the work, on a
// processor that a busy program holds half the time: the spinning thread waits for the processor
// through much of the sleep. A watch of the whole process takes that wait for the work's and off
// the sleep; a watch of the thread that does the work takes nothing off.
TEST(ProcessorWaitWatch, OnlyTheThreadsThatDoTheWorkCount) {
    constexpr std::chrono::milliseconds kSleep{600};
    // The wake-ups of the sleeping thread.
    constexpr std::chrono::milliseconds kAllowance{30};
    const BusyProgram busy;
    ASSERT_TRUE(busy.running());
    std::atomic<bool> spinning{true};
    std::thread spinner([&spinning] {
        pinToSharedProcessor(0);
        while (spinning) {
        }
    });
    testsupport::ProcessorWaitRecorder wholeProcess;
    testsupport::ProcessorWaitRecorder working(
        std::vector<testsupport::WatchedThreads>{{"self", {::gettid()}}});
    const Clock::time_point start = Clock::now();
    std::this_thread::sleep_for(kSleep);
    const Clock::time_point end = Clock::now();
    spinning = false;
    spinner.join();
    EXPECT_GT(wholeProcess.heldBack(start, end), kSleep / 4)
        << "the spinning thread did not wait for the busy program";
    EXPECT_LE(working.heldBack(start, end), kAllowance);
}

}  // namespace
