// jobsender-ctl's delete as a person runs it from a list read a moment before: the id names the
// job that the list showed, or none, whatever was printed and spooled meanwhile; the tool says
// which job it deleted, or that no job has that id.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "agent_process.h"
#include "ctl_run.h"
#include "qdxa_model_printer.h"
#include "sender_fixture.h"

namespace {

using namespace sendertest;

/// True when the running job sender's queue holds job `id`.
bool queued(std::uint32_t id) {
    const auto list = agentJobList();
    return list && std::any_of(list->jobs.begin(), list->jobs.end(),
                               [id](const auto& job) { return job.jobID == id; });
}

std::string noSuchJob(std::uint32_t id) {
    return "jobsender-ctl: no job of the queue has the id " + std::to_string(id) + "\n";
}

// A person lists the queue, photo A prints, photo B is spooled, and the person deletes A by the
// id the list showed: B is left alone, and the tool says that no job has that id. Deleting B by
// its id deletes it and says so.
TEST(QueueToolDelete, AnIdNamesTheJobTheListShowedOrNone) {
    const SenderEnvironment environment;
    qdxa_test::ModelPrinter model;
    ASSERT_TRUE(model.printer->start()) << model.printer->error();
    PrinterAddress printer(model.printer->address().c_str());
    AgentProcess agent;
    const std::uint32_t a = spoolJob(printer, stream({10}), 1, false, "A.tif", "");
    ASSERT_TRUE(model.printer->waitForJobs(1, kPatience));
    ASSERT_TRUE(waitFor([] {
        const auto list = agentJobList();
        return list && list->jobs.empty();
    }));
    ASSERT_EQ(control("stop"), 0);
    SpooledJob b(printer, "B.tif", 1, "");
    b.append(stream({10}));
    b.close(false, kIOSAgencyErrSenderStopped);
    EXPECT_NE(b.id(), a) << "the id of a printed job was given again";

    std::string output;
    EXPECT_EQ(control("delete " + std::to_string(a), &output), 1);
    EXPECT_EQ(output, noSuchJob(a));
    EXPECT_TRUE(queued(b.id()));
    EXPECT_EQ(control("delete " + std::to_string(b.id()), &output), 0);
    EXPECT_EQ(output, "deleted job " + std::to_string(b.id()) + " \"B.tif\"\n");
    EXPECT_FALSE(queued(b.id()));
    EXPECT_EQ(control("delete " + std::to_string(b.id()), &output), 1);
    EXPECT_EQ(output, noSuchJob(b.id()));
    EXPECT_EQ(model.printer->jobCount(), 1u);
}

// The job being sent, to a printer that is offline, listed as waiting for it: not one byte of it
// went out, so one delete removes it, and the queue runs on without a restart.
TEST(QueueToolDelete, AJobOfWhichNothingWentOutGoesAtOnce) {
    const SenderEnvironment environment;
    qdxa_test::ModelPrinter model;
    qdxa_test::setPrinterState(model.responder, qdxa_test::PrinterState::Offline);
    ASSERT_TRUE(model.printer->start()) << model.printer->error();
    PrinterAddress printer(model.printer->address().c_str());
    AgentProcess agent;
    const std::uint32_t id = spoolJob(printer, stream({10}), 1, false, "stuck.tif", "");
    ASSERT_TRUE(waitFor([id] {
        const auto list = agentJobList();
        return list && !list->jobs.empty() && list->jobs[0].jobID == id &&
               list->jobs[0].state == jobsender::kStatePrinterStatus;
    }));
    std::string output;
    EXPECT_EQ(control("list", &output), 0);
    EXPECT_NE(output.find("\n" + std::to_string(id) + "\twaiting: the printer is offline\t"),
              std::string::npos)
        << output;
    EXPECT_EQ(control("delete " + std::to_string(id), &output), 0);
    EXPECT_EQ(output, "deleted job " + std::to_string(id) + " \"stuck.tif\"\n");
    EXPECT_FALSE(queued(id));
    const auto list = agentJobList();
    ASSERT_TRUE(list);
    EXPECT_FALSE(list->stopped) << list->stopReason;
    EXPECT_EQ(model.printer->jobCount(), 0u);
}

}  // namespace
