// What jobsender-ctl restart tells of the queue in a person's words: what became of it, running or
// stopped again at once with why (status 1).
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <string>

#include "agent_process.h"
#include "ctl_run.h"
#include "qdxa_model_printer.h"
#include "sender_fixture.h"
#include "support/bounded_call.h"
#include "support/missing_environment.h"
#include "support/small_disk.h"

namespace {

using namespace sendertest;

constexpr char kStoppedAgain[] = "jobsender-ctl: the queue stopped again at once: ";
/// Far longer than the restart takes in the sanitized build.
constexpr std::chrono::seconds kRestartLimit{30};

// A job handed to the stopped queue, then a restart: the tool says that the queue runs, and the
// printer receives the job.
TEST(QueueToolState, ARestartSaysThatTheQueueRuns) {
    const SenderEnvironment environment;
    qdxa_test::ModelPrinter model;
    ASSERT_TRUE(model.printer->start()) << model.printer->error();
    PrinterAddress printer(model.printer->address().c_str());
    AgentProcess agent;
    ASSERT_EQ(control("stop"), 0);
    SpooledJob job(printer, "waits.tif", 1, "");
    job.append(stream({10}));
    job.close(false, kIOSAgencyErrSenderStopped);

    std::string output;
    EXPECT_EQ(control("restart", &output), 0);
    EXPECT_EQ(output, "queue: running\n");
    EXPECT_TRUE(model.printer->waitForJobs(1, kPatience));
}

// The spool folder became read-only while the queue was stopped: the restart takes the head job,
// whose end could not be recorded, and the queue stops again at once. The tool says so with the
// job sender's reason and ends with status 1; the job stays queued. The job sender and the tool
// run in a child with a mount namespace of its own, in which the spool folder is then mounted
// read-only.
TEST(QueueToolState, ARestartThatStopsAgainAtOnceSaysWhyWithAFailure) {
    if (!testsupport::CanMountSmallDisks()) {
        SKIP_OR_FAIL_IN_CI() << "no mount namespace of the test's own can be made here";
    }
    const SenderEnvironment environment;
    const auto outcome = testsupport::runBounded(
        [&] {
            if (!testsupport::EnterOwnMountNamespace()) {
                std::fprintf(stderr, "no mount namespace\n");
                return false;
            }
            AgentProcess agent;
            PrinterAddress printer("192.0.2.7");
            if (control("stop") != 0) {
                return false;
            }
            SpooledJob job(printer, "read-only.tif", 1, "");
            job.append(stream({10}));
            job.close(false, kIOSAgencyErrSenderStopped);
            if (!testsupport::MountReadOnly(environment.spoolRoot())) {
                std::fprintf(stderr, "the spool folder could not be made read-only\n");
                return false;
            }
            std::string output;
            const int status = control("restart", &output);
            const auto list = agentJobList();
            std::fprintf(stderr, "restart: %d: %s", status, output.c_str());
            return status == 1 && list && list->stopped && !list->stopReason.empty() &&
                   output == kStoppedAgain + list->stopReason + "\n" && list->jobs.size() == 1 &&
                   list->jobs[0].jobID == job.id();
        },
        kRestartLimit);
    EXPECT_EQ(outcome, testsupport::BoundedOutcome::kTrue);
}

}  // namespace
