// The end of a job's data connection against a test printer process that stops itself (SIGSTOP)
// once the first bytes of a job's data have arrived, over LPR and raw TCP: its small receive
// buffer leaves the rest of the job in this host's send queue. A close tells the job taken only
// once the printer has taken every byte (and, over LPR, its daemon has acknowledged the data
// file), keeps the connection while it has not, and succeeds once the printer, resumed (SIGCONT),
// has read the rest. Each write, and each close, waits for the printer as long as its caller
// allows.
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <signal.h>
#include <sys/socket.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "network/caiolib_internal.h"
#include "network_fixture.h"
#include "printer/printer_process.h"
#include "support/temporary_folder.h"

namespace networktest {
namespace {

using Clock = std::chrono::steady_clock;

constexpr char kReceiveBuffer[] = "4096";  // bytes the stopped printer holds unread at most
/// A job larger than the printer's first read and its receive buffer, small enough for this
/// host's send queue to take whole.
constexpr std::size_t kJobSize = 96 * 1024;
constexpr std::int32_t kWriteLimit = 50;  // hundredths of a second
constexpr std::chrono::milliseconds kWriteLimitTime{500};
constexpr std::chrono::milliseconds kTimingSlack{100};
constexpr int kClosesAfterResuming = 10;
constexpr auto kPrinterWait = 10s;
constexpr std::int32_t kNotTaken = kCaioCodeTimedOut | kCaioCodeBit;
constexpr std::int32_t kSomeTaken = kCaioCodeTryAgain | kCaioCodeBit;
constexpr int kSendBuffer = 256 * 1024;  // bytes; the system doubles it for its bookkeeping

/// Segments sent and not yet acknowledged by the peer.
std::uint32_t segmentsInFlight(int socket) {
    tcp_info info{};
    socklen_t size = sizeof info;
    EXPECT_EQ(::getsockopt(socket, IPPROTO_TCP, TCP_INFO, &info, &size), 0);
    return info.tcpi_unacked;
}

struct JobKind {
    const char* what;
    bool raw;
};

const JobKind kKinds[] = {{"Lpr", false}, {"Raw", true}};

class StoppedPrinter : public ::testing::TestWithParam<JobKind> {
  protected:
    StoppedPrinter()
        : printer_({"--raw-port", std::to_string(kRawPort), "--receive-buffer", kReceiveBuffer,
                    "--stop-at-data", "--out", out_.path().string()}) {}

    /// A job connection to the printer, its data written whole.
    Handle openWithJob(const std::vector<std::uint8_t>& data) {
        Handle handle = makeHandle(printer_.address());
        const bool raw = GetParam().raw;
        EXPECT_EQ(caiolibOpen(handle.get(), kCaioModeJobData, raw ? kRawPort : 0, raw ? 1 : 0,
                              nullptr, nullptr, kWriteLimit),
                  kCaioNoErr);
        EXPECT_EQ(writeAll(handle.get(), kCaioModeJobData, data, kWriteLimit), kCaioNoErr);
        EXPECT_TRUE(printer_.waitForJobData(kPrinterWait)) << "the printer saw no data";
        return handle;
    }

    /// The data of the job the printer received, which it writes once it has been told to end.
    std::string receivedJob() {
        printer_.sendSignal(SIGCONT);
        printer_.sendSignal(SIGTERM);
        const std::filesystem::path file = out_.path() / "job-1.data";
        const auto deadline = Clock::now() + kPrinterWait;
        while (!std::filesystem::exists(file) && Clock::now() < deadline) {
            std::this_thread::sleep_for(10ms);
        }
        std::this_thread::sleep_for(100ms);  // written whole by then
        std::ifstream in(file, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    testsupport::TemporaryFolder out_;
    testsupport::PrinterProcess printer_;
};

TEST_P(StoppedPrinter, CloseKeepsTheJobUntilThePrinterResumedHasTakenItAll) {
    ASSERT_FALSE(printer_.address().empty()) << "the test printer did not start";
    const std::vector<std::uint8_t> data = patternBytes(kJobSize);
    Handle handle = openWithJob(data);

    // Stopped: each close waits as long as a write, then tells the job not taken yet. The
    // stopped printer's system still fills its receive buffer at first; then nothing moves.
    const std::int32_t expected[][2] = {{kSomeTaken, kNotTaken}, {kNotTaken, kNotTaken}};
    for (const auto& either : expected) {
        const auto start = Clock::now();
        const std::int32_t status = caiolibClose(handle.get(), kCaioModeJobData);
        EXPECT_TRUE(status == either[0] || status == either[1]) << status;
        EXPECT_GE(Clock::now() - start, kWriteLimitTime - kTimingSlack);
    }

    ASSERT_TRUE(printer_.sendSignal(SIGCONT));
    std::int32_t status = kNotTaken;
    for (int close = 0;
         close < kClosesAfterResuming && (status == kNotTaken || status == kSomeTaken); ++close) {
        status = caiolibClose(handle.get(), kCaioModeJobData);
    }
    EXPECT_EQ(status, kCaioNoErr);
    const std::string received = receivedJob();
    EXPECT_EQ(received.size(), kJobSize);
    EXPECT_TRUE(received == std::string(data.begin(), data.end()));
}

// Full buffers: a write that finds no room waits the whole of its caller's limit, then reports
// that nothing was taken.
TEST_P(StoppedPrinter, WriteWaitsForRoomAsLongAsItsCallerAllows) {
    ASSERT_FALSE(printer_.address().empty()) << "the test printer did not start";
    Handle handle = openWithJob(patternBytes(1));
    const int socket = static_cast<CaiolibContext*>(handle.get())->socket;
    // The system grows a connection's send buffer as acknowledgements come, even that of a probe
    // of the stopped printer's closed window, which would make room later; kept at one size, it
    // has room only once the printer has acknowledged bytes in flight. So the buffers are full
    // once a write has found no room while nothing was in flight.
    ASSERT_EQ(::setsockopt(socket, SOL_SOCKET, SO_SNDBUF, &kSendBuffer, sizeof kSendBuffer), 0);
    constexpr std::int32_t kFillLimit = 5;
    const std::vector<std::uint8_t> block = patternBytes(64 * 1024);
    std::uint64_t count = 0;
    bool nothingInFlight = false;
    const auto deadline = Clock::now() + kPrinterWait;
    do {
        ASSERT_LT(Clock::now(), deadline) << "the buffers never filled";
        nothingInFlight = segmentsInFlight(socket) == 0;
        count = block.size();
        ASSERT_EQ(caiolibWrite(handle.get(), kCaioModeJobData, block.data(), &count, kFillLimit),
                  kCaioNoErr);
    } while (count > 0 || !nothingInFlight);
    for (const std::int32_t limit : {30, 120}) {
        SCOPED_TRACE(limit);
        count = block.size();
        const auto start = Clock::now();
        EXPECT_EQ(caiolibWrite(handle.get(), kCaioModeJobData, block.data(), &count, limit),
                  kCaioNoErr);
        const auto waited = Clock::now() - start;
        EXPECT_EQ(count, 0u);
        const std::chrono::milliseconds expected(limit * 10);
        EXPECT_GE(waited, expected - kTimingSlack);
        EXPECT_LE(waited, expected + 5 * kTimingSlack);
    }
}

INSTANTIATE_TEST_SUITE_P(Jobs, StoppedPrinter, ::testing::ValuesIn(kKinds),
                         [](const auto& info) { return std::string(info.param.what); });

}  // namespace
}  // namespace networktest
