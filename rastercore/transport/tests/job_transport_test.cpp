// The job transport against scripted device-library and spooling answers: the waits for an
// offline or busy printer with their status messages, cancel, failures, and the bounds on sends
// and closes that make no progress.
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <deque>
#include <functional>
#include <span>
#include <string>
#include <thread>
#include <vector>

#include "IOSProxyKit/ios_agency.h"
#include "job/main_process.h"
#include "rastercore/result_codes.h"
#include "record/job_context.h"
#include "scripted_transport.h"
#include "transport/device_call.h"
#include "transport/job_transport.h"
#include "util/memory.h"

namespace {

using namespace transporttest;
using Statuses = std::vector<int>;

struct OpenCase {
    const char* what;
    std::deque<Answer> answers;
    Statuses statuses;
    int pauses;
};

TEST(JobTransportOpen, WaitsWhileOfflineOrBusyShowingTheStatusOfTheDetail) {
    const OpenCase cases[] = {
        {"offline three times", {offline(0), offline(0), offline(0), {}}, {3, 3, 3, 2}, 3},
        {"offline without detail", {offline(1001), {}}, {3, 2}, 1},
        {"used by another user", {offline(1011), {}}, {4, 2}, 1},
        {"printer error", {offline(0x2000001), {}}, {5, 2}, 1},
        {"busy shows nothing", {busy(), busy(), {}}, {2}, 2},
        {"open at once", {{}}, {2}, 0},
    };
    for (const OpenCase& c : cases) {
        SCOPED_TRACE(c.what);
        ScriptedTransport transport;
        transport.openAnswers = c.answers;
        RecordingProgress progress;
        QDXA_Info info = transportRecord(progress);
        EXPECT_EQ(PLG_IOS_JobOpen(&info), 0);
        EXPECT_NE(info.jobHandle, nullptr);
        EXPECT_EQ(progress.statuses, c.statuses);
        EXPECT_EQ(transport.pauses, c.pauses);  // never a busy loop
        EXPECT_EQ(progress.jobOpenPolls, static_cast<int>(c.answers.size()) - 1);
    }
}

// A printer that did not answer for the library's stall limit, a job the printer refused, and a
// device library that could not set itself up for want of room on its work directory's disk (it
// names the folder) are told so; any other hard failure, a lost connection or a set-up that failed
// for another reason among them, is an open failure.
TEST(JobTransportOpen, HardFailureIsAnOpenFailureUnlessTheUserCancelled) {
    const std::string full = "/var/tmp/Orvane-1000/TARN/IJDovoLib";
    const struct {
        std::uint32_t status;
        std::string folderWithoutRoom;
        std::int32_t result;
    } failures[] = {{22998, "", -1200},   {4150, "", -1200},    {4156, "", 14030},
                    {16002, "", 14050},   {10554, "", -1200},   {22003, "", -1200},
                    {10554, full, -1220}, {22003, full, -1220}, {4150, full, -1200}};
    for (const auto& failure : failures) {
        for (const bool cancel : {false, true}) {
            SCOPED_TRACE(failure.status);
            SCOPED_TRACE(failure.folderWithoutRoom);
            ScriptedTransport transport;
            transport.folderWithoutRoom = failure.folderWithoutRoom;
            transport.openAnswers = {{failure.status, 0}};
            RecordingProgress progress;
            progress.cancelAtPoll = cancel ? 1 : 0;
            QDXA_Info info = transportRecord(progress);
            EXPECT_EQ(PLG_IOS_JobOpen(&info), cancel ? 1100 : failure.result);
            EXPECT_EQ(info.jobHandle, nullptr);
            EXPECT_EQ(transport.count("open"), 1);
            EXPECT_TRUE(progress.statuses.empty());
        }
    }
}

// A printer that stays offline keeps the job waiting until the user cancels; the job driver then
// sends nothing and closes nothing.
TEST(JobTransportOpen, OfflineUntilCancelledSendsNoData) {
    ScriptedTransport transport;
    transport.openAnswers = {offline(0)};
    RecordingProgress progress;
    progress.cancelAtPoll = 5;  // the first poll is the driver's own, before the open
    QDXA_Info* info = nullptr;
    ASSERT_EQ(Get_MemoryClear(1, sizeof(QDXA_Info), kUnusedKind, &info), 0);
    *info = transportRecord(progress);
    CommonInfoTable host{};
    host.hostType = 1;
    CoreCommonInfoTbl table{};
    table.commonInfo = &host;

    JobSteps steps = jobSteps().production();
    steps.initialize = [info](void*, CoreCommonInfoTbl**, PLGContext* context) {
        context->qdxaInfo = info;
        return 0;
    };
    steps.terminate = [](PLGContext* context) {
        Dispose_MemoryClear(&context->qdxaInfo, kUnusedKind);
        Dispose_MemoryClear(&context, kUnusedKind);
        return 0;
    };
    const seam::ScopedOverride override(jobSteps(), steps);
    EXPECT_EQ(PLG_CCC_Main_Process(nullptr, &table, &progress), rastercore::kPlgCancelled);
    EXPECT_EQ(transport.count("open"), 4);
    EXPECT_EQ(transport.count("send"), 0);
    EXPECT_EQ(transport.count("close"), 0);
    EXPECT_EQ(progress.statuses, (Statuses{3, 3, 3, 3}));
}

// A spool disk without room, a spool folder that is not the user's own, and a file of the spool
// folder that cannot be written, are told apart from any other failure to open: none of them is
// the printer's.
TEST(JobTransportOpen, SpooledOpenShowsSpoolingAndStartsTheMonitorOnlyOnSuccess) {
    const struct {
        std::uint32_t status;
        std::int32_t result;
    } cases[] = {{0, 0},
                 {36, -1200},
                 {static_cast<std::uint32_t>(kIOSAgencyErrDiskFull), -1210},
                 {static_cast<std::uint32_t>(kIOSAgencyErrSpoolFolderRefused), -1240},
                 {static_cast<std::uint32_t>(kIOSAgencyErrIO), -1241}};
    for (const auto& c : cases) {
        const bool fails = c.status != 0;
        ScriptedTransport transport;
        transport.openAnswers = {{c.status, 0}};
        RecordingProgress progress;
        QDXA_Info info = transportRecord(progress, true);
        std::strcpy(info.spoolDocumentName, "photo.tif");
        std::strcpy(info.spoolComment, "caption");
        info.spoolCopies = 3;
        PLGContext context{};
        context.modelTable.HDD = 1;
        info.context = &context;
        EXPECT_EQ(PLG_IOS_JobOpen(&info), c.result);
        EXPECT_EQ(progress.statuses, Statuses{6});
        const std::vector<std::string> expected =
            fails ? std::vector<std::string>{"agencyOpen photo.tif/3/caption/1"}
                  : std::vector<std::string>{"agencyOpen photo.tif/3/caption/1", "monitorPrinter",
                                             "launch"};
        EXPECT_EQ(transport.log, expected);
    }
}

TEST(JobTransportSend, ShowsPrintingAgainAfterAWait) {
    ScriptedTransport transport;
    transport.sendAnswers = {busy(), busy(), {}};
    RecordingProgress progress;
    QDXA_Info info = transportRecord(progress);
    info.jobHandle = &info;
    std::uint32_t length = 5;
    EXPECT_EQ(
        PLG_IOS_JobSend(&info, reinterpret_cast<const std::uint8_t*>("bytes"), &length, false), 0);
    EXPECT_EQ(length, 0u);
    EXPECT_EQ(progress.statuses, Statuses{2});
    EXPECT_EQ(transport.count("send"), 3);
}

TEST(JobTransportSend, PartialTakesArriveWholeAndInOrder) {
    ScriptedTransport transport;
    transport.sendAnswers = {{0, 0, 3}, {0, 0, 0}, {0, 0, 4}, {}};
    RecordingProgress progress;
    QDXA_Info info = transportRecord(progress);
    info.jobHandle = &info;
    const std::string data = "0123456789AB";
    std::uint32_t length = static_cast<std::uint32_t>(data.size());
    EXPECT_EQ(
        PLG_IOS_JobSend(&info, reinterpret_cast<const std::uint8_t*>(data.data()), &length, true),
        0);
    EXPECT_EQ(transport.sent, data);
    EXPECT_EQ(length, 0u);
    EXPECT_TRUE(progress.statuses.empty());
}

struct SendFailure {
    const char* what;
    bool spooled;
    std::deque<Answer> answers;
    std::int32_t result;
    int sends;
};

/// `count` sends that take nothing, then `last`.
std::deque<Answer> nothingTakenThen(int count, Answer last) {
    std::deque<Answer> answers(static_cast<std::size_t>(count), Answer{0, 0, 0});
    answers.push_back(last);
    return answers;
}

// Whether a printer that takes nothing has stopped answering is the device library's to say (its
// job stall limit): the core sends on, however many sends in a row take nothing.
constexpr int kSendsThatTakeNothing = 400;

TEST(JobTransportSend, FailuresAndSendsThatMakeNoProgress) {
    const SendFailure cases[] = {
        {"direct hard failure", false, {{0, 0, 3}, {10550, 0, 0}}, 14000, 2},
        {"direct, connection lost", false, {{0, 0, 3}, {4150, 0, 0}}, 14040, 2},
        {"direct, the printer refused the job", false, {{0, 0, 3}, {16002, 0, 0}}, 14050, 2},
        {"direct, printer took nothing within the limit", false, {{4156, 0, 0}}, 14030, 1},
        {"spooled failure", true, {{36, 0, 0}}, -1200, 1},
        {"spooled, no room on the spool disk",
         true,
         {{0, 0, 2}, {static_cast<std::uint32_t>(kIOSAgencyErrDiskFull), 0, 0}},
         -1210,
         2},
        {"direct, nothing taken until the library's stall limit", false,
         nothingTakenThen(kSendsThatTakeNothing, {4156, 0, 0}), 14030, kSendsThatTakeNothing + 1},
        {"direct, nothing taken, then all", false, nothingTakenThen(kSendsThatTakeNothing, {}), 0,
         kSendsThatTakeNothing + 1},
        {"spooled, nothing taken", true, {{0, 0, 0}}, -1200, kSpoolSendTriesWithoutProgress},
    };
    for (const SendFailure& c : cases) {
        SCOPED_TRACE(c.what);
        ScriptedTransport transport;
        transport.sendAnswers = c.answers;
        RecordingProgress progress;
        QDXA_Info info = transportRecord(progress, c.spooled);
        info.jobHandle = &info;
        std::uint32_t length = 6;
        EXPECT_EQ(
            PLG_IOS_JobSend(&info, reinterpret_cast<const std::uint8_t*>("packet"), &length, false),
            c.result);
        EXPECT_EQ(length, 6u - transport.sent.size());
        EXPECT_EQ(static_cast<int>(transport.log.size()), c.sends);
    }
}

TEST(JobTransportSend, CancelWhileOfflineLeavesTheRestUnsent) {
    ScriptedTransport transport;
    transport.sendAnswers = {{0, 0, 2}, offline(0)};
    RecordingProgress progress;
    progress.cancelAtPoll = 3;  // after the first pass's poll, the offline pass's poll
    QDXA_Info info = transportRecord(progress);
    info.jobHandle = &info;
    std::uint32_t length = 6;
    EXPECT_EQ(
        PLG_IOS_JobSend(&info, reinterpret_cast<const std::uint8_t*>("packet"), &length, false),
        1100);
    EXPECT_EQ(transport.sent, "pa");
    EXPECT_EQ(length, 4u);
    EXPECT_EQ(progress.statuses, Statuses{3});
}

TEST(JobTransportSend, EmptySendCallsNothing) {
    ScriptedTransport transport;
    RecordingProgress progress;
    for (const bool spooled : {false, true}) {
        QDXA_Info info = transportRecord(progress, spooled);
        info.jobHandle = &info;
        std::uint32_t length = 0;
        EXPECT_EQ(PLG_IOS_JobSend(&info, nullptr, &length, false), 0);
    }
    EXPECT_TRUE(transport.log.empty());
}

struct PacketCase {
    const char* what;
    std::deque<Answer> answers;
    std::int32_t result;
    std::string sent;
    int sends;
    int polls;  // the job's thread's cancel polls: one after each hand-off to the call thread
};

// A packet's header and payload go to the device library in one hand-off to the call thread
// while the printer takes them whole; what it leaves goes in the next.
TEST(JobTransportPacket, HeaderAndPayloadGoOutTogetherWhileThePrinterTakesThemWhole) {
    const std::string header = "HEAD";
    const std::string payload = "payload";
    const PacketCase cases[] = {
        {"taken whole", {{}}, 0, "HEADpayload", 2, 1},
        {"the header taken in part", {{0, 0, 2}, {}}, 0, "HEADpayload", 3, 2},
        {"the payload taken in part", {{}, {0, 0, 3}, {}}, 0, "HEADpayload", 3, 2},
        {"the header's send fails", {{4150, 0, 0}}, 14040, "", 1, 2},
    };
    const auto bytes = [](const std::string& text) {
        return std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
    };
    for (const PacketCase& c : cases) {
        SCOPED_TRACE(c.what);
        ScriptedTransport transport;
        transport.sendAnswers = c.answers;
        RecordingProgress progress;
        QDXA_Info info = transportRecord(progress);
        info.jobHandle = &info;
        std::uint32_t untaken = 99;
        EXPECT_EQ(sendJobPacket(&info, bytes(header), bytes(payload), false, &untaken), c.result);
        EXPECT_EQ(transport.sent, c.sent);
        EXPECT_EQ(untaken, header.size() + payload.size() - c.sent.size());
        EXPECT_EQ(transport.count("send"), c.sends);
        EXPECT_EQ(progress.polls, c.polls);
    }
}

// A send that follows one the printer took whole finds room at once and runs on the job's own
// thread; the job's first send, and every send after one the printer did not take whole, may be
// kept waiting and runs on the call thread, while the job's thread polls the cancel.
TEST(JobTransportSend, OnlySendsThatMayWaitRunOnTheCallThread) {
    ScriptedTransport transport;
    transport.sendAnswers = {{0, 0, 2}, {}, {}, {0, 0, 0}, {}, {}};
    std::vector<std::thread::id> threads;
    TransportCalls calls = transportCalls().current();
    calls.jobSend = [&threads, send = calls.jobSend](void* job, const void* data,
                                                     std::uint32_t* length, std::uint8_t last,
                                                     std::uint32_t* detail) {
        threads.push_back(std::this_thread::get_id());
        return send(job, data, length, last, detail);
    };
    const seam::ScopedOverride recording(transportCalls(), calls);
    RecordingProgress progress;
    QDXA_Info info = transportRecord(progress);
    info.jobHandle = &info;
    for (int packet = 0; packet < 4; ++packet) {
        std::uint32_t length = 6;
        ASSERT_EQ(
            PLG_IOS_JobSend(&info, reinterpret_cast<const std::uint8_t*>("packet"), &length, false),
            0);
    }
    const std::thread::id job = std::this_thread::get_id();
    // Taken in part, then the rest; whole; nothing, then all; whole.
    const std::vector<bool> onTheJobsThread = {false, false, true, true, false, true};
    ASSERT_EQ(threads.size(), onTheJobsThread.size());
    for (std::size_t send = 0; send < threads.size(); ++send) {
        EXPECT_EQ(threads[send] == job, onTheJobsThread[send]) << "send " << send;
    }
}

TEST(JobTransportClose, WaitsWhileOfflineAndNeverClosesAReleasedJobTwice) {
    struct CloseCase {
        const char* what;
        std::deque<Answer> answers;
        bool cancelled;
        std::vector<std::string> log;
        Statuses statuses;
        std::int32_t result;
    };
    const CloseCase cases[] = {
        {"offline, then closed", {offline(0), {}}, false, {"close", "close"}, {3, 2}, 0},
        // The job did not reach the printer whole.
        {"refused with a detail", {{16001, 5}}, false, {"close"}, {}, 14000},
        {"connection reset", {{4150, 0}}, false, {"close"}, {}, 14040},
        {"the printer refused the job", {{16002, 0}}, false, {"close"}, {}, 14050},
        {"nothing taken for the stall limit",
         {offline(0), {4156, 0}},
         false,
         {"close", "close"},
         {3},
         14030},
        {"cancelled, refused", {{22998, 0}}, true, {"close(cancelled)"}, {}, 0},
    };
    for (const CloseCase& c : cases) {
        SCOPED_TRACE(c.what);
        ScriptedTransport transport;
        transport.closeAnswers = c.answers;
        RecordingProgress progress;
        QDXA_Info info = transportRecord(progress);
        info.jobHandle = &info;
        EXPECT_EQ(PLG_IOS_JobClose(&info, c.cancelled), c.result);
        EXPECT_EQ(transport.log, c.log);
        EXPECT_EQ(progress.statuses, c.statuses);
        EXPECT_EQ(info.jobHandle, nullptr);
    }
}

// A cancel while the printer puts the close off cancels the job in the device library and closes
// it as cancelled.
TEST(JobTransportClose, CancelEndsTheWaitAndSpooledJobsCloseInTheFramework) {
    ScriptedTransport transport;
    transport.closeAnswers = {busy(), busy(), {}};
    RecordingProgress progress;
    progress.cancelAtPoll = 2;
    QDXA_Info direct = transportRecord(progress);
    direct.jobHandle = &direct;
    EXPECT_EQ(PLG_IOS_JobClose(&direct, false), 1100);
    EXPECT_EQ(transport.log,
              (std::vector<std::string>{"close", "close", "cancel", "close(cancelled)"}));
    EXPECT_EQ(direct.jobHandle, nullptr);

    QDXA_Info spooled = transportRecord(progress, true);
    spooled.jobHandle = &spooled;
    PLG_IOS_JobClose(&spooled, true);
    EXPECT_EQ(transport.log.back(), "agencyClose(cancelled)");
    EXPECT_EQ(spooled.jobHandle, nullptr);
    PLG_IOS_JobClose(&spooled, true);  // nothing open: nothing called
    EXPECT_EQ(transport.count("agencyClose(cancelled)"), 1);
}

}  // namespace

namespace {

using namespace transporttest;

// A call that the printer keeps waiting past the notice's time shows that the print waits for
// the printer, and printing again once the printer has taken it; a quick call shows no wait.
TEST(JobTransportWait, ACallThePrinterKeepsWaitingShowsTheWaitThenPrintingAgain) {
    const Answer late{0, 0, -1, kDeviceCallWaitingNotice + std::chrono::milliseconds(300)};
    const struct {
        const char* what;
        std::function<std::int32_t(ScriptedTransport&, QDXA_Info&)> call;
        Statuses statuses;
    } cases[] = {
        {"open",
         [&](ScriptedTransport& transport, QDXA_Info& info) {
             transport.openAnswers = {late};
             return PLG_IOS_JobOpen(&info);
         },
         {1, 2}},
        {"send",
         [&](ScriptedTransport& transport, QDXA_Info& info) {
             transport.sendAnswers = {late};
             std::uint32_t length = 4;
             return PLG_IOS_JobSend(&info, reinterpret_cast<const std::uint8_t*>("data"), &length,
                                    false);
         },
         {1, 2}},
        {"close",
         [&](ScriptedTransport& transport, QDXA_Info& info) {
             transport.closeAnswers = {late};
             return PLG_IOS_JobClose(&info, false);
         },
         {1, 2}},
        {"quick send",
         [](ScriptedTransport&, QDXA_Info& info) {
             std::uint32_t length = 4;
             return PLG_IOS_JobSend(&info, reinterpret_cast<const std::uint8_t*>("data"), &length,
                                    false);
         },
         {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ScriptedTransport transport;
        RecordingProgress progress;
        QDXA_Info info = transportRecord(progress);
        if (std::string(c.what) != "open") {
            info.jobHandle = &info;
        }
        EXPECT_EQ(c.call(transport, info), 0);
        EXPECT_EQ(progress.statuses, c.statuses);
    }
}

// A call the printer keeps waiting (the status check of a printer that stopped answering takes
// seconds) ends soon after the user's cancel: the job is cancelled in the device library, which
// gives the call up, whichever call it is.
TEST(JobTransportCancel, ACallThePrinterKeepsWaitingEndsSoonAfterTheCancel) {
    constexpr auto kCancelTime = std::chrono::milliseconds(500);
    const struct {
        const char* what;
        std::function<std::int32_t(QDXA_Info&)> call;
    } cases[] = {
        {"open", [](QDXA_Info& info) { return PLG_IOS_JobOpen(&info); }},
        {"send",
         [](QDXA_Info& info) {
             std::uint32_t length = 4;
             return PLG_IOS_JobSend(&info, reinterpret_cast<const std::uint8_t*>("data"), &length,
                                    false);
         }},
        {"close", [](QDXA_Info& info) { return PLG_IOS_JobClose(&info, false); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ScriptedTransport transport;
        transport.holdJobCalls = true;
        RecordingProgress progress;
        progress.cancelAtPoll = 1;
        QDXA_Info info = transportRecord(progress);
        if (std::string(c.what) != "open") {
            info.jobHandle = &info;
        }
        const auto start = std::chrono::steady_clock::now();
        EXPECT_EQ(c.call(info), 1100);
        EXPECT_LE(std::chrono::steady_clock::now() - start, kDeviceCallFirstPoll + kCancelTime);
        EXPECT_EQ(transport.count("cancel"), 1);
        EXPECT_EQ(info.jobHandle, std::string(c.what) == "send" ? &info : nullptr);
    }
}

}  // namespace
