// One clock for a job's stall, through the exported interface, against test printers on this
// host whose status the printer-control layer answers from a script (online, idle): a printer
// that takes nothing of the job's data fails the send with 4156 once it has taken nothing for
// the library's stall limit, whatever that limit is, while one that takes a little now and then,
// more often than the limit, never fails; a line printer daemon that never answers the open is
// told as offline with the sub-code of the printer's status, and once the limit has passed as a
// printer that stopped answering. While a job's close is put off, another process opens the same
// printer at once.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <sstream>
#include <string>
#include <thread>

#include "interface/tests/interface_fixture.h"
#include "interface/tests/role_process.h"
#include "interface/tests/scripted_printer_status.h"
#include "interface/tests/stall_limit.h"
#include "printer/lpr_daemon_holder.h"
#include "printer/test_printer.h"

namespace {

using namespace interfacetest;
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
using Seconds = std::chrono::duration<double>;

constexpr std::uint32_t kTimedOut = 4156;
/// Each write waits as long as the print core lets it: a tenth of a second.
constexpr std::int32_t kCoreWriteLimit = 10;
constexpr int kReceiveBuffer = 4096;  // bytes a printer holds unread at most
/// The blocks a job's data goes in: a whole packet, or a packet of a line that compresses well.
constexpr std::size_t kBlock = 64 * 1024;
constexpr std::size_t kSmallBlock = 1024;
/// How much later than its stall limit a job may be failed: the last status check and a write.
constexpr auto kStallSlack = 1500ms;
constexpr auto kPrinterWait = 10s;

/// How a job's sends ended.
struct SendOutcome {
    std::uint32_t status = kIOS_NoErr;
    std::size_t sent = 0;
    Clock::duration sinceLastTaken{};  ///< from the last send that took bytes to the end
    Clock::duration whole{};
};

/// Sends `data` in blocks of `block` bytes as the print core does, on while the library puts the
/// sends off, until all is sent, a send fails or `limit` has passed.
SendOutcome sendAll(void* job, const std::string& data, std::size_t block, Clock::duration limit) {
    SendOutcome outcome;
    const auto start = Clock::now();
    auto lastTaken = start;
    while (outcome.sent < data.size() && Clock::now() - start < limit) {
        auto length = static_cast<std::uint32_t>(std::min(block, data.size() - outcome.sent));
        outcome.status = IOS_JobSend(job, data.data() + outcome.sent, &length, 0, nullptr);
        if (length > 0) {
            lastTaken = Clock::now();
        }
        outcome.sent += length;
        if (outcome.status != kIOS_NoErr && outcome.status != kIOS_ErrOffline &&
            outcome.status != kIOS_ErrBusy) {
            break;
        }
    }
    outcome.sinceLastTaken = Clock::now() - lastTaken;
    outcome.whole = Clock::now() - start;
    return outcome;
}

class JobStall : public InterfaceTest {
  protected:
    /// A job on `printer` whose writes wait as long as the print core's do.
    static void* openJob(const Address& printer) {
        return openJobWithWriteLimit(printer, kCoreWriteLimit);
    }

    ScriptedPrinterStatus status_;  // online
};

struct DataCase {
    const char* what;
    double stallLimit;           // seconds
    testsupport::ReadPace pace;  // how the printer reads the data
    bool reads;                  // false: it never reads the data
    std::size_t block;           // the bytes of each send
    bool fails;                  // whether the limit ends the job
};

// The job is larger than the sockets' buffers take: once they are full, only what the printer
// reads makes room; bytes that only wait in this host's queue are not the printer's. The sends go
// on for a span of the limit's length several times over.
TEST_F(JobStall, ThePrinterTakingNothingForTheStallLimitFailsTheSend) {
    constexpr std::size_t kJobSize = 16 << 20;
    constexpr int kSpanInLimits = 5;
    const DataCase cases[] = {
        {"takes nothing, one second", 1.0, {}, false, kBlock, true},
        {"takes nothing, three seconds", 3.0, {}, false, kBlock, true},
        {"takes nothing, small sends", 1.0, {}, false, kSmallBlock, true},
        {"takes 8 KB every 0.6 s, one second", 1.0, {8192, 600ms}, true, kBlock, false},
    };
    const std::string data = jobData(kJobSize);
    for (const DataCase& c : cases) {
        SCOPED_TRACE(c.what);
        const ScopedStallLimit limit(c.stallLimit);
        testsupport::TestPrinterOptions options;
        options.receiveBuffer = kReceiveBuffer;
        options.readJobData = c.reads;
        options.dataPace = c.pace;
        testsupport::TestPrinter printer(options);
        ASSERT_TRUE(printer.start()) << printer.error();
        Address address("WQS_LPR", printer.address());
        void* job = openJob(address);
        ASSERT_NE(job, nullptr);
        const Seconds stallLimit(c.stallLimit);
        const SendOutcome outcome =
            sendAll(job, data, c.block,
                    std::chrono::duration_cast<Clock::duration>(stallLimit * kSpanInLimits));
        EXPECT_LT(outcome.sent, kJobSize);
        if (c.fails) {
            EXPECT_EQ(outcome.status, kTimedOut);
            EXPECT_GE(outcome.sinceLastTaken, stallLimit);
            EXPECT_LE(outcome.sinceLastTaken, stallLimit + kStallSlack);
        } else {
            EXPECT_NE(outcome.status, kTimedOut);
            EXPECT_GE(outcome.whole, stallLimit * kSpanInLimits);
            EXPECT_LT(outcome.sinceLastTaken, stallLimit);
        }
        IOS_JobClose(job, 1, nullptr);
    }
}

// The daemon takes the connection and the first command, and never answers: each open waits the
// open's five seconds for its answer, and asks the printer's status after the one before the open
// (online), as for a refusal. Until the stall limit the open is put off with the sub-code of what
// the printer tells: its own detail when it has gone offline meanwhile (the paper ran out, say),
// a refusal while it is online, nothing when its status does not come either. The opens put off
// go on with the first one's connection, which the open that fails ends.
TEST_F(JobStall, AnOpenThePrinterNeverAnswersIsPutOffUntilTheStallLimitThenFails) {
    constexpr double kStallLimit = 12.0;  // seconds: more than two opens, less than three
    constexpr std::int32_t kPaperOut = 0x2000123;
    const ScopedStallLimit limit(kStallLimit);
    testsupport::TestPrinterOptions options;
    options.answerLpr = false;
    testsupport::TestPrinter printer(options);
    ASSERT_TRUE(printer.start()) << printer.error();
    Address address("WQS_LPR", printer.address());
    const StatusAnswer online = StatusAnswer::onlineWith(0);
    const struct {
        const char* what;
        StatusAnswer answer;  // after the open's silent exchange
        std::uint32_t status;
        std::uint32_t subCode;
        std::size_t connectionsEnded;  // the opens put off go on with one connection
    } opens[] = {
        {"not answering, offline with its detail", StatusAnswer::offlineWith(kPaperOut),
         kIOS_ErrOffline, kPaperOut, 0},
        {"not answering, its status neither", StatusAnswer::failing(8), kIOS_ErrOffline,
         kIOS_SubCodeNone, 0},
        {"stopped answering", online, kTimedOut, kIOS_SubCodeNone, 1},
        {"a new job's first try, online", online, kIOS_ErrOffline, kIOS_SubCodeRefused, 1},
    };
    for (const auto& open : opens) {
        SCOPED_TRACE(open.what);
        status_.script({online, open.answer});
        void* job = nullptr;
        std::uint32_t subCode = 77;
        EXPECT_EQ(IOS_JobOpen(&job, address.get(), nullptr, &subCode), open.status);
        EXPECT_EQ(subCode, open.subCode);
        EXPECT_EQ(job, nullptr);
        if (open.connectionsEnded > 0) {
            EXPECT_TRUE(printer.waitForJobs(open.connectionsEnded, kPrinterWait));
        }
        EXPECT_EQ(printer.jobCount(), open.connectionsEnded);
    }
}

// A printer whose line printer daemon serves another client's job (another computer's) for longer
// than an open waits for its answer: the open's connection waits in the printer's system with the
// job's first command unread, and the open is put off as offline. The next open goes on with that
// connection once the daemon has finished the other job: the printer receives the job whole, and
// never a job begun on one connection and abandoned for another.
TEST_F(JobStall, AnOpenPutOffWhileTheDaemonServesAnotherGoesOnWithItsConnection) {
    testsupport::TestPrinter printer;
    ASSERT_TRUE(printer.start()) << printer.error();
    testsupport::LprDaemonHolder other(printer.address());
    ASSERT_TRUE(other.holds());
    Address address("WQS_LPR", printer.address());
    void* job = nullptr;
    std::uint32_t subCode = 0;
    EXPECT_EQ(IOS_JobOpen(&job, address.get(), nullptr, &subCode), kIOS_ErrOffline);
    other.release();
    ASSERT_TRUE(printer.waitForJobs(1, kPrinterWait));

    ASSERT_EQ(IOS_JobOpen(&job, address.get(), nullptr, &subCode), kIOS_NoErr);
    const std::string data = jobData(kBlock);
    auto length = static_cast<std::uint32_t>(data.size());
    EXPECT_EQ(IOS_JobSend(job, data.data(), &length, 0, nullptr), kIOS_NoErr);
    EXPECT_EQ(length, data.size());
    EXPECT_EQ(IOS_JobClose(job, 0, nullptr), kIOS_NoErr);
    ASSERT_TRUE(printer.waitForIdle(kPrinterWait));
    const auto jobs = printer.jobs();
    ASSERT_EQ(jobs.size(), 2u) << "a connection without the job's data reached the printer";
    EXPECT_EQ(jobs[1].data, data);
}

// A connection is kept only for opens that come: once no open has gone on with it for the stall
// limit, it ends. The daemon, which takes it as soon as it is free, would otherwise wait for the
// job's next command for good, keeping the printer from every other client.
TEST_F(JobStall, AConnectionKeptForOpensThatDoNotComeEndsAfterTheStallLimit) {
    constexpr double kStallLimit = 7.0;  // seconds: longer than the open's wait for its answer
    constexpr auto kEndingSlack = 10s;
    const ScopedStallLimit limit(kStallLimit);
    testsupport::TestPrinter printer;
    ASSERT_TRUE(printer.start()) << printer.error();
    testsupport::LprDaemonHolder other(printer.address());
    ASSERT_TRUE(other.holds());
    Address address("WQS_LPR", printer.address());
    void* job = nullptr;
    EXPECT_EQ(IOS_JobOpen(&job, address.get(), nullptr, nullptr), kIOS_ErrOffline);
    other.release();
    // The daemon takes the kept connection and waits for its next command until it ends.
    EXPECT_TRUE(printer.waitForJobs(
        2, std::chrono::duration_cast<std::chrono::milliseconds>(Seconds(kStallLimit)) +
               kEndingSlack));
}

// The role of the process whose job's close is put off: "hold-closing ADDRESS CLOSING DONE" opens
// a job with the library's own write limit on the printer at ADDRESS, which never reads the data,
// sends a block that the sockets' buffers take whole, posts CLOSING and closes again and again,
// each close waiting five seconds for the printer before it is put off, until DONE is posted or
// kHoldTime has passed; then it closes the job as cancelled. 0, or the step that failed.
constexpr char kHoldClosingRole[] = "hold-closing";
constexpr auto kHoldTime = 30s;

int holdAClosingJob(const std::string& arguments) {
    std::istringstream words(arguments);
    std::string address;
    int closing = -1;
    int done = -1;
    words >> address >> closing >> done;
    const ScriptedPrinterStatus status;  // online
    const Address printer("WQS_LPR", address);
    void* job = nullptr;
    if (IOS_JobOpen(&job, printer.get(), nullptr, nullptr) != kIOS_NoErr) {
        return 10;
    }
    const std::string block = jobData(kBlock);
    auto length = static_cast<std::uint32_t>(block.size());
    if (IOS_JobSend(job, block.data(), &length, 0, nullptr) != kIOS_NoErr ||
        length != block.size()) {
        return 11;
    }
    Signal::post(closing);
    const auto start = Clock::now();
    while (!Signal::wait(done, 0ms) && Clock::now() - start < kHoldTime) {
        if (const std::uint32_t closed = IOS_JobClose(job, 0, nullptr); closed != kIOS_ErrBusy) {
            return 12;
        }
    }
    return IOS_JobClose(job, 1, nullptr) == kIOS_NoErr ? 0 : 13;
}

int playRole(const std::string& role) {
    const RoleWords words = splitRole(role);
    return words.name == kHoldClosingRole ? holdAClosingJob(words.arguments) : kUnknownRole;
}

[[maybe_unused]] const bool kRolesPlayed = playRolesWith(&playRole);

// The other process's close waits for the printer again and again; the registry and the printer's
// record are locked only where it changes them, so an open here goes through at once.
TEST_F(JobStall, AnotherProcessOpensThePrinterWhileAJobsCloseIsPutOff) {
    testsupport::TestPrinterOptions options;
    options.receiveBuffer = kReceiveBuffer;
    options.readJobData = false;
    testsupport::TestPrinter printer(options);
    ASSERT_TRUE(printer.start()) << printer.error();
    Signal closing;
    Signal done;
    const pid_t holder =
        launch(std::string(kHoldClosingRole) + " " + printer.address() + " " +
               std::to_string(closing.writeEnd()) + " " + std::to_string(done.readEnd()));
    ASSERT_GT(holder, 0);
    ASSERT_TRUE(closing.wait(30s));
    std::this_thread::sleep_for(1s);  // the close waits for the printer now

    const Address address("WQS_LPR", printer.address());
    constexpr auto kOpenTime = 2s;
    const auto start = Clock::now();
    void* admin = nullptr;
    EXPECT_EQ(IOS_AdminOpen(&admin, address.get()), kIOS_NoErr);
    EXPECT_LT(Clock::now() - start, kOpenTime);
    if (admin != nullptr) {
        EXPECT_EQ(IOS_AdminClose(admin), kIOS_NoErr);
    }
    done.post();
    EXPECT_EQ(exitStatus(holder, 60s), 0);
}

}  // namespace
