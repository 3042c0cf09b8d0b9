// A job sender killed at any moment of a job's life: each moment is placed on one system call that
// changes the spool folder (a file replaced, a folder renamed, a file removed), the program killed
// as it makes that call, before the call takes effect, at each of its calls in turn until one run
// does all its work unkilled. The next job sender finds the job in exactly one state, without
// guessing: a job sent whole is never sent again, a job that the printer may have printed some of
// stops the queue saying how far it had come (and a restart sends all its copies again), a job
// deleted never comes back and its print is told so.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <regex>
#include <string>
#include <vector>

#include "IOSProxyKit/ios_agency.h"
#include "agent_killed_at_call.h"
#include "agent_process.h"
#include "counting_printer.h"
#include "ctl_run.h"
#include "job/local_job.h"
#include "sender_fixture.h"
#include "support/missing_environment.h"

namespace {

using namespace sendertest;

/// The calls that change the spool folder: a file replaced (written beside, then renamed over), a
/// folder renamed out of the names of jobs, a file or folder removed.
const char* const kSpoolChanges[] = {"rename", "renameat2", "unlinkat"};
/// Calls of one kind tried at most: far more than a job's life makes.
constexpr int kMostCalls = 64;

/// How far a stop reason says the job had come: the copies it says went whole, and whether it
/// says the copy after them may have been printed as well.
struct Told {
    std::size_t whole = 0;
    bool nextMayBeWhole = false;
};

Told toldOf(const std::string& reason, std::size_t copies) {
    std::smatch match;
    if (std::regex_search(reason, match, std::regex("before copy ([0-9]+) of"))) {
        return {std::stoul(match[1]) - 1, false};
    }
    if (std::regex_search(reason, match, std::regex("in copy ([0-9]+) of"))) {
        return {std::stoul(match[1]) - 1, true};
    }
    EXPECT_EQ(copies, 1u) << reason;
    return {0, true};
}

class CrashMoment : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string why;
        if (!AgentKilledAtCall::available(why)) {
            SKIP_OR_FAIL_IN_CI() << why;
        }
    }
};

// A job of one copy and one of three, the job sender killed at each of its spool changes from its
// start to the job's end. What the printer holds whole before the next job sender starts is at most
// the copies asked for; the next job sender then sends the job, or stops the queue for it saying
// exactly how many copies went whole; the person's restart sends all of them again. In the end
// the job is gone from the queue and from the spool folder.
TEST_F(CrashMoment, AJobIsSentOnceOrItsQueueStopsSayingHowFarItCame) {
    const Bytes data = stream({3000, 40});
    for (const std::uint16_t copies : {1, 3}) {
        for (const char* call : kSpoolChanges) {
            for (int when = 1; when <= kMostCalls; ++when) {
                SCOPED_TRACE(std::to_string(copies) + " copies, killed at " + call + " " +
                             std::to_string(when));
                const SenderEnvironment environment;
                CountingPrinter printer;
                const PrinterAddress address(printer.printer().address().c_str());
                const std::uint32_t id = spoolJob(address, data, copies, false, "moment.tif", "");
                const auto told = environment.folder() / "told";
                AgentKilledAtCall agent(call, when, told);
                const bool killedWhileSending = agent.killedBefore([] {
                    const auto list = agentJobList();
                    return list && list->jobs.empty();
                });
                if (!agent.end()) {
                    EXPECT_EQ(printer.wholeCopies(data), copies);
                    break;
                }
                if (!killedWhileSending) {
                    continue;  // killed as it ended, its work done
                }
                // What the killed job sender had handed to the system still goes out.
                ASSERT_TRUE(
                    waitFor([&] { return printer.printer().jobCount() >= printer.dataStarts(); }));
                const std::size_t sentBefore = printer.wholeCopies(data);
                ASSERT_LE(sentBefore, copies);

                AgentProcess next(told);
                const auto list = agentJobList();
                ASSERT_TRUE(list);
                std::size_t expected = copies;
                if (list->stopped) {
                    ASSERT_NE(list->stopReason.find("job " + std::to_string(id) + " "),
                              std::string::npos)
                        << list->stopReason;
                    const Told said = toldOf(list->stopReason, copies);
                    EXPECT_TRUE(sentBefore == said.whole ||
                                (said.nextMayBeWhole && sentBefore == said.whole + 1))
                        << sentBefore << " whole before: " << list->stopReason;
                    EXPECT_EQ(control("restart"), 0);
                    expected = sentBefore + copies;
                }
                EXPECT_TRUE(waitFor([] {
                    const auto now = agentJobList();
                    return now && now->jobs.empty();
                }));
                EXPECT_TRUE(waitFor([&] { return printer.wholeCopies(data) >= expected; }));
                EXPECT_EQ(printer.wholeCopies(data), expected) << "sent twice, or lost";
                EXPECT_TRUE(spool::readJobList(environment.spoolRoot()).empty());
                EXPECT_FALSE(
                    std::filesystem::exists(spool::jobFolder(environment.spoolRoot(), id)));
            }
        }
    }
}

/// The answer of the running job sender to a delete of job `id`; none when it gave none.
std::optional<jobsender::DeleteAnswer> deleteJob(std::uint32_t id) {
    events::Event event = jobsender::deleteJobEvent(id);
    event.wantsReply = true;
    const auto reply = tellAgent(event);
    return reply ? jobsender::readDeleteAnswer(*reply) : std::nullopt;
}

/// The state of job `id` in the running job sender's list; none when it is not listed, or the job
/// sender does not answer.
std::optional<std::uint32_t> listedState(std::uint32_t id) {
    const auto list = agentJobList();
    if (list) {
        for (const auto& job : list->jobs) {
            if (job.jobID == id) {
                return job.state;
            }
        }
    }
    return std::nullopt;
}

// A job deleted while its print still writes it, the job sender killed at each of its spool
// changes from its start to the end of the delete: while the job's first part was being sent (the
// first delete stops the queue, the second deletes it), and while it waited in a stopped queue.
// The job sender that was not killed ends as at a logout; then the print finishes its writing. A
// delete answered as done is for good: the print is told that its job was deleted, the next job
// sender does not list it, the printer never prints it whole, and its folder goes. A print whose
// delete never took effect is told so: its job is listed, or sent once.
TEST_F(CrashMoment, ADeletedJobNeverComesBack) {
    const Bytes data = stream({3000, 40});
    const Bytes firstPart(data.begin(), data.begin() + 3020);
    const Bytes rest(data.begin() + 3020, data.end());
    for (const bool whileSent : {true, false}) {
        for (const char* call : kSpoolChanges) {
            for (int when = 1; when <= kMostCalls; ++when) {
                SCOPED_TRACE(std::string(whileSent ? "being sent" : "in a stopped queue") +
                             ", killed at " + call + " " + std::to_string(when));
                const SenderEnvironment environment;
                CountingPrinter printer;
                const PrinterAddress address(printer.printer().address().c_str());
                if (!whileSent) {
                    writeFile(environment.spoolRoot() / "ApplicationState", Bytes{0, 0, 0, 1});
                }
                SpooledJob job(address, "deleted.tif", 1, "");
                job.append(firstPart);
                const auto told = environment.folder() / "told";
                AgentKilledAtCall agent(call, when, told);
                bool killed = agent.killedBefore([&] {
                    return whileSent ? printer.dataStarts() > 0 : listedState(job.id()).has_value();
                });
                std::optional<jobsender::DeleteAnswer> answer;
                if (!killed) {
                    answer = deleteJob(job.id());
                    if (answer && answer->outcome == jobsender::DeleteOutcome::kStoppedToDelete) {
                        killed = agent.killedBefore(
                            [&] { return listedState(job.id()) == jobsender::kStateWritten; });
                        answer = killed ? std::nullopt : deleteJob(job.id());
                    }
                }
                const bool deleted =
                    answer && answer->outcome == jobsender::DeleteOutcome::kDeleted;
                killed = agent.end();
                // The print learns of the delete as it writes, or as it ends its writing.
                const std::int32_t appended = job.appendAnswer(rest);
                const std::int32_t closed = job.closeAnswer();
                if (deleted) {
                    EXPECT_EQ(closed, kIOSAgencyErrJobDeleted);
                }
                EXPECT_TRUE(appended == kIOSAgencyNoErr ||
                            (appended == kIOSAgencyErrJobDeleted && closed == appended))
                    << appended << ", closed " << closed;

                AgentProcess next(told);
                if (closed == kIOSAgencyErrJobDeleted) {
                    EXPECT_FALSE(listedState(job.id()));
                    EXPECT_TRUE(waitFor([&] {
                        return !std::filesystem::exists(job.folder()) &&
                               !std::filesystem::exists(job.folder().string() + ".removed");
                    }));
                    EXPECT_EQ(printer.wholeCopies(data), 0u);
                } else {
                    EXPECT_EQ(closed, kIOSAgencyNoErr);
                    EXPECT_TRUE(listedState(job.id()) || printer.wholeCopies(data) == 1);
                }
                if (!killed) {
                    EXPECT_TRUE(deleted);
                    break;
                }
            }
        }
    }
}

}  // namespace
