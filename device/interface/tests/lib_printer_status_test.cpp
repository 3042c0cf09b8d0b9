// The offline decision before a job opens and the status sub-codes of refused jobs, on network
// printers: the test printer takes (or refuses) the jobs, the printer's status comes from a
// scripted administration layer.
#include <gtest/gtest.h>

#include "interface/lib_printer_status.h"
#include "interface/tests/interface_fixture.h"
#include "interface/tests/scripted_printer_status.h"
#include "printer/test_printer.h"
#include "transport/tests/recording_transport.h"

namespace {

using namespace interfacetest;
using namespace std::chrono_literals;

// Put into a sub-code before a call, so that a sub-code the call left alone can be told from one
// it set to 0.
constexpr std::uint32_t kUnset = 0xDEADu;

// The answers are used up in order, one per administration request, and the last one repeats;
// status and subCode are what the open must return.
struct Case {
    const char* what;
    std::vector<StatusAnswer> answers;
    std::uint32_t status;
    std::uint32_t subCode;
};

class OfflineDecision : public InterfaceTest {
  protected:
    void SetUp() override { ASSERT_TRUE(printer_.start()) << printer_.error(); }

    // Opens a job with the scripted status; closes it again when it opens.
    std::pair<std::uint32_t, std::uint32_t> openJob(void* options = nullptr) {
        // The sub-code starts as kUnset, so the expected pairs also prove that the open wrote it.
        // The job pointer must be set exactly when the status is kIOS_NoErr, and a job that opened
        // is closed here, which is why the registry must be gone on both paths.
        Address address("WQS_LPR", printer_.address());
        void* job = nullptr;
        std::uint32_t subCode = kUnset;
        const std::uint32_t status = IOS_JobOpen(&job, address.get(), options, &subCode);
        EXPECT_EQ(job != nullptr, status == kIOS_NoErr);
        if (job != nullptr) {
            EXPECT_EQ(IOS_JobClose(job, 0, nullptr), kIOS_NoErr);
        }
        // A failed open leaves no record and no registry behind.
        EXPECT_FALSE(registryExists());
        return {status, subCode};
    }

    testsupport::TestPrinter printer_;
    ScriptedPrinterStatus status_;
};

// Only a clear online flag opens the job. An answer without the flag counts as offline, and the
// details 0x2000001 and 5 both end as kIOS_SubCodeOffline: at this point the printer's own detail
// is not passed on. Core result 8 also becomes offline, but with kIOS_SubCodeNone, while 13 keeps
// an error of its own.
TEST_F(OfflineDecision, StatusDecidesWhetherTheJobOpens) {
    const Case cases[] = {
        {"online", {StatusAnswer::onlineWith(0)}, kIOS_NoErr, 0},
        {"offline", {StatusAnswer::offlineWith(0x2000001)}, kIOS_ErrOffline, kIOS_SubCodeOffline},
        {"no online flag in the answer",
         {{0, std::nullopt, 5}},
         kIOS_ErrOffline,
         kIOS_SubCodeOffline},
        {"query times out: not answering, within the stall limit",
         {StatusAnswer::failing(8)},
         kIOS_ErrOffline,
         kIOS_SubCodeNone},
        {"printer refuses the query", {StatusAnswer::failing(13)}, kIOS_ErrPrinterRefused, 0},
    };
    std::size_t jobsOpened = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        status_.script(c.answers);
        EXPECT_EQ(openJob(), std::make_pair(c.status, c.subCode));
        jobsOpened += c.status == kIOS_NoErr ? 1 : 0;
    }
    // The printer receives jobs on its own side, so the test waits for the expected number first;
    // the size check then catches a job sent by an open that should have failed.
    ASSERT_TRUE(printer_.waitForJobs(jobsOpened, 10s));
    EXPECT_EQ(printer_.jobs().size(), jobsOpened);
    // Opens count up and closes count down, so 0 shows that the sessions of failed queries were
    // closed too.
    EXPECT_EQ(status_.liveSessions, 0);
}

// With a nonzero open status the script hands out no session, so no "get" may follow. The glue
// status 4157 comes back unchanged and the sub-code is set to 0.
TEST_F(OfflineDecision, SessionThatCannotOpenFailsTheOpen) {
    status_.openStatus = 4157;
    EXPECT_EQ(openJob(), std::make_pair(std::uint32_t{4157}, 0u));
    EXPECT_EQ(status_.count("get"), 0);
}

TEST_F(OfflineDecision, IgnoreOffLineSkipsTheStatusQuery) {
    status_.script({StatusAnswer::offlineWith(std::nullopt)});
    Ticket options;
    ASSERT_EQ(IOS_TicketSetBoolean(options.get(), kIgnoreOffLineKey, 1), kIOS_NoErr);
    EXPECT_EQ(openJob(options.get()), std::make_pair(kIOS_NoErr, 0u));
    // An empty list means that not even a session was opened, which is more than the missing "get"
    // alone would show.
    EXPECT_TRUE(status_.calls.empty());

    // A key that is present but 0 must act like no key at all. The call list is still empty from
    // the first open, so the count of 1 below belongs to this open.
    ASSERT_EQ(IOS_TicketSetBoolean(options.get(), kIgnoreOffLineKey, 0), kIOS_NoErr);
    EXPECT_EQ(openJob(options.get()), std::make_pair(kIOS_ErrOffline, kIOS_SubCodeOffline));
    EXPECT_EQ(status_.count("get"), 1);
}

class RefusedJobOpen : public OfflineDecision {
  protected:
    // The printer closes the connection at the first LPR command: the job open reports 16001.
    static testsupport::TestPrinterOptions refusingEveryCommand() {
        testsupport::TestPrinterOptions options;
        options.lprCloseAfterReceiveJob = true;
        return options;
    }

    // Started in the test itself, since the inherited SetUp starts only printer_, which gets no
    // job here.
    testsupport::TestPrinter refusing_{refusingEveryCommand()};
};

// Each open asks twice: the first answer lets it pass the offline decision, the second explains
// the refusal. An online printer's detail is passed on from 10001 to 0xFFFFFF, an offline
// printer's from 0x2000000 up. So 10000, 0x1000000 and -5 when online, and 0x1FFFFFF or no detail
// when offline, give kIOS_SubCodeRefused. A failed query gives 0.
TEST_F(RefusedJobOpen, RefusalBecomesOfflineWithTheStatusSubCode) {
    ASSERT_TRUE(refusing_.start()) << refusing_.error();
    const StatusAnswer online = StatusAnswer::onlineWith(0);  // the decision before the open
    const Case cases[] = {
        {"query fails", {online, StatusAnswer::failing(8)}, kIOS_ErrOffline, 0},
        {"online, lowest detail",
         {online, StatusAnswer::onlineWith(10001)},
         kIOS_ErrOffline,
         10001},
        {"online, highest detail",
         {online, StatusAnswer::onlineWith(0xFFFFFF)},
         kIOS_ErrOffline,
         0xFFFFFF},
        {"online, detail too small",
         {online, StatusAnswer::onlineWith(10000)},
         kIOS_ErrOffline,
         kIOS_SubCodeRefused},
        {"online, detail too large",
         {online, StatusAnswer::onlineWith(0x1000000)},
         kIOS_ErrOffline,
         kIOS_SubCodeRefused},
        {"online, negative detail",
         {online, StatusAnswer::onlineWith(-5)},
         kIOS_ErrOffline,
         kIOS_SubCodeRefused},
        {"offline, printer detail",
         {online, StatusAnswer::offlineWith(0x2000000)},
         kIOS_ErrOffline,
         0x2000000},
        {"offline, small detail",
         {online, StatusAnswer::offlineWith(0x1FFFFFF)},
         kIOS_ErrOffline,
         kIOS_SubCodeRefused},
        {"offline, no detail",
         {online, StatusAnswer::offlineWith(std::nullopt)},
         kIOS_ErrOffline,
         kIOS_SubCodeRefused},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        status_.script(c.answers);
        Address address("WQS_LPR", refusing_.address());
        void* job = nullptr;
        std::uint32_t subCode = kUnset;
        EXPECT_EQ(IOS_JobOpen(&job, address.get(), nullptr, &subCode), c.status);
        EXPECT_EQ(subCode, c.subCode);
        EXPECT_EQ(job, nullptr);
        EXPECT_FALSE(registryExists());
    }
}

// Sends and closes on a recording channel, whose answers the test scripts.
class JobSubCodes : public InterfaceTest {
  protected:
    // The open asks for the printer's status itself, so a test must script an online answer before
    // calling this and script the answer under test only afterwards.
    void* openJob() {
        void* job = nullptr;
        EXPECT_EQ(IOS_JobOpen(&job, address_.get(), nullptr, nullptr), kIOS_NoErr);
        return job;
    }

    devicetest::RecordingTransport channel_{CaioTransportKind::network};
    ScriptedPrinterStatus status_;
    Address address_{"WQS_LPR", "192.0.2.7"};
};

// A send that took no bytes, whether stalled (status 0) or refused (4203), asks for the status.
// Online turns it into kIOS_NoErr with length 0 and sub-code 0. Offline passes on the detail
// 0x3000000, but the small detail 12 becomes kIOS_SubCodeOffline. A timeout, 4156, is returned as
// it is and leaves the sub-code alone.
TEST_F(JobSubCodes, SendThatTookNothingAsksForTheStatus) {
    const struct {
        const char* what;
        std::int32_t channelStatus;
        StatusAnswer answer;
        std::uint32_t status;
        std::uint32_t subCode;
    } cases[] = {
        {"stalled, online", 0, StatusAnswer::onlineWith(0x3000000), kIOS_NoErr, 0},
        {"stalled, offline with detail", 0, StatusAnswer::offlineWith(0x3000000), kIOS_ErrOffline,
         0x3000000},
        {"stalled, offline", 0, StatusAnswer::offlineWith(12), kIOS_ErrOffline,
         kIOS_SubCodeOffline},
        {"refused, online", 4203, StatusAnswer::onlineWith(0), kIOS_NoErr, 0},
        {"refused, query fails", 4203, StatusAnswer::failing(8), kIOS_ErrOffline, 0},
        {"timed out", 4156, StatusAnswer::offlineWith(0), 4156, kUnset},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        status_.script({StatusAnswer::onlineWith(0)});
        void* job = openJob();
        // Replaces the open's answer; scripted any earlier, an offline answer would already fail
        // the open.
        status_.script({c.answer});
        channel_.writeStatus = c.channelStatus;
        channel_.writeAccepted = 0;
        // Goes in as the bytes offered and comes back as the bytes taken, here from 4 to 0.
        std::uint32_t length = 4;
        std::uint32_t subCode = kUnset;
        EXPECT_EQ(IOS_JobSend(job, "data", &length, 0, &subCode), c.status);
        EXPECT_EQ(subCode, c.subCode);
        EXPECT_EQ(length, 0u);
        // The channel is shared by all the cases, so the write failure must not reach this close
        // or the next open.
        channel_.writeStatus = 0;
        EXPECT_EQ(IOS_JobClose(job, 0, nullptr), kIOS_NoErr);
    }
}

TEST_F(JobSubCodes, SendThatTookSomethingReturnsItsOwnStatus) {
    status_.script({StatusAnswer::onlineWith(0)});
    void* job = openJob();
    // The open has already queried the status, so the send is judged by whether this count grows.
    const int queriesAfterOpen = status_.count("get");
    channel_.writeStatus = caioStatusFromCode(kCaioCodeTimedOut);
    // With 3 of the 4 bytes taken, the caller needs the length and the channel's own status: the
    // send returns 4156 and length 3, without a query.
    channel_.writeAccepted = 3;
    std::uint32_t length = 4;
    std::uint32_t subCode = kUnset;
    EXPECT_EQ(IOS_JobSend(job, "data", &length, 0, &subCode), 4156u);
    EXPECT_EQ(length, 3u);
    EXPECT_EQ(subCode, kUnset);
    EXPECT_EQ(status_.count("get"), queriesAfterOpen);
    EXPECT_EQ(IOS_JobClose(job, 0, nullptr), kIOS_NoErr);
}

// A printer that refused the job's end never has the job: the close is put off as offline with
// the detail of its status, and tried again it tells the refusal, put off while the printer tells
// that it is offline, so that the person learns why, and never told printed.
TEST_F(JobSubCodes, RefusedCloseIsPutOffAndTriedAgainTellsTheRefusal) {
    const StatusAnswer paperOut = StatusAnswer::offlineWith(0x2000123);
    status_.script({StatusAnswer::onlineWith(0)});
    void* job = openJob();
    status_.script({paperOut});
    channel_.closeStatus = 4203;
    std::uint32_t subCode = kUnset;
    EXPECT_EQ(IOS_JobClose(job, 0, &subCode), kIOS_ErrOffline);
    EXPECT_EQ(subCode, 0x2000123u);
    // A close that is put off keeps the job and its registration, so the same pointer stays valid
    // for the next try.
    EXPECT_EQ(LibProcessState().openCount, 1u);
    EXPECT_EQ(channel_.liveHandles, 0);  // the channel is gone with the refused close

    subCode = kUnset;
    // The single scripted answer repeats, so the retry meets the same offline printer and is put
    // off again.
    EXPECT_EQ(IOS_JobClose(job, 0, &subCode), kIOS_ErrOffline);
    EXPECT_EQ(subCode, 0x2000123u);
    status_.script({StatusAnswer::onlineWith(0)});
    EXPECT_EQ(IOS_JobClose(job, 0, &subCode), kIOS_ErrJobRefused);
    // Three calls closed the channel only once: the retries ask for the status and never touch the
    // channel again.
    EXPECT_EQ(std::count(channel_.calls.begin(), channel_.calls.end(), "close 0"), 1);
    EXPECT_EQ(LibProcessState().openCount, 0u);
    EXPECT_FALSE(registryExists());
}

// A job's connection broke (the channel's 4150): the printer is asked why. While it tells that it
// is offline the call is put off with its detail, so that the person learns that the paper is
// out, say; otherwise, and once it is back, the job is lost (4150) and never told printed.
TEST_F(JobSubCodes, LostConnectionIsToldWithTheDetailOfAnOfflinePrinter) {
    // Being a constant expression, it can fill the unsigned subCode in the braces below without a
    // narrowing error.
    constexpr std::int32_t kPaperOut = 0x2000123;
    const StatusAnswer paperOut = StatusAnswer::offlineWith(kPaperOut);
    const StatusAnswer online = StatusAnswer::onlineWith(0);
    const struct {
        const char* what;
        StatusAnswer answer;
        std::uint32_t status;
        std::uint32_t subCode;
    } cases[] = {
        {"offline with its detail", paperOut, kIOS_ErrOffline, kPaperOut},
        {"offline", StatusAnswer::offlineWith(std::nullopt), kIOS_ErrOffline, kIOS_SubCodeOffline},
        {"online", online, kIOS_ErrConnectionReset, kUnset},
        {"query fails", StatusAnswer::failing(8), kIOS_ErrConnectionReset, kUnset},
    };
    const std::int32_t lost = caioStatusFromCode(kCaioCodeReset);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        status_.script({online});
        void* job = openJob();
        status_.script({c.answer});
        channel_.writeStatus = lost;
        channel_.writeAccepted = 0;
        std::uint32_t length = 4;
        std::uint32_t subCode = kUnset;
        EXPECT_EQ(IOS_JobSend(job, "data", &length, 0, &subCode), c.status) << "send";
        EXPECT_EQ(subCode, c.subCode) << "send";
        // Closing with 1 ends the job without an error and is not put off, even while the printer
        // still answers offline.
        EXPECT_EQ(IOS_JobClose(job, 1, nullptr), kIOS_NoErr);

        status_.script({online});
        channel_.writeStatus = kCaioNoErr;
        channel_.closeStatus = lost;
        job = openJob();
        // One answer for each close: the first try, a retry that is still put off, and a last
        // retry that finds the printer online. When the first answer is not offline, the first
        // close already ends the job with 4150 and the others go unused.
        status_.script({c.answer, c.answer, online});
        subCode = kUnset;
        EXPECT_EQ(IOS_JobClose(job, 0, &subCode), c.status) << "close";
        EXPECT_EQ(subCode, c.subCode) << "close";
        if (c.status == kIOS_ErrOffline) {
            // The channel is gone, and the retries find the job lost, not printed.
            EXPECT_EQ(IOS_JobClose(job, 0, &subCode), kIOS_ErrOffline);
            EXPECT_EQ(IOS_JobClose(job, 0, &subCode), kIOS_ErrConnectionReset);
        }
        EXPECT_EQ(LibProcessState().openCount, 0u);
        // The next case starts with a send and needs a channel that closes normally.
        channel_.closeStatus = kCaioNoErr;
    }
}

// A refused close is put off as offline whatever the query says; only the sub-code differs. An
// online printer's detail is dropped, so 0x2000123 gives 0, and the small offline detail 7 gives
// kIOS_SubCodeOffline.
TEST_F(JobSubCodes, CloseSubCodeTable) {
    const struct {
        const char* what;
        StatusAnswer answer;
        std::uint32_t subCode;
    } cases[] = {
        {"query fails", StatusAnswer::failing(8), 0},
        {"online", StatusAnswer::onlineWith(0x2000123), 0},
        {"offline", StatusAnswer::offlineWith(7), kIOS_SubCodeOffline},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        status_.script({StatusAnswer::onlineWith(0)});
        channel_.closeStatus = 4203;
        void* job = openJob();
        status_.script({c.answer});
        std::uint32_t subCode = kUnset;
        EXPECT_EQ(IOS_JobClose(job, 0, &subCode), kIOS_ErrOffline);
        EXPECT_EQ(subCode, c.subCode);
        // An online answer lets the put-off job end with its refusal, which releases it before the
        // next case opens another.
        status_.script({StatusAnswer::onlineWith(0)});
        EXPECT_EQ(IOS_JobClose(job, 0, nullptr), kIOS_ErrJobRefused);
    }
}

}  // namespace
