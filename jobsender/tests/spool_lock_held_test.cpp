// Another process of the user holding the spool folder's lock (a print making its job on a slow
// disk, a print stopped there, any program) never holds the job sender: it answers every list at
// once, takes a print's hand-off at once, answers from its first moment when it starts meanwhile,
// and takes the jobs in and sends each once, whole, as soon as the lock is free.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>

#include "IOSProxyKit/ios_agency.h"
#include "agent_process.h"
#include "counting_printer.h"
#include "sender_fixture.h"
#include "spool_folder.h"

namespace {

using namespace sendertest;
using Clock = std::chrono::steady_clock;

/// How soon the job sender answers while the lock is held, taken loosely: an answer that waited
/// for the lock would wait as long as it is held.
constexpr std::chrono::seconds kAnswerWithin{1};
constexpr int kListsWhileHeld = 5;

/// How long a call took on the clock.
template <typename Call>
Clock::duration timed(Call&& call) {
    const Clock::time_point start = Clock::now();
    call();
    return Clock::now() - start;
}

TEST(SpoolLockHeld, TheJobSenderAnswersAndSendsOnceTheLockIsFree) {
    const SenderEnvironment environment;
    CountingPrinter printer(kSlowPace, kSmallReceiveBuffer);
    const PrinterAddress address(printer.printer().address().c_str());
    const Bytes first = stream(std::vector<std::size_t>(kPackets, kPacketPayload));
    const Bytes second = stream({100, 2000});
    spoolJob(address, first, 1, false, "first.tif", "");
    auto held = std::make_unique<spool::RootLock>(environment.spoolRoot(), kPatience);
    ASSERT_TRUE(held->locked());

    std::unique_ptr<AgentProcess> agent;
    const auto started = timed([&] { agent = std::make_unique<AgentProcess>(); });
    EXPECT_LE(started, kPatience);
    for (int i = 0; i < kListsWhileHeld; ++i) {
        std::optional<jobsender::JobListReply> list;
        EXPECT_LE(timed([&] { list = agentJobList(); }), kAnswerWithin);
        ASSERT_TRUE(list);
        ASSERT_EQ(list->jobs.size(), 1u);
        EXPECT_EQ(list->jobs[0].jobName, "first.tif");
    }

    testing::internal::CaptureStderr();
    SpooledJob late(address, "second.tif", 1, "");
    late.append(second);
    std::int32_t handedOff = -1;
    EXPECT_LE(timed([&] { handedOff = late.closeAnswer(); }), kAnswerWithin);
    const std::string told = testing::internal::GetCapturedStderr();
    EXPECT_EQ(handedOff, kIOSAgencyNoErr) << told;
    EXPECT_NE(told.find("the spool folder's lock is held by the program "), std::string::npos)
        << told;
    const auto list = agentJobList();
    ASSERT_TRUE(list);
    EXPECT_EQ(list->jobs.size(), 2u);
    EXPECT_EQ(printer.dataStarts(), 0u) << "a job was taken before its end could be recorded";

    held.reset();
    EXPECT_TRUE(waitFor(
        [&] { return printer.wholeCopies(first) == 1 && printer.wholeCopies(second) == 1; }));
    EXPECT_TRUE(waitFor([] {
        const auto now = agentJobList();
        return now && now->jobs.empty();
    }));
    EXPECT_EQ(printer.dataStarts(), 2u) << "a job was sent twice";
    EXPECT_TRUE(waitFor([&] { return spool::readJobList(environment.spoolRoot()).empty(); }));
}

}  // namespace
