// Print jobs through the exported interface to hostile printers (testing/hostile_printer) on a raw
// port, sent as the library's documented caller sends them: IOS_JobOpen2 with the port, every
// block sent again while the library puts the send off, the close called again while it is put
// off; each write waits the library's own five seconds. One behaviour a row, with the job's size
// and what the test does once the printer has the job's first bytes: resume the printer it
// stopped, kill it, or cancel the job (or once it has accepted the connection, for a printer that
// reads nothing). For every row:
//
// - the job is told printed exactly when the printer read it whole;
// - a failure is told within the stall limit (shortened through the settings file) of the
//   printer's last read, with room for the printer's status and for a close that saw the
//   printer's system take bytes late in its wait: a printer that takes nothing as timed out
//   (4156), a broken connection as lost (4150);
// - a cancel ends the job's call within a second, and a printer resumed afterwards never
//   receives the job whole.
//
// A raw printer has no word about the job: its system taking every byte counts as the job taken,
// so the printers that never read get a job larger than their socket's buffer. The printer's
// control ports are relayed to a test printer that answers as an online, idle printer.
#include <gtest/gtest.h>
#include <signal.h>

#include <algorithm>
#include <chrono>
#include <future>
#include <optional>
#include <sstream>
#include <string>
#include <thread>

#include "interface/tests/interface_fixture.h"
#include "interface/tests/scripted_printer_status.h"
#include "interface/tests/stall_limit.h"
#include "printer/printer_process.h"

namespace rawhostiletest {
namespace {

using namespace interfacetest;
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
using Seconds = std::chrono::duration<double>;

constexpr double kStallLimit = 2.0;            // seconds
constexpr Seconds kFailureRoom{3.0};           // past the stall limit
constexpr auto kCancelTime = 1s;               // the longest a cancel may take to end the job
constexpr auto kAfterPoint = 1s;               // from the job's first bytes to the test's act
constexpr auto kPointWait = 10s;               // for the printer to read the job's first bytes
constexpr auto kJobWait = 30s;                 // for the job to end, at most
constexpr auto kResumedTime = 1s;              // for a resumed printer to take what it is sent
constexpr char kReceiveBuffer[] = "4096";      // bytes a job connection holds unread at most
constexpr std::size_t kSmallJob = 3000;        // fits every buffer on the way
constexpr std::size_t kQueuedJob = 96 << 10;   // fits this host's send buffer, not the printer's
constexpr std::size_t kOneSendJob = 32 << 10;  // more than the printer's buffer, in one send
constexpr std::size_t kLargeJob = 16 << 20;    // fits no buffer: the sends wait for the printer
constexpr std::size_t kBlock = 64 << 10;       // bytes of each send

enum class Point { kData, kConnection };  // the job's first bytes read, or its connection taken
enum class Then { kNothing, kResume, kKill, kCancel };
enum class Told { kPrinted, kLost, kNoAnswer, kCancelled, kPrintedOrLost };

struct Row {
    const char* behaviour;
    std::size_t size;
    Then then;
    Told told;
    Point point = Point::kData;
};

const Row kRows[] = {
    {"obliging", kSmallJob, Then::kNothing, Told::kPrinted},
    {"obliging", kLargeJob, Then::kNothing, Told::kPrinted},
    {"accepts-and-never-answers", kQueuedJob, Then::kNothing, Told::kNoAnswer, Point::kConnection},
    {"accepts-and-never-answers", kLargeJob, Then::kNothing, Told::kNoAnswer, Point::kConnection},
    {"never-reads-data", kQueuedJob, Then::kNothing, Told::kNoAnswer},
    {"shuts-reading-at-accept", kQueuedJob, Then::kNothing, Told::kNoAnswer, Point::kConnection},
    // Its half-close is no end for a raw printer, which still reads nothing.
    {"half-closes-at-data", kQueuedJob, Then::kNothing, Told::kNoAnswer},
    {"resets-mid-data", kQueuedJob, Then::kNothing, Told::kLost},
    {"closes-mid-data", kQueuedJob, Then::kNothing, Told::kLost},
    {"closes-mid-data", kLargeJob, Then::kNothing, Told::kLost},
    // A reset right after the printer read everything may overtake its last acknowledgements:
    // the job is then lost as far as this host can tell, and never printed unless taken.
    {"resets-after-data", kQueuedJob, Then::kNothing, Told::kPrintedOrLost},
    {"stops-at-data", kQueuedJob, Then::kResume, Told::kPrinted},
    {"stops-at-data", kQueuedJob, Then::kNothing, Told::kNoAnswer},
    {"stops-at-data", kQueuedJob, Then::kKill, Told::kLost},
    {"stops-at-data", kLargeJob, Then::kCancel, Told::kCancelled},
    {"never-reads-data", kLargeJob, Then::kCancel, Told::kCancelled},
    {"never-reads-data", kQueuedJob, Then::kCancel, Told::kCancelled},  // in the close
};

Told toldBy(std::uint32_t status) {
    switch (status) {
        case kIOS_NoErr:
            return Told::kPrinted;
        case kIOS_ErrConnectionReset:
            return Told::kLost;
        case kIOS_ErrTimedOut:
            return Told::kNoAnswer;
        case kIOS_ErrJobAborted:
            return Told::kCancelled;
        default:
            return Told::kPrintedOrLost;  // none of a row's
    }
}

/// How the job ended: the status that ended it, and when.
struct Ending {
    std::uint32_t status = kIOS_NoErr;
    Clock::time_point at;
};

/// Sends the job's data and closes it as the documented caller does; a job whose send fails is
/// closed as cancelled.
Ending printJob(void* job, const std::string& data) {
    std::uint32_t status = kIOS_NoErr;
    for (std::size_t offset = 0; offset < data.size();) {
        auto length = static_cast<std::uint32_t>(std::min(kBlock, data.size() - offset));
        status = IOS_JobSend(job, data.data() + offset, &length, 0, nullptr);
        offset += length;
        if (status != kIOS_NoErr && !IOS_IsPutOff(status)) {
            const Ending failed{status, Clock::now()};
            IOS_JobClose(job, 1, nullptr);
            return failed;
        }
    }
    do {
        status = IOS_JobClose(job, 0, nullptr);
    } while (IOS_IsPutOff(status));
    return {status, Clock::now()};  // any other status has released the job
}

/// What the printer said it did with its job: its outcome and the time of its last read.
struct PrinterJob {
    std::string outcome = "nothing said";
    Clock::time_point lastRead;
};

PrinterJob printerJob(testsupport::PrinterProcess& printer) {
    PrinterJob job;
    const std::optional<std::string> line = printer.waitForLine("job 1 ", kPointWait);
    if (line) {
        std::istringstream words(*line);
        std::string word;
        std::string number;
        std::size_t bytes = 0;
        double lastRead = 0;
        words >> word >> number >> job.outcome >> bytes >> lastRead;
        job.lastRead =
            Clock::time_point(std::chrono::duration_cast<Clock::duration>(Seconds(lastRead)));
    }
    return job;
}

class RawHostilePrinter : public InterfaceTest, public testing::WithParamInterface<Row> {
  protected:
    const ScopedStallLimit stallLimit_{kStallLimit};
    testsupport::PrinterProcess control_;  // answers the printer's status
};

TEST_P(RawHostilePrinter, JobIsToldAsThePrinterTookIt) {
    const Row& row = GetParam();
    ASSERT_FALSE(control_.address().empty());
    testsupport::PrinterProcess printer(
        HOSTILE_PRINTER_PROGRAM,
        {"--behaviour", row.behaviour, "--raw-port", std::to_string(kRawPort), "--receive-buffer",
         kReceiveBuffer, "--control-relay", control_.address(), "--tell-connections"});
    ASSERT_FALSE(printer.address().empty()) << "the hostile printer did not start";
    const bool stops = std::string_view(row.behaviour) == "stops-at-data";
    Address address("WQS_LPR", printer.address());
    void* job = nullptr;
    ASSERT_EQ(IOS_JobOpen2(&job, address.get(), nullptr, nullptr, kRawPort, 0x10), kIOS_NoErr);
    const std::string data = jobData(row.size);
    auto printing = std::async(std::launch::async, [job, &data] { return printJob(job, data); });

    std::optional<Clock::time_point> acted;
    ASSERT_TRUE(row.point == Point::kData
                    ? printer.waitForJobData(kPointWait)
                    : printer.waitForLine("connection ", kPointWait).has_value())
        << "the printer did not reach the row's point";
    if (row.then != Then::kNothing) {
        std::this_thread::sleep_for(kAfterPoint);
        acted = Clock::now();
        if (row.then == Then::kResume) {
            ASSERT_TRUE(printer.sendSignal(SIGCONT));
        } else if (row.then == Then::kKill) {
            printer.stop();
        } else {
            EXPECT_EQ(IOS_JobCancel(&job), kIOS_NoErr);
        }
    }
    if (printing.wait_for(kJobWait) != std::future_status::ready) {
        IOS_JobCancel(&job);
        ADD_FAILURE() << "the job did not end";
    }
    const Ending ending = printing.get();
    if (stops && row.then != Then::kResume && row.then != Then::kKill) {
        // Resumed, the printer must not receive the job whole.
        ASSERT_TRUE(printer.sendSignal(SIGCONT));
        std::this_thread::sleep_for(kResumedTime);
    }
    const PrinterJob taken = row.then == Then::kKill ? PrinterJob{} : printerJob(printer);

    const Told told = toldBy(ending.status);
    if (row.told == Told::kPrintedOrLost) {
        EXPECT_TRUE(told == Told::kPrinted || told == Told::kLost) << "status " << ending.status;
    } else {
        EXPECT_EQ(told, row.told) << "status " << ending.status;
    }
    const bool accepted = taken.outcome == "accepted";
    if (told == Told::kPrinted) {
        EXPECT_TRUE(accepted) << "told printed, but the printer's job was " << taken.outcome;
    } else if (row.told != Told::kPrintedOrLost) {
        EXPECT_FALSE(accepted) << "the printer took the job, told " << ending.status;
    }
    if (told == Told::kCancelled) {
        EXPECT_LE(ending.at - *acted, kCancelTime);
    } else if (told != Told::kPrinted) {
        const Clock::time_point last =
            row.then == Then::kKill ? *acted
                                    : std::max(taken.lastRead, acted.value_or(taken.lastRead));
        EXPECT_LE(Seconds(ending.at - last), Seconds(kStallLimit) + kFailureRoom)
            << "the failure was told long after the printer's last read";
    }
}

std::string rowName(const testing::TestParamInfo<Row>& info) {
    static const char* const kSizes[] = {"Small", "Queued", "Large"};
    static const char* const kActs[] = {"", "Resumed", "Killed", "Cancelled"};
    const Row& row = info.param;
    const std::size_t size = row.size == kSmallJob ? 0 : row.size == kQueuedJob ? 1 : 2;
    std::string name = row.behaviour;
    std::replace(name.begin(), name.end(), '-', '_');
    return name + "_" + kSizes[size] + kActs[static_cast<int>(row.then)];
}

INSTANTIATE_TEST_SUITE_P(Rows, RawHostilePrinter, testing::ValuesIn(kRows), rowName);

// A printer that closes the job's connection before it has the job, while it tells that it is
// offline (its paper is out), over LPR and raw: the close is put off with the printer's own detail
// for as long as it tells so, and once it is back the job is lost, never told printed. Its status
// comes from a script: online for the open, then offline twice, then online.
class PrinterGoneOffline : public InterfaceTest, public testing::WithParamInterface<std::uint16_t> {
  protected:
    ScriptedPrinterStatus status_;  // online
};

TEST_P(PrinterGoneOffline, LostJobIsToldWithThePrintersDetail) {
    constexpr std::int32_t kPaperOut = 0x2000123;
    const std::uint16_t port = GetParam();
    testsupport::PrinterProcess printer(
        HOSTILE_PRINTER_PROGRAM, {"--behaviour", "closes-mid-data", "--raw-port",
                                  std::to_string(kRawPort), "--receive-buffer", kReceiveBuffer});
    ASSERT_FALSE(printer.address().empty()) << "the hostile printer did not start";
    Address address("WQS_LPR", printer.address());
    void* job = nullptr;
    ASSERT_EQ(IOS_JobOpen2(&job, address.get(), nullptr, nullptr, port, 0x10), kIOS_NoErr);
    // A raw printer that read a job whole has taken it: this one gets more than its buffer holds,
    // in one send that this host's buffer takes.
    const std::string data = jobData(port == kRawPort ? kOneSendJob : kSmallJob);
    auto length = static_cast<std::uint32_t>(data.size());
    ASSERT_EQ(IOS_JobSend(job, data.data(), &length, 0, nullptr), kIOS_NoErr);
    ASSERT_EQ(length, data.size());
    EXPECT_EQ(printerJob(printer).outcome, "unfinished");  // the printer has closed

    const StatusAnswer paperOut = StatusAnswer::offlineWith(kPaperOut);
    status_.script({paperOut, paperOut, StatusAnswer::onlineWith(0)});
    for (int offline = 0; offline < 2; ++offline) {
        std::uint32_t subCode = 0;
        ASSERT_EQ(IOS_JobClose(job, 0, &subCode), kIOS_ErrOffline);
        EXPECT_EQ(subCode, static_cast<std::uint32_t>(kPaperOut));
    }
    EXPECT_EQ(IOS_JobClose(job, 0, nullptr), kIOS_ErrConnectionReset);
    EXPECT_EQ(LibProcessState().openCount, 0u);
}

INSTANTIATE_TEST_SUITE_P(Ports, PrinterGoneOffline, testing::Values(std::uint16_t{515}, kRawPort),
                         [](const auto& info) {
                             return info.param == kRawPort ? std::string("Raw")
                                                           : std::string("Lpr");
                         });

}  // namespace
}  // namespace rawhostiletest
