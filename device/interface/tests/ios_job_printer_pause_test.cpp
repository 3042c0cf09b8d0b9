// Print jobs through the exported interface on a printer that pauses or stops: a printer that
// stops reading for a moment (a roll cut, ink drying) while it answers its status keeps a caller
// that follows the documented per-write limit; a test printer process that stops itself
// (SIGSTOP) at the job's data keeps the job's close put off until it is resumed (SIGCONT) or its
// stall limit passes; and a cancel from another thread ends a job call that waits for that
// printer, its status check included, within a moment.
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <future>
#include <string>
#include <thread>

#include "interface/lib_job_cancel.h"
#include "interface/tests/fast_exchange_clock.h"
#include "interface/tests/interface_fixture.h"
#include "interface/tests/scripted_printer_status.h"
#include "interface/tests/stall_limit.h"
#include "printer/printer_process.h"
#include "printer/test_printer.h"

namespace {

using namespace interfacetest;
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

constexpr char kReceiveBuffer[] = "4096";  // bytes a printer holds unread at most
constexpr std::uint32_t kTimedOut = 4156;
/// A cancel from another thread ends a call within this.
constexpr auto kCancelTime = 300ms;
constexpr auto kPrinterWait = 10s;

// Sends every byte as a caller of the interface does: a block that was taken only in part is
// sent on, and `tries` blocks in a row that take nothing give up.
std::uint32_t sendAll(void* job, const std::string& data, int tries) {
    std::size_t offset = 0;
    for (int stalls = 0; offset < data.size() && stalls < tries;) {
        auto length = static_cast<std::uint32_t>(data.size() - offset);
        const std::uint32_t status = IOS_JobSend(job, data.data() + offset, &length, 0, nullptr);
        if (status != kIOS_NoErr && status != kIOS_ErrOffline && status != kIOS_ErrBusy) {
            return status;
        }
        stalls = length == 0 ? stalls + 1 : 0;
        offset += length;
    }
    return offset == data.size() ? kIOS_NoErr : kIOS_ErrBusy;
}

// The test printer reads the job's first bytes, then nothing for kPause while it answers its
// status as an online printer. The documented caller gives up after ten writes in a row that take
// nothing: each waits up to five seconds, so the pause costs it nothing; a caller that asks for a
// tenth of a second per write gives up.
class PausingPrinter : public InterfaceTest {
  protected:
    static constexpr auto kPause = 1500ms;
    static constexpr std::size_t kJobSize = 16 * 1024 * 1024;

    void SetUp() override { ASSERT_TRUE(printer_.start()) << printer_.error(); }

    static testsupport::TestPrinterOptions pausing() {
        testsupport::TestPrinterOptions options;
        options.receiveBuffer = 4096;
        options.onJobData = [] { std::this_thread::sleep_for(kPause); };
        return options;
    }

    testsupport::TestPrinter printer_{pausing()};
    ScriptedPrinterStatus status_;  // online
};

TEST_F(PausingPrinter, EachWriteWaitsAsLongAsItsCallerAllows) {
    constexpr int kDocumentedTries = 10;
    const struct {
        const char* what;
        std::int32_t writeLimit;  // 0: the library's own
        std::uint32_t result;
    } cases[] = {{"documented five seconds", 0, kIOS_NoErr},
                 {"a tenth of a second", 10, kIOS_ErrBusy}};
    const std::string data = jobData(kJobSize);
    std::size_t jobs = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Address address("WQS_LPR", printer_.address());
        Ticket options;
        if (c.writeLimit != 0) {
            setWriteLimit(options, c.writeLimit);
        }
        void* job = nullptr;
        ASSERT_EQ(IOS_JobOpen(&job, address.get(), options.get(), nullptr), kIOS_NoErr);
        EXPECT_EQ(sendAll(job, data, kDocumentedTries), c.result);
        ASSERT_EQ(IOS_JobClose(job, c.result == kIOS_NoErr ? 0 : 1, nullptr), kIOS_NoErr);
        ASSERT_TRUE(printer_.waitForJobs(++jobs, kPrinterWait));
        if (c.result == kIOS_NoErr) {
            EXPECT_TRUE(printer_.jobs().back().data == data);
        }
    }
}

// A test printer process that stops itself at the job's data: its control port goes silent too.
class StoppedPrinter : public InterfaceTest,
                       public testing::WithParamInterface<std::uint32_t> {  // job port
  protected:
    StoppedPrinter()
        : printer_({"--raw-port", std::to_string(kRawPort), "--receive-buffer", kReceiveBuffer,
                    "--stop-at-data"}) {}

    void SetUp() override { ASSERT_FALSE(printer_.address().empty()); }

    /// Opens a job on the printer's LPR or raw port with `writeLimit` for each write.
    void* openJob(const Address& address, std::int32_t writeLimit) {
        Ticket options;
        setWriteLimit(options, writeLimit);
        void* job = nullptr;
        EXPECT_EQ(IOS_JobOpen2(&job, address.get(), options.get(), nullptr, GetParam(), 0x10),
                  kIOS_NoErr);
        return job;
    }

    testsupport::PrinterProcess printer_;
};

// The job lies whole in the sockets' buffers. The close is put off while the stopped printer
// neither takes it nor answers; once the printer has taken nothing for the stall limit the close
// fails; resumed before that, the printer takes the job and the close succeeds.
class StoppedPrinterClose : public StoppedPrinter {
  protected:
    static constexpr double kStallLimit = 1.0;  // seconds
    static constexpr std::size_t kJobSize = 96 * 1024;

    const ScopedStallLimit stallLimit_{kStallLimit};
    const QDXAChannelOps fastOps_ = FastExchangeClock::ops();
    seam::ScopedOverride<QDXAChannelOps> fastExchange_{qdxaChannelSeam(), fastOps_};
};

TEST_P(StoppedPrinterClose, IsPutOffUntilTheStallLimitThenFails) {
    Address address("WQS_LPR", printer_.address());
    void* job = openJob(address, 30);
    ASSERT_NE(job, nullptr);
    ASSERT_EQ(sendAll(job, jobData(kJobSize), 1), kIOS_NoErr);
    ASSERT_TRUE(printer_.waitForJobData(kPrinterWait));
    std::uint32_t subCode = 77;
    // Put off: the job stays open for the next close.
    ASSERT_EQ(IOS_JobClose(job, 0, &subCode), kIOS_ErrOffline);
    EXPECT_EQ(subCode, kIOS_SubCodeNone);  // the printer does not answer
    std::uint32_t status = kIOS_ErrOffline;
    const auto start = Clock::now();
    while (status == kIOS_ErrOffline && Clock::now() - start < kPrinterWait) {
        status = IOS_JobClose(job, 0, &subCode);
    }
    EXPECT_EQ(status, kTimedOut);
    EXPECT_EQ(LibProcessState().openCount, 0u);  // released
}

TEST_P(StoppedPrinterClose, SucceedsOnceThePrinterResumedHasTakenTheJob) {
    Address address("WQS_LPR", printer_.address());
    void* job = openJob(address, 30);
    ASSERT_NE(job, nullptr);
    ASSERT_EQ(sendAll(job, jobData(kJobSize), 1), kIOS_NoErr);
    ASSERT_TRUE(printer_.waitForJobData(kPrinterWait));
    ASSERT_EQ(IOS_JobClose(job, 0, nullptr), kIOS_ErrOffline);
    ASSERT_TRUE(printer_.sendSignal(SIGCONT));
    std::uint32_t status = kIOS_ErrOffline;
    const auto start = Clock::now();
    while ((status == kIOS_ErrOffline || status == kIOS_ErrBusy) &&
           Clock::now() - start < kPrinterWait) {
        status = IOS_JobClose(job, 0, nullptr);
    }
    EXPECT_EQ(status, kIOS_NoErr);
}

INSTANTIATE_TEST_SUITE_P(Ports, StoppedPrinterClose, testing::Values(515u, kRawPort),
                         [](const auto& info) {
                             return info.param == 515u ? std::string("Lpr") : std::string("Raw");
                         });

// A job too large for the buffers: its sends stop, and the library asks the stopped printer for
// its status, which takes seconds to give up. IOS_JobCancel from another thread ends the send at
// once; the close as cancelled and the requests to the printer that follow are quick too.
class StoppedPrinterCancel : public StoppedPrinter {
  protected:
    static constexpr std::size_t kJobSize = 32 * 1024 * 1024;
};

TEST_P(StoppedPrinterCancel, EndsASendWaitingForThePrinterAtOnce) {
    Address address("WQS_LPR", printer_.address());
    void* job = openJob(address, 10);
    ASSERT_NE(job, nullptr);
    const std::string data = jobData(kJobSize);
    auto sending = std::async(std::launch::async, [&] {
        std::uint32_t status = kIOS_NoErr;
        for (std::size_t offset = 0; status != kIOS_ErrJobAborted && offset < data.size();) {
            auto length = static_cast<std::uint32_t>(data.size() - offset);
            status = IOS_JobSend(job, data.data() + offset, &length, 0, nullptr);
            offset += length;
        }
        return status;
    });
    ASSERT_TRUE(printer_.waitForJobData(kPrinterWait));
    std::this_thread::sleep_for(1s);  // the sends have stopped; the status check is under way
    const auto cancelled = Clock::now();
    EXPECT_EQ(IOS_JobCancel(&job), kIOS_NoErr);
    ASSERT_EQ(sending.wait_for(kCancelTime), std::future_status::ready);
    EXPECT_EQ(sending.get(), kIOS_ErrJobAborted);

    // What a cancel on the printer asks is given up kCancelledJobAnswerTime after the cancel.
    void* admin = nullptr;
    const std::uint32_t adminStatus = IOS_AdminOpen(&admin, address.get());
    EXPECT_LE(Clock::now() - cancelled, kCancelledJobAnswerTime + kCancelTime);
    if (adminStatus == kIOS_NoErr) {
        IOS_AdminClose(admin);
    }
    const auto closing = Clock::now();
    EXPECT_EQ(IOS_JobClose(job, 1, nullptr), kIOS_NoErr);
    EXPECT_LE(Clock::now() - closing, kCancelTime);
}

// An open whose offline check waits for the stopped printer is given up through the variable it
// opens into.
TEST_P(StoppedPrinterCancel, EndsAnOpenWaitingForThePrintersStatus) {
    Address address("WQS_LPR", printer_.address());
    ASSERT_TRUE(printer_.sendSignal(SIGSTOP));
    void* job = nullptr;
    auto opening = std::async(std::launch::async, [&] {
        return IOS_JobOpen2(&job, address.get(), nullptr, nullptr, GetParam(), 0x10);
    });
    std::this_thread::sleep_for(1s);
    EXPECT_EQ(IOS_JobCancel(&job), kIOS_NoErr);
    ASSERT_EQ(opening.wait_for(kCancelTime), std::future_status::ready);
    EXPECT_EQ(opening.get(), kIOS_ErrJobAborted);
    EXPECT_EQ(job, nullptr);
}

INSTANTIATE_TEST_SUITE_P(Ports, StoppedPrinterCancel, testing::Values(515u, kRawPort),
                         [](const auto& info) {
                             return info.param == 515u ? std::string("Lpr") : std::string("Raw");
                         });

}  // namespace
