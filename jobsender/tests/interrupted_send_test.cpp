// A job sender that ends without warning (killed, as the system's memory killer or the end of a
// session kills it) in the middle of a job: the next one never sends that job again unasked,
// since the printer may have printed it, but stops the queue and says why, and the person sends
// it again or deletes it. And a job sender whose spool folder is removed or made again under it
// ends, leaving the new folder to the job sender that serves it.
#include <gtest/gtest.h>
#include <signal.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "agent_process.h"
#include "app/application.h"
#include "counting_printer.h"
#include "ctl_run.h"
#include "job/sending_record.h"
#include "sender_fixture.h"
#include "writer_process.h"

namespace {

using namespace sendertest;

/// The printer's reading steps of a third of the job's data.
constexpr int kThirdOfTheSteps = kPackets * kPacketPayload / kSlowPace.step / 3;
/// How long the next job sender is watched for sending the job by itself.
constexpr std::chrono::milliseconds kUnaskedSendWatch{300};

/// A model printer that reads slowly.
class SlowPrinter : public CountingPrinter {
  public:
    SlowPrinter() : CountingPrinter(kSlowPace, kSmallReceiveBuffer) {}
};

/// When the job sender is killed, counted from the moment the printer's first data began.
struct KillMoment {
    const char* what;
    std::uint16_t copies;
    /// Waits for the moment; false when it never came.
    std::function<bool(SlowPrinter&)> reached;
    /// What the person does once the next job sender told why it stopped: restart the queue, or
    /// delete the job.
    bool restart;
};

bool dataBegan(SlowPrinter& printer, std::size_t jobs) {
    return waitFor([&] { return printer.dataStarts() >= jobs; });
}

// Killed at moments from the first byte to the printer holding the whole job, of one copy or in
// the second of two: the printer holds each copy whole at most once. The next job sender, while
// the job is listed, stops the queue with why and sends nothing by itself; the person restarts the
// queue and gets the job's copies once more, or deletes the job and gets nothing more. A job whose
// end was recorded before the kill is gone, and the queue runs.
TEST(InterruptedSending, AJobSenderKilledWhileItSendsNeverSendsTheJobAgainUnasked) {
    const Bytes data = stream(std::vector<std::size_t>(kPackets, kPacketPayload));
    const auto whole = [](SlowPrinter& printer, std::size_t jobs) {
        return printer.printer().waitForJobs(jobs, kPatience);
    };
    const KillMoment moments[] = {
        {"as its first bytes reach the printer", 1, [](auto& p) { return dataBegan(p, 1); }, true},
        {"a third into its data", 1,
         [](auto& p) {
             const bool began = dataBegan(p, 1);
             std::this_thread::sleep_for(kSlowPace.pause * kThirdOfTheSteps);
             return began;
         },
         false},
        {"once the printer holds it whole", 1, [&](auto& p) { return whole(p, 1); }, true},
        {"in its second copy", 2, [](auto& p) { return dataBegan(p, 2); }, true},
    };
    for (const KillMoment& moment : moments) {
        SCOPED_TRACE(moment.what);
        const SenderEnvironment environment;
        SlowPrinter slow;
        PrinterAddress printer(slow.printer().address().c_str());
        const std::uint32_t id = spoolJob(printer, data, moment.copies, false, "roll.tif", "");
        const auto told = environment.folder() / "told";
        auto killed = std::make_unique<AgentProcess>(told);
        ASSERT_TRUE(moment.reached(slow));
        killed->kill();
        killed.reset();
        // What the killed job sender had handed to the system still goes out.
        ASSERT_TRUE(waitFor([&] { return slow.printer().jobCount() >= slow.dataStarts(); }));
        const std::size_t sentBefore = slow.wholeCopies(data);
        EXPECT_LE(sentBefore, moment.copies);

        const std::string copy = moment.copies > 1
                                     ? ", in copy 2 of 2 (copy 1 printed whole): the printer may "
                                       "have printed copy 2"
                                     : ": the printer may have printed it";
        const std::string why = "job " + std::to_string(id) + " \"roll.tif\" was being sent to " +
                                slow.printer().address() + " when the job sender ended" + copy;
        std::string output;
        EXPECT_EQ(control("list", &output), 0);
        const auto inSpool = spool::readJobList(environment.spoolRoot());
        const bool listed = std::find(inSpool.begin(), inSpool.end(), id) != inSpool.end();
        // Before any job sender runs again, the list tells what the next one will do.
        EXPECT_EQ(output.find("queue: stopped: " + why) != std::string::npos, listed) << output;

        AgentProcess next(told);
        const auto list = agentJobList();
        ASSERT_TRUE(list);
        if (!listed) {
            EXPECT_FALSE(list->stopped) << list->stopReason;
            EXPECT_TRUE(list->jobs.empty());
            EXPECT_EQ(sentBefore, moment.copies);
            continue;
        }
        EXPECT_TRUE(list->stopped);
        EXPECT_EQ(list->stopReason.find(why), 0u) << list->stopReason;
        EXPECT_NE(text(fileBytes(told)).find(why), std::string::npos) << text(fileBytes(told));
        const std::size_t startsBefore = slow.dataStarts();
        std::this_thread::sleep_for(kUnaskedSendWatch);
        EXPECT_EQ(slow.dataStarts(), startsBefore) << "sent again unasked";
        EXPECT_EQ(control("list", &output), 0);
        EXPECT_NE(output.find("queue: stopped: " + why), std::string::npos) << output;

        if (moment.restart) {
            EXPECT_EQ(control("restart"), 0);
            // The running job sender's own record of what it sends stops nothing: listed from the
            // spool folder while the job sender is held, the queue runs.
            ASSERT_TRUE(dataBegan(slow, startsBefore + 1));
            ::kill(next.pid(), SIGSTOP);
            EXPECT_EQ(control("list", &output), 0);
            ::kill(next.pid(), SIGCONT);
            EXPECT_NE(output.find("\nqueue: running\n"), std::string::npos) << output;
            EXPECT_TRUE(waitFor([&] {
                return slow.wholeCopies(data) == sentBefore + moment.copies;
            })) << slow.wholeCopies(data)
                << " whole copies";
        } else {
            EXPECT_EQ(control("delete " + std::to_string(id), &output), 0);
            EXPECT_EQ(output, "deleted job " + std::to_string(id) + " \"roll.tif\"\n");
        }
        EXPECT_TRUE(waitFor([] {
            const auto list = agentJobList();
            return list && list->jobs.empty();
        }));
        EXPECT_EQ(slow.wholeCopies(data), sentBefore + (moment.restart ? moment.copies : 0));
        EXPECT_FALSE(std::filesystem::exists(environment.spoolRoot() / jobsender::kSendingJobFile));
    }
}

// The spool folder is removed and made again under a running job sender, as a person who empties
// it by hand does: that job sender ends at once, says why, and leaves the new folder alone; the
// job sender started for the new folder sends its jobs, each once.
TEST(InterruptedSending, AJobSenderWhoseSpoolFolderIsMadeAgainEnds) {
    const SenderEnvironment environment;
    const auto root = environment.spoolRoot();
    const auto told = environment.folder() / "told";
    AgentProcess first(told);
    std::filesystem::remove_all(root);
    std::filesystem::create_directory(root);
    std::filesystem::permissions(root, std::filesystem::perms::owner_all);
    EXPECT_EQ(first.waitForExit(), jobsender::kExitFolderGone);
    EXPECT_NE(text(fileBytes(told))
                  .find("the spool folder " + root.string() +
                        " was removed or replaced while this job sender served it"),
              std::string::npos)
        << text(fileBytes(told));
    EXPECT_TRUE(std::filesystem::is_empty(root));

    qdxa_test::ModelPrinter model;
    ASSERT_TRUE(model.printer->start()) << model.printer->error();
    PrinterAddress printer(model.printer->address().c_str());
    AgentProcess second;
    const Bytes data = stream({100});
    spoolJob(printer, data);
    ASSERT_TRUE(model.printer->waitForJobs(1, kPatience));
    EXPECT_TRUE(waitFor([] {
        const auto list = agentJobList();
        return list && list->jobs.empty();
    }));
    EXPECT_EQ(model.printer->jobs().size(), 1u);
}

// The print and the job sender killed together while the job is written and its first part sent
// (as when every process of the user is killed at once): the next job sender lists the job as not
// whole, never sends it, and sends the job behind it; the job stays listed until the person
// deletes it, and then its folder goes.
TEST(InterruptedSending, AJobLeftNotWholeByItsPrintStaysListedUntilDeleted) {
    const SenderEnvironment environment;
    CountingPrinter printer;
    const PrinterAddress address(printer.printer().address().c_str());
    const Bytes data = stream({3000, 40});
    spooltest::WriterProcess writer(address.get(), Bytes(data.begin(), data.begin() + 3030));
    ASSERT_NE(writer.id(), 0u);
    const auto told = environment.folder() / "told";
    auto agent = std::make_unique<AgentProcess>(told);
    tellAgent(jobsender::newJobEvent(writer.id()));
    ASSERT_TRUE(waitFor([&] { return printer.dataStarts() > 0; }));
    writer.kill();
    agent->kill();
    agent.reset();
    const Bytes behind = stream({20});
    spoolJob(address, behind, 1, false, "behind.tif", "");

    AgentProcess next(told);
    ASSERT_TRUE(waitFor([&] { return printer.wholeCopies(behind) == 1; }));
    std::string output;
    EXPECT_EQ(control("list", &output), 0);
    EXPECT_NE(output.find("\n" + std::to_string(writer.id()) +
                          "\tcannot be sent: the print that wrote it ended before the job was "
                          "whole\t"),
              std::string::npos)
        << output;
    EXPECT_NE(output.find("queue: running"), std::string::npos) << output;
    EXPECT_EQ(control("delete " + std::to_string(writer.id()), &output), 0) << output;
    EXPECT_TRUE(waitFor([&] {
        const auto list = agentJobList();
        return list && list->jobs.empty() &&
               !std::filesystem::exists(spool::jobFolder(environment.spoolRoot(), writer.id()));
    }));
    EXPECT_EQ(printer.wholeCopies(data), 0u);
}

}  // namespace
