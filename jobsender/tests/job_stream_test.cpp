// Sending a job's packet stream: whole packets only, blocks of at most 128 KiB, one device job
// per copy, waits while the printer is offline or busy or the device library cannot be set up,
// broken streams set aside, and the closes of device jobs that the printer puts off.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <numeric>
#include <optional>
#include <thread>

#include "app_harness.h"
#include "job/sending_record.h"
#include "qdxa_stream/qdxa_stream.h"
#include "send/job_send_qdxa.h"
#include "send/set_up_wait.h"
#include "support/processor_wait.h"

namespace {

using namespace sendertest;
using jobsender::JobListReply;
using jobsender::kStateError;
using jobsender::kStatePrinterStatus;

/// True when every block is a run of whole packets.
::testing::AssertionResult wholePackets(const std::vector<Bytes>& blocks) {
    for (std::size_t i = 0; i < blocks.size(); ++i) {
        const auto split = qdxastream::splitPackets(blocks[i]);
        if (!split.ok() || blocks[i].size() > jobsender::kPacketBufferBytes) {
            return ::testing::AssertionFailure()
                   << "block " << i << " of " << blocks[i].size() << " bytes: " << split.error;
        }
    }
    return ::testing::AssertionSuccess();
}

Bytes joined(const std::vector<Bytes>& blocks) {
    Bytes all;
    for (const Bytes& block : blocks) {
        all.insert(all.end(), block.begin(), block.end());
    }
    return all;
}

class JobStream : public ::testing::Test {
  protected:
    SenderEnvironment environment_;
    PrinterAddress printer_;
    ScriptedDevice device_;
};

// The writer appends 7 bytes at a time while the sender runs a cycle after each piece: packets go
// out only once whole, a header whose payload is still coming waits, and the job ends when the
// writer's end arrives.
TEST_F(JobStream, AGrowingStreamIsSentInWholePacketsAndEndsWithItsWriting) {
    const Bytes data = stream({13, 0, 300, 1, 64});
    SpooledJob job(printer_);
    AppHarness app;
    app.send(jobsender::newJobEvent(job.id()));
    for (std::size_t offset = 0; offset < data.size(); offset += 7) {
        job.append(
            Bytes(data.begin() + static_cast<std::ptrdiff_t>(offset),
                  data.begin() + static_cast<std::ptrdiff_t>(std::min(offset + 7, data.size()))));
        app.cycle();
        app.cycle();
        EXPECT_EQ(app.list().jobs.at(0).progress, -1);
    }
    EXPECT_TRUE(wholePackets(device_.blocks));
    EXPECT_EQ(joined(device_.blocks), data);
    EXPECT_EQ(device_.count("close"), 0);  // still being written
    EXPECT_EQ(app.list().jobs.at(0).state, jobsender::kStateSendingWritten);

    job.close();
    app.send(jobsender::jobEndEvent(job.id(), false));
    ASSERT_TRUE(app.runToEmpty());
    EXPECT_EQ(device_.log.back(), "close");
    EXPECT_EQ(device_.jobs, std::vector<Bytes>{data});
    EXPECT_FALSE(std::filesystem::exists(job.folder()));
    EXPECT_TRUE(spool::readJobList(environment_.spoolRoot()).empty());
}

struct BlockCase {
    const char* what;
    std::vector<std::size_t> payloads;
    std::vector<std::size_t> blockSizes;
};

TEST_F(JobStream, BlocksHoldWholePacketsUpTo128KiB) {
    const BlockCase cases[] = {
        {"two packets fill one block exactly", {65516, 65516}, {131072}},
        {"one byte more leaves the last packet for the next block", {65516, 65517}, {65536, 65537}},
        {"a packet without payload is 20 bytes", {0, 0, 5}, {65}},
        {"largest packets, one per block", {65535, 65535, 65535}, {65555, 65555, 65555}},
    };
    for (const BlockCase& c : cases) {
        SCOPED_TRACE(c.what);
        device_.blocks.clear();
        const Bytes data = stream(c.payloads);
        spoolJob(printer_, data);
        AppHarness app;
        ASSERT_TRUE(app.runToEmpty());
        std::vector<std::size_t> sizes;
        for (const Bytes& block : device_.blocks) {
            sizes.push_back(block.size());
        }
        EXPECT_EQ(sizes, c.blockSizes);
        EXPECT_EQ(joined(device_.blocks), data);
    }
}

struct CopyCase {
    const char* what;
    std::uint16_t copies;
    bool single;
    std::size_t deviceJobs;
};

TEST_F(JobStream, EachCopyIsADeviceJobUnlessThePrinterMakesTheCopies) {
    const CopyCase cases[] = {
        {"three copies", 3, false, 3},
        {"three copies made by the printer", 3, true, 1},
        {"no copies is sent once", 0, false, 1},
    };
    const Bytes data = stream({100, 7000});
    for (const CopyCase& c : cases) {
        SCOPED_TRACE(c.what);
        device_.jobs.clear();
        spoolJob(printer_, data, c.copies, c.single);
        AppHarness app;
        std::vector<std::int32_t> progress;
        ASSERT_TRUE(app.runUntil([&] {
            const auto list = app.list();
            if (!list.jobs.empty()) {
                progress.push_back(list.jobs[0].progress);
            }
            return list.jobs.empty();
        }));
        EXPECT_EQ(device_.jobs, std::vector<Bytes>(c.deviceJobs, data));
        EXPECT_EQ(device_.openJobs, 0);
        EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
        EXPECT_LE(progress.back(), 100);
    }
}

// Offline shows the printer's status in the job (state 4) and busy shows nothing; either way
// the same operation is tried again in later cycles, which then need not follow at once.
TEST_F(JobStream, OfflineAndBusyAreWaitedOutStepByStep) {
    const Bytes data = stream({500});
    device_.openAnswers = {offline(0x2000005), offline(0x2000005), busy(), {}};
    device_.sendAnswers = {busy(), offline(), {}};
    device_.closeAnswers = {offline(), {}};
    const std::uint32_t id = spoolJob(printer_, data);
    AppHarness app;
    EXPECT_EQ(app.cycle(), jobsender::kIdleCycle);
    EXPECT_EQ(app.list().jobs.at(0).state, kStatePrinterStatus);
    ASSERT_TRUE(app.runToEmpty());
    EXPECT_EQ(device_.count("open"), 4);
    EXPECT_EQ(device_.count("send"), 3);
    EXPECT_EQ(device_.count("close"), 2);
    EXPECT_EQ(device_.jobs, std::vector<Bytes>{data});
    EXPECT_EQ(app.jobs().GetObjectFromID(id), nullptr);
}

struct SetUpWaitCase {
    const char* what;
    const char* folderWithoutRoom;  // "" when the library names none
    std::uint32_t status;
    const char* reason;
};

// The device library cannot be set up for the second copy's open, far longer than half an hour
// of tries: the job shows as waiting, with the first copy's progress and what it waits for, the
// queue keeps running, and once the library can be set up the job goes on without anyone's help,
// each copy sent once and whole.
TEST_F(JobStream, AJobWaitsForTheDeviceLibraryAsLongAsItTakesAndSaysWhy) {
    const SetUpWaitCase cases[] = {
        {"no room", "/caches/Orvane/TARN/IJDovoLib", 22003,
         "waiting for room on the disk: /caches/Orvane/TARN/IJDovoLib"},
        {"another trouble", "", 10554,
         "waiting for the device library, which cannot be set up (status 10554)"},
    };
    const jobsender::SetUpWaitTiming noPause{.retryPause = std::chrono::milliseconds(0)};
    const seam::ScopedOverride<jobsender::SetUpWaitTiming> timing(jobsender::setUpWaitTiming(),
                                                                  noPause);
    constexpr int kFailedOpens = 1000;  // 5 s apart, well over an hour
    const Bytes data = stream({300, 7000});
    for (const SetUpWaitCase& c : cases) {
        SCOPED_TRACE(c.what);
        device_.jobs.clear();
        device_.log.clear();
        device_.folderWithoutRoom = c.folderWithoutRoom;
        device_.openAnswers = {{}};
        device_.openAnswers.insert(device_.openAnswers.end(), kFailedOpens, Answer{c.status});
        device_.openAnswers.push_back({});
        const std::uint32_t id = spoolJob(printer_, data, 2);
        AppHarness app;
        ASSERT_TRUE(app.runUntil([&] { return device_.count("open") == 2; }));
        JobListReply list = app.list();
        EXPECT_FALSE(list.stopped);
        ASSERT_EQ(list.jobs.size(), 1u);
        EXPECT_EQ(list.jobs[0].jobID, id);
        EXPECT_EQ(list.jobs[0].state, jobsender::kStateWaiting);
        EXPECT_EQ(list.jobs[0].progress, 50);
        EXPECT_EQ(list.jobs[0].reason, c.reason);

        ASSERT_TRUE(app.runUntil([&] { return device_.count("open") == kFailedOpens + 1; },
                                 kFailedOpens * 2));
        list = app.list();
        EXPECT_FALSE(list.stopped);
        EXPECT_EQ(list.jobs.at(0).reason, c.reason);
        ASSERT_TRUE(app.runToEmpty());
        EXPECT_EQ(device_.jobs, std::vector<Bytes>(2, data));
        EXPECT_TRUE(spool::readJobList(environment_.spoolRoot()).empty());
    }
}

TEST_F(JobStream, AFailingDeviceCallStopsTheQueueWithTheJobAtItsHead) {
    device_.openAnswers = {{10553}};
    const std::uint32_t id = spoolJob(printer_, stream({10}));
    AppHarness app;
    app.cycle();
    const auto list = app.list();
    EXPECT_TRUE(list.stopped);
    EXPECT_EQ(list.jobs.at(0).jobID, id);
    EXPECT_EQ(fileBytes(environment_.spoolRoot() / "ApplicationState"), (Bytes{0, 0, 0, 1}));
    app.runUntil([] { return false; }, 5);
    EXPECT_EQ(device_.count("open"), 1);  // stopped: never tried again by itself

    // Restarted, it is sent from its first copy.
    device_.openAnswers = {{}};
    app.send(jobsender::restartEvent());
    EXPECT_EQ(fileBytes(environment_.spoolRoot() / "ApplicationState"), (Bytes{0, 0, 0, 0}));
    ASSERT_TRUE(app.runToEmpty());
    EXPECT_EQ(device_.jobs.size(), 1u);
}

struct BrokenCase {
    const char* what;
    Bytes data;
    std::size_t sentBeforeBreak;
};

// A packet without the magic, or a finished stream that ends inside a packet, make the job one
// that cannot be sent, instead of waiting for ever for bytes that cannot come: it is set aside,
// shown as broken (a device job already opened for it closed as cancelled), and the job behind
// it is sent; the queue never stops. Restarted, it stays aside; deleted, it goes.
TEST_F(JobStream, ABrokenStreamIsSetAsideAndTheQueueGoesOn) {
    Bytes badMagic = stream({30});
    Bytes second = packet(0x1A, 8);
    second[0] = 0xCC;
    badMagic.insert(badMagic.end(), second.begin(), second.end());
    Bytes cutPayload = stream({30, 40});
    cutPayload.resize(cutPayload.size() - 1);
    Bytes cutHeader = stream({30});
    cutHeader.resize(cutHeader.size() + 12, 0xCD);
    Bytes headerOnly = stream({30});
    const Bytes lonely = packet(0x1A, 0);
    headerOnly.insert(headerOnly.end(), lonely.begin(), lonely.begin() + 10);
    headerOnly[50 + 8] = 1;  // announces a payload of 256 bytes that is not there
    headerOnly.resize(headerOnly.size() + 10);
    Bytes cutAfterABlock = stream({65535, 65535, 65535});
    cutAfterABlock.resize(cutAfterABlock.size() - 1);
    const BrokenCase cases[] = {
        {"a packet without the magic", badMagic, 0},
        {"a payload cut short", cutPayload, 0},
        {"less than a header left", cutHeader, 0},
        {"a header whose payload is missing", headerOnly, 0},
        {"cut after a block was sent", cutAfterABlock, 2 * (20 + 65535)},
    };
    const Bytes behind = stream({12});
    for (const BrokenCase& c : cases) {
        SCOPED_TRACE(c.what);
        const SenderEnvironment environment;
        device_.log.clear();
        device_.jobs.clear();
        const std::uint32_t broken = spoolJob(printer_, c.data);
        spoolJob(printer_, behind);
        AppHarness app;
        ASSERT_TRUE(app.runUntil([&] { return app.list().jobs.size() == 1; }, 20));
        EXPECT_EQ(app.list().jobs.at(0).jobID, broken);
        EXPECT_EQ(app.list().jobs.at(0).state, kStateError);
        EXPECT_FALSE(app.list().stopped);
        const std::vector<Bytes> sent =
            c.sentBeforeBreak > 0
                ? std::vector<Bytes>{Bytes(c.data.begin(), c.data.begin() + c.sentBeforeBreak),
                                     behind}
                : std::vector<Bytes>{behind};
        EXPECT_EQ(device_.jobs, sent);
        EXPECT_EQ(device_.count("close(cancel)"), c.sentBeforeBreak > 0 ? 1 : 0);
        app.send(jobsender::restartEvent());
        app.runUntil([] { return false; }, 5);
        EXPECT_EQ(device_.jobs.size(), sent.size());
        app.send(jobsender::deleteJobEvent(broken));
        EXPECT_TRUE(app.runToEmpty(20));
        EXPECT_EQ(device_.openJobs, 0);
    }
}

// An empty stream opens no device job, so it closes none either, and the job is done.
TEST_F(JobStream, AnEmptyStreamIsDoneWithoutADeviceJob) {
    spoolJob(printer_, {}, 2);
    AppHarness app;
    ASSERT_TRUE(app.runToEmpty(50));
    EXPECT_TRUE(device_.log.empty());
    EXPECT_FALSE(app.list().stopped);
}

// A close that the library fails has released the device job: it is never closed again.
TEST_F(JobStream, AFailedCloseReleasesTheDeviceJob) {
    device_.closeAnswers = {{22998}};
    spoolJob(printer_, stream({10}));
    AppHarness app;
    ASSERT_TRUE(app.runUntil([&] { return app.list().stopped; }, 20));
    app.destroy();
    EXPECT_EQ(device_.count("close") + device_.count("close(cancel)"), 1);
}

// Stopping closes the device job as cancelled. An offline or busy printer keeps the device job
// open (a USB printer's queue stays owned until the close), so the close is tried again, a
// bounded number of times.
TEST_F(JobStream, ACancelledCloseThatThePrinterPutsOffIsTriedAgain) {
    struct Case {
        const char* what;
        std::deque<Answer> closes;
        int expectedCloses;
    };
    const Case cases[] = {
        {"busy twice", {busy(), busy(), {}}, 3},
        {"offline for ever", {offline()}, jobsender::kCancelCloseAttempts},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const SenderEnvironment environment;  // each case starts with a running queue
        device_.log.clear();
        device_.closeAnswers = c.closes;
        device_.sendAnswers = {{0, 0, 0}};  // the printer takes nothing: the job stays open
        const std::uint32_t id = spoolJob(printer_, stream({10}));
        AppHarness app;
        app.runUntil([&] { return device_.count("send") > 0; }, 20);
        app.send(jobsender::stopEvent());
        app.runUntil([&] { return app.list().jobs.at(0).state == jobsender::kStateWaiting; }, 200);
        EXPECT_EQ(device_.count("close(cancel)"), c.expectedCloses);
        app.send(jobsender::deleteJobEvent(id));
        app.cycle();
    }
}

// A stopped queue restarts the job from the start of its first copy.
TEST_F(JobStream, AStoppedJobIsSentAgainFromItsFirstCopy) {
    const Bytes data = stream({1000, 2000});
    device_.sendAnswers = {{0, 0, 500}};
    spoolJob(printer_, data, 2);
    AppHarness app;
    app.runUntil([&] { return device_.count("send") == 3; });
    app.send(jobsender::stopEvent());
    app.runUntil([&] { return app.jobs().GetSendJob()->GetIsJobSend() == 0; }, 10);
    EXPECT_EQ(app.list().jobs.at(0).state, jobsender::kStateWaiting);
    EXPECT_EQ(device_.log.back(), "close(cancel)");
    device_.sendAnswers = {{}};
    app.send(jobsender::restartEvent());
    ASSERT_TRUE(app.runToEmpty());
    ASSERT_EQ(device_.jobs.size(), 3u);
    EXPECT_EQ(device_.jobs[1], data);
    EXPECT_EQ(device_.jobs[2], data);
}

/// How long a device call's thread may take to answer, or to give its call up, on a busy machine.
constexpr std::chrono::seconds kCallPatience{20};
/// The longest a step that leaves its call to a later step may take from the call's beginning, on
/// the clock less its thread's waits for a processor: a wait for the call of a few milliseconds,
/// the rest of its cycle (under 1 ms), and the watch of those waits, which places each within its
/// looks' interval (10 ms).
constexpr std::chrono::milliseconds kLongestStepAfterItsCall{25};

using Clock = std::chrono::steady_clock;

/// The device calls in use (the scripted device's), each noting the moment it began first. It is
/// put in place before the application that makes the calls and goes after it.
class CallBeginnings {
  public:
    CallBeginnings() = default;
    CallBeginnings(const CallBeginnings&) = delete;
    CallBeginnings& operator=(const CallBeginnings&) = delete;

    /// When the last call began.
    Clock::time_point last() const { return last_.load(); }

  private:
    static jobsender::SenderDeviceCalls noting(jobsender::SenderDeviceCalls calls,
                                               std::atomic<Clock::time_point>& began) {
        jobsender::SenderDeviceCalls noted = calls;
        noted.jobOpen = [&began, open = calls.jobOpen](void** job, void* address, void* options,
                                                       std::uint32_t* subCode) {
            began = Clock::now();
            return open(job, address, options, subCode);
        };
        noted.jobSend = [&began, send = calls.jobSend](
                            void* job, const void* data, std::uint32_t* length,
                            std::uint8_t lastBlock, std::uint32_t* subCode) {
            began = Clock::now();
            return send(job, data, length, lastBlock, subCode);
        };
        noted.jobClose = [&began, close = calls.jobClose](void* job, std::uint8_t cancel,
                                                          std::uint32_t* subCode) {
            began = Clock::now();
            return close(job, cancel, subCode);
        };
        return noted;
    }

    std::atomic<Clock::time_point> last_{};
    const jobsender::SenderDeviceCalls calls_ =
        noting(jobsender::senderDeviceCalls().current(), last_);
    const seam::ScopedOverride<jobsender::SenderDeviceCalls> override_{
        jobsender::senderDeviceCalls(), calls_};
};

/// Runs cycles, pausing between them as the program's loop does, until a device call holds, at
/// most `limit` on the clock; how long the step after which the call held took from the call's
/// beginning (or from its own, for a call that began before it), less what the test's thread,
/// which runs the steps, lost meanwhile to a busy machine. None when no call came to hold.
std::optional<std::chrono::nanoseconds> stepLeavingACallHeld(AppHarness& app,
                                                             ScriptedDevice& device,
                                                             const CallBeginnings& calls,
                                                             std::chrono::milliseconds limit) {
    testsupport::ProcessorWaitRecorder stepThread(
        std::vector<testsupport::WatchedThreads>{{"self", {::gettid()}}});
    const Clock::time_point end = Clock::now() + limit;
    while (Clock::now() < end) {
        const Clock::time_point stepStart = Clock::now();
        const std::chrono::milliseconds pause = app.cycle();
        const Clock::time_point stepEnd = Clock::now();
        if (device.waitUntilHeld(std::chrono::milliseconds(0))) {
            const Clock::time_point from = std::max(stepStart, calls.last());
            return stepEnd - from - stepThread.heldBack(from, stepEnd);
        }
        std::this_thread::sleep_for(std::min(pause, AppHarness::kMostPause));
    }
    return std::nullopt;
}

enum class HeldCall { kOpen, kSend, kClose };
enum class WhileHeld { kLetGo, kStopped, kDeleted, kEnded, kLetGoAsItEnds };

struct HeldCallCase {
    const char* what;
    HeldCall call;
    WhileHeld then;
};

// A printer that keeps a device call waiting never holds the loop: the step that started the call
// comes back once its short wait for the call is over, on a busy machine as on a quiet one, events
// are answered while the call waits, the job shown as being sent, and a later step takes what the
// call answers. A stop, a delete or the job sender's end while the call waits gives it up through
// the job's cancel: the device job is closed as cancelled (an open given up leaves none, a close
// given up has let its job go), no failure of the printer is told, and the job stays at the head
// of the stopped queue until a second delete removes it. A close that the printer answered before
// the cancel reached it records the job as sent, also at the end.
TEST_F(JobStream, ACallThatThePrinterKeepsWaitingNeverHoldsTheLoop) {
    const seam::ScopedOverride<jobsender::DeviceCallTiming> productionWait(
        jobsender::deviceCallTiming(), jobsender::deviceCallTiming().production());
    const HeldCallCase cases[] = {
        {"an open, let go", HeldCall::kOpen, WhileHeld::kLetGo},
        {"a send, let go", HeldCall::kSend, WhileHeld::kLetGo},
        {"a close, let go", HeldCall::kClose, WhileHeld::kLetGo},
        {"an open, stopped", HeldCall::kOpen, WhileHeld::kStopped},
        {"a send, stopped", HeldCall::kSend, WhileHeld::kStopped},
        {"a close, stopped", HeldCall::kClose, WhileHeld::kStopped},
        {"a send, deleted", HeldCall::kSend, WhileHeld::kDeleted},
        {"a close, deleted", HeldCall::kClose, WhileHeld::kDeleted},
        {"an open, ended", HeldCall::kOpen, WhileHeld::kEnded},
        {"a send, ended", HeldCall::kSend, WhileHeld::kEnded},
        {"a close, let go as the job sender ends", HeldCall::kClose, WhileHeld::kLetGoAsItEnds},
    };
    const Bytes data = stream({100, 200});
    for (const HeldCallCase& c : cases) {
        SCOPED_TRACE(c.what);
        const SenderEnvironment environment;  // each case starts with a running queue
        device_.log.clear();
        device_.jobs.clear();
        device_.openAnswers =
            c.call == HeldCall::kOpen ? std::deque{held(), Answer{}} : std::deque{Answer{}};
        device_.sendAnswers =
            c.call == HeldCall::kSend ? std::deque{held(), Answer{}} : std::deque{Answer{}};
        device_.closeAnswers =
            c.call == HeldCall::kClose ? std::deque{held(), Answer{}} : std::deque{Answer{}};
        const std::uint32_t id = spoolJob(printer_, data);
        const CallBeginnings calls;
        AppHarness app;
        const std::optional<std::chrono::nanoseconds> step =
            stepLeavingACallHeld(app, device_, calls, kCallPatience);
        ASSERT_TRUE(step.has_value()) << "no call came to hold";
        EXPECT_LE(*step, kLongestStepAfterItsCall)
            << "the step that started the call waited for it "
            << std::chrono::duration_cast<std::chrono::milliseconds>(*step).count() << " ms";
        EXPECT_EQ(app.cycle(), jobsender::kIdleCycle) << "a step waited for the call";
        JobListReply list = app.list();
        ASSERT_EQ(list.jobs.size(), 1u);
        EXPECT_EQ(list.jobs[0].state, jobsender::kStateSending);
        const int cancelsBefore = device_.cancels();
        switch (c.then) {
            case WhileHeld::kLetGo:
                device_.release();
                ASSERT_TRUE(app.runToEmpty());
                EXPECT_EQ(device_.jobs, std::vector<Bytes>{data});
                EXPECT_EQ(device_.cancels(), cancelsBefore);
                break;
            case WhileHeld::kStopped:
            case WhileHeld::kDeleted:
                app.send(c.then == WhileHeld::kStopped ? jobsender::stopEvent()
                                                       : jobsender::deleteJobEvent(id));
                ASSERT_TRUE(app.runUntilWithin(
                    [&] { return app.list().jobs.at(0).state == jobsender::kStateWaiting; },
                    kCallPatience));
                list = app.list();
                EXPECT_TRUE(list.stopped);
                EXPECT_EQ(list.stopReason.find("could not be sent"), std::string::npos)
                    << list.stopReason;
                EXPECT_GT(device_.cancels(), cancelsBefore);
                EXPECT_EQ(device_.count("close(cancel)"), c.call == HeldCall::kSend ? 1 : 0);
                break;
            case WhileHeld::kEnded:
                app.destroy();
                EXPECT_GT(device_.cancels(), cancelsBefore);
                EXPECT_EQ(device_.count("close(cancel)"), c.call == HeldCall::kSend ? 1 : 0);
                break;
            case WhileHeld::kLetGoAsItEnds:
                // The printer took the job's end before the cancel reached the close: the job
                // is recorded as sent, never to be sent again by the next job sender.
                device_.release();
                app.destroy();
                EXPECT_EQ(device_.count("close(cancel)"), 0);
                EXPECT_TRUE(spool::readJobList(environment.spoolRoot()).empty());
                EXPECT_FALSE(
                    std::filesystem::exists(spool::jobFolder(environment.spoolRoot(), id)));
                EXPECT_FALSE(
                    std::filesystem::exists(environment.spoolRoot() / jobsender::kSendingJobFile));
                break;
        }
        EXPECT_EQ(device_.openJobs, 0);
        if (c.then == WhileHeld::kDeleted) {
            app.send(jobsender::deleteJobEvent(id));
            EXPECT_TRUE(app.runToEmpty(20));
        }
    }
}

}  // namespace
