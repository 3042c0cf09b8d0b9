// The job sender answers while it sends, whatever the printer does: a printer that takes its data
// a little at a time, one that stopped (SIGSTOP) in the middle of the job, and one that never reads
// the job's data, each the test printer's program as a person runs it. Every list is the job
// sender's own, showing the job being sent with its progress; a second print is handed off and told
// that it is queued behind the job being sent, to its printer; and the delete of the job being sent
// stops it within a second, a second delete removing it. The time that the threads doing the work
// stood ready to run while the processors were busy with other tests does not count against the
// bounds (support/processor_wait.h): it is the machine's load, not a wait of the job sender.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "agent_process.h"
#include "app/application.h"
#include "ctl_run.h"
#include "job/local_job.h"
#include "printer/printer_process.h"
#include "sender_fixture.h"
#include "support/processor_wait.h"

namespace {

using namespace sendertest;
using Clock = std::chrono::steady_clock;

/// A job far larger than the sockets' buffers hold, so that it is still being sent when the test
/// is done with it, whatever the printer does.
constexpr std::size_t kLargePackets = 128;
/// Lists asked during the send, this far apart.
constexpr int kLists = 3;
constexpr std::chrono::milliseconds kBetweenLists{500};
/// How long a print may take to be handed off during another job's send.
constexpr std::chrono::milliseconds kHandOffWithin{1500};
/// How long the delete of the job being sent may take to stop it.
constexpr std::chrono::milliseconds kStopWithin{1000};

struct PrinterCase {
    const char* what;
    std::vector<std::string> arguments;
};

/// The name the job sender gives the thread of its device calls.
constexpr const char* kDeviceCallThread = "device calls";

/// The line of job `id` in the output of jobsender-ctl list; empty when there is none.
std::string listedLine(const std::string& output, std::uint32_t id) {
    std::istringstream lines(output);
    const std::string start = std::to_string(id) + "\t";
    for (std::string line; std::getline(lines, line);) {
        if (line.starts_with(start)) {
            return line;
        }
    }
    return {};
}

/// The threads of the running job sender that do its work: its loop, and its device calls.
std::vector<long> agentThreads(pid_t agent) {
    std::vector<long> threads = testsupport::threadsNamed(std::to_string(agent), kDeviceCallThread);
    threads.push_back(agent);
    return threads;
}

long long milliseconds(Clock::duration time) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(time).count();
}

TEST(AnswersWhileSending, EveryEventIsAnsweredWhateverThePrinterDoes) {
    const PrinterCase cases[] = {
        {"a printer that takes its data slowly", {"--trickle", "16384", "--trickle-pause", "300"}},
        {"a printer stopped in the middle of the job", {"--stop-at-data"}},
        {"a printer that never reads the job's data", {"--never-read"}},
    };
    const Bytes data = stream(std::vector<std::size_t>(kLargePackets, kLargestPayload));
    for (const PrinterCase& c : cases) {
        SCOPED_TRACE(c.what);
        const SenderEnvironment environment;
        testsupport::PrinterProcess printerProgram(c.arguments);
        ASSERT_FALSE(printerProgram.address().empty()) << "the test printer did not start";
        PrinterAddress printer(printerProgram.address().c_str());
        const std::uint32_t sent = spoolJob(printer, data, 1, false, "large.tif", "");
        AgentProcess agent;
        ASSERT_TRUE(printerProgram.waitForJobData(kPatience));

        // Each list is the job sender's own, the job being sent first with its progress.
        for (int list = 0; list < kLists; ++list) {
            SCOPED_TRACE("list " + std::to_string(list + 1));
            std::string output;
            EXPECT_EQ(control("list", &output), 0);
            EXPECT_EQ(output.find("listed from the spool folder"), std::string::npos) << output;
            const std::string line = listedLine(output, sent);
            EXPECT_TRUE(line.find("\tsending\t") != std::string::npos ||
                        line.find("\tprinter status\t") != std::string::npos)
                << output;
            EXPECT_NE(line.find("%\t1\tlarge.tif\t" + printerProgram.address()), std::string::npos)
                << output;
            std::this_thread::sleep_for(kBetweenLists);
        }

        // A second print is handed off at once, told that it is queued behind the job being sent.
        testsupport::ProcessorWaitRecorder handOffThreads(std::vector<testsupport::WatchedThreads>{
            {"self", {::gettid()}}, {std::to_string(agent.pid()), {agent.pid()}}});
        SpooledJob second(printer, "second.tif");
        second.append(stream({10}));
        testing::internal::CaptureStderr();
        const Clock::time_point closing = Clock::now();
        second.close();
        const Clock::time_point closed = Clock::now();
        const std::string told = testing::internal::GetCapturedStderr();
        EXPECT_NE(told.find("queued behind job " + std::to_string(sent) +
                            " \"large.tif\", which it is sending to " + printerProgram.address()),
                  std::string::npos)
            << told;
        const auto handOff = closed - closing - handOffThreads.heldBack(closing, closed);
        EXPECT_LE(handOff, kHandOffWithin) << milliseconds(closed - closing) << " ms on the clock";
        auto list = agentJobList();
        ASSERT_TRUE(list);
        ASSERT_EQ(list->jobs.size(), 2u);
        EXPECT_EQ(list->jobs[1].jobID, second.id());
        EXPECT_EQ(list->jobs[1].state, jobsender::kStateWaiting);

        // The delete of the job being sent stops it within a second, the printer reading or not.
        std::vector<testsupport::WatchedThreads> stopThreads = {
            {"self", {::gettid()}}, {std::to_string(agent.pid()), agentThreads(agent.pid())}};
        ASSERT_EQ(stopThreads[1].threads.size(), 2u) << "no thread of the device calls";
        // The tool's own run is counted less what other work took from it, then the job sender's
        // stop once the tool has its answer, less what other work took from the job sender's and
        // the test's threads: the two stretches follow each other, so no wait is counted twice.
        testsupport::ProcessorWaitRecorder stopping(stopThreads);
        std::string output;
        ToolTime tool;
        EXPECT_EQ(control("delete " + std::to_string(sent), &output, &tool), 0);
        const Clock::time_point answered = Clock::now();
        EXPECT_NE(output.find("is being sent: the queue was stopped to delete it"),
                  std::string::npos)
            << output;
        ASSERT_TRUE(waitFor([&] {
            list = agentJobList();
            return list && !list->jobs.empty() && list->jobs[0].state == jobsender::kStateWaiting;
        }));
        const Clock::time_point stopped = Clock::now();
        EXPECT_LE(tool.clockLessLost() + stopped - answered - stopping.heldBack(answered, stopped),
                  kStopWithin)
            << milliseconds(tool.clock) << " ms for the tool and "
            << milliseconds(stopped - answered) << " ms after it, on the clock";
        EXPECT_EQ(control("delete " + std::to_string(sent), &output), 0);
        EXPECT_EQ(output, "deleted job " + std::to_string(sent) + " \"large.tif\"\n");
        list = agentJobList();
        ASSERT_TRUE(list);
        ASSERT_EQ(list->jobs.size(), 1u);
        EXPECT_EQ(list->jobs[0].jobID, second.id());
        EXPECT_EQ(agent.terminate(), jobsender::kExitDone);
    }
}

}  // namespace
