// Job connections to hostile printers (testing/hostile_printer), over LPR and raw TCP. A line
// printer daemon acknowledges with a zero byte: one that answers a command or the data file with
// any other byte, or speaks before it is asked, refuses the job, and the job fails as refused;
// one that closes before the data's end loses it, as a reset does. A job given up on, failed or
// cancelled, ends its connection with a reset, so that a printer that resumes later never receives
// the rest of it.
#include <signal.h>

#include <algorithm>
#include <sstream>

#include "network_fixture.h"
#include "printer/printer_process.h"

namespace networktest {
namespace {

constexpr std::int32_t kRefused = kCaioCodeJobRefused | kCaioCodeBit;
constexpr std::int32_t kReset = kCaioCodeReset | kCaioCodeBit;
constexpr std::int32_t kHostileLimit = 50;  // hundredths of a second for each step
constexpr std::size_t kSmallJob = 3000;
/// Larger than the stopped printer's receive buffer, small enough for this host's send queue.
constexpr std::size_t kQueuedJob = 96 * 1024;
constexpr char kStoppedReceiveBuffer[] = "4096";
constexpr auto kHostileWait = 10s;

/// The printer program with the behaviour, its raw port and `more` arguments.
std::vector<std::string> hostileArguments(const std::string& behaviour,
                                          std::vector<std::string> more = {}) {
    std::vector<std::string> arguments = {"--behaviour", behaviour, "--raw-port",
                                          std::to_string(kRawPort)};
    arguments.insert(arguments.end(), more.begin(), more.end());
    return arguments;
}

/// What the printer said it did with its first job: accepted, refused or unfinished.
std::string jobOutcome(testsupport::PrinterProcess& printer) {
    const std::optional<std::string> line = printer.waitForLine("job 1 ", kHostileWait);
    if (!line) {
        return "nothing said";
    }
    std::istringstream words(*line);
    std::string job;
    std::string number;
    std::string outcome;
    words >> job >> number >> outcome;
    return outcome;
}

Handle openJob(const testsupport::PrinterProcess& printer, bool raw, std::int32_t& status) {
    Handle handle = makeHandle(printer.address());
    status = caiolibOpen(handle.get(), kCaioModeJobData, raw ? kRawPort : 0, raw ? 1 : 0, nullptr,
                         nullptr, kHostileLimit);
    return handle;
}

struct Exchange {
    const char* behaviour;
    bool raw;
    std::int32_t open;    // the open's status
    std::int32_t ending;  // after an open that succeeds: a failed write's status, else the close's
    const char* outcome;  // what the printer did with the job
};

const Exchange kExchanges[] = {
    {"obliging", false, kCaioNoErr, kCaioNoErr, "accepted"},
    {"obliging", true, kCaioNoErr, kCaioNoErr, "accepted"},
    {"refuses-every-command", false, kRefused, kCaioNoErr, "refused"},
    {"refuses-receive-job", false, kRefused, kCaioNoErr, "refused"},
    {"refuses-control-announcement", false, kRefused, kCaioNoErr, "refused"},
    {"refuses-control-file", false, kRefused, kCaioNoErr, "refused"},
    {"refuses-data-announcement", false, kRefused, kCaioNoErr, "refused"},
    {"refuses-data-file", false, kCaioNoErr, kRefused, "refused"},
    // Its early zero bytes would answer every command; the second command finds them waiting.
    {"answers-early", false, kRefused, kCaioNoErr, "unfinished"},
    // Closed before the data's end, which it cannot have read: the connection was lost.
    {"half-closes-at-data", false, kCaioNoErr, kReset, "unfinished"},
    {"closes-mid-data", false, kCaioNoErr, kReset, "unfinished"},
    {"resets-after-data", false, kCaioNoErr, kReset, "unfinished"},
};

class HostilePrinter : public ::testing::TestWithParam<Exchange> {};

TEST_P(HostilePrinter, JobEndsAsThePrinterTookIt) {
    const Exchange& exchange = GetParam();
    testsupport::PrinterProcess printer(HOSTILE_PRINTER_PROGRAM,
                                        hostileArguments(exchange.behaviour));
    ASSERT_FALSE(printer.address().empty()) << "the hostile printer did not start";
    std::int32_t status = kCaioFailure;
    Handle handle = openJob(printer, exchange.raw, status);
    EXPECT_EQ(status, exchange.open);
    if (status == kCaioNoErr) {
        status = writeAll(handle.get(), kCaioModeJobData, patternBytes(kSmallJob), kHostileLimit);
        // Whatever the printer does once the data begins has been done by the time it tells it.
        EXPECT_TRUE(printer.waitForJobData(kHostileWait)) << "the printer saw no data";
        if (status == kCaioNoErr) {
            status = caiolibClose(handle.get(), kCaioModeJobData);
        }
        EXPECT_EQ(status, exchange.ending);
    }
    handle.reset();
    EXPECT_EQ(jobOutcome(printer), exchange.outcome);
}

INSTANTIATE_TEST_SUITE_P(Behaviours, HostilePrinter, ::testing::ValuesIn(kExchanges),
                         [](const auto& info) {
                             std::string name = std::string(info.param.behaviour) +
                                                (info.param.raw ? "_raw" : "_lpr");
                             std::replace(name.begin(), name.end(), '-', '_');
                             return name;
                         });

// A job given up on while its bytes wait in this host's send queue for a stopped printer (a
// cancelled job is destroyed without a close): the printer, resumed, must not receive the job
// whole and print it. The printer is stopped as its data begins, before the test goes on.
class JobGivenUp : public ::testing::TestWithParam<bool> {};

TEST_P(JobGivenUp, NeverReachesAPrinterThatResumes) {
    const bool raw = GetParam();
    testsupport::PrinterProcess printer(
        HOSTILE_PRINTER_PROGRAM,
        hostileArguments("obliging", {"--receive-buffer", kStoppedReceiveBuffer}));
    ASSERT_FALSE(printer.address().empty()) << "the hostile printer did not start";
    printer.signalOnJobData(SIGSTOP);
    std::int32_t status = kCaioFailure;
    Handle handle = openJob(printer, raw, status);
    ASSERT_EQ(status, kCaioNoErr);
    ASSERT_EQ(writeAll(handle.get(), kCaioModeJobData, patternBytes(kQueuedJob), kHostileLimit),
              kCaioNoErr);
    ASSERT_TRUE(printer.waitForJobData(kHostileWait)) << "the printer saw no data";
    handle.reset();
    ASSERT_TRUE(printer.sendSignal(SIGCONT));
    EXPECT_EQ(jobOutcome(printer), "unfinished");
}

INSTANTIATE_TEST_SUITE_P(Jobs, JobGivenUp, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Raw" : "Lpr"; });

}  // namespace
}  // namespace networktest
