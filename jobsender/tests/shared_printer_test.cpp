// Background jobs of two spool folders (two sessions whose spool folders differ, or a second
// computer) go to one printer while its process is stopped and continued every second. Its line
// printer daemon takes one connection at a time: each job sender's opens wait in the printer's
// system while the daemon serves the other's job, longer than an open waits for the daemon's
// answer. Every connection the printer gets carries its job's data whole: none is a job begun and
// abandoned, which the printer would take for a print cancelled.
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "agent_process.h"
#include "printer/printer_job_folder.h"
#include "printer/printer_process.h"
#include "sender_fixture.h"
#include "spool_folder.h"
#include "support/temporary_folder.h"

namespace sharedprinter {
namespace {

using namespace sendertest;

constexpr int kJobsOfEachSender = 2;
/// Each job takes the daemon longer than an open waits for its answer (five seconds), the printer
/// reading it a piece at a time and stopped half of the time.
constexpr std::size_t kPacketsInAJob = 40;
constexpr char kTrickleBytes[] = "65536";
constexpr char kTricklePause[] = "100";  // milliseconds
constexpr std::chrono::seconds kStopAndGoPeriod{1};
constexpr std::chrono::seconds kAllSentWithin{150};

/// Stops the printer's process and lets it go on in turn, each for kStopAndGoPeriod, on a thread
/// of its own until destroyed; the process goes on then.
class StopAndGo {
  public:
    explicit StopAndGo(testsupport::PrinterProcess& printer)
        : thread_([this, &printer] { cycle(printer); }) {}
    ~StopAndGo() {
        {
            const std::lock_guard lock(mutex_);
            done_ = true;
        }
        woken_.notify_all();
        thread_.join();
    }
    StopAndGo(const StopAndGo&) = delete;
    StopAndGo& operator=(const StopAndGo&) = delete;

  private:
    void cycle(testsupport::PrinterProcess& printer) {
        std::unique_lock lock(mutex_);
        for (bool stop = true; !done_; stop = !stop) {
            printer.sendSignal(stop ? SIGSTOP : SIGCONT);
            woken_.wait_for(lock, kStopAndGoPeriod, [this] { return done_; });
        }
        printer.sendSignal(SIGCONT);
    }

    std::mutex mutex_;
    std::condition_variable woken_;
    bool done_ = false;
    std::thread thread_;
};

/// Spools kJobsOfEachSender jobs of `data` to `printer` in the spool folder of the environment in
/// force.
void spoolJobs(const PrinterAddress& printer, const Bytes& data) {
    for (int job = 0; job < kJobsOfEachSender; ++job) {
        spoolJob(printer, data, 1, false, "photo.tif", "");
    }
}

TEST(SharedPrinter, EveryConnectionCarriesItsJobWholeWhileTheDaemonServesAnother) {
    testsupport::TemporaryFolder received;
    testsupport::PrinterProcess printerProgram({"--out", received.path().string(), "--trickle",
                                                kTrickleBytes, "--trickle-pause", kTricklePause});
    ASSERT_FALSE(printerProgram.address().empty()) << "the test printer did not start";
    const Bytes data = stream(std::vector<std::size_t>(kPacketsInAJob, kLargestPayload));
    std::vector<std::filesystem::path> spoolRoots;
    {
        const StopAndGo stopAndGo(printerProgram);
        const SenderEnvironment first;
        const PrinterAddress printer(printerProgram.address().c_str());
        spoolJobs(printer, data);
        AgentProcess firstAgent;
        const SenderEnvironment second;
        spoolJobs(printer, data);
        AgentProcess secondAgent;
        spoolRoots = {first.spoolRoot(), second.spoolRoot()};
        EXPECT_TRUE(waitFor(
            [&] {
                return spool::readJobList(spoolRoots[0]).empty() &&
                       spool::readJobList(spoolRoots[1]).empty();
            },
            kAllSentWithin))
            << "the jobs were not all sent";
    }
    ASSERT_TRUE(printerProgram.finish());

    const std::vector<testsupport::PrinterJob> jobs = testsupport::readPrinterJobs(received.path());
    std::size_t whole = 0;
    for (std::size_t index = 0; index < jobs.size(); ++index) {
        SCOPED_TRACE("connection " + std::to_string(index + 1));
        EXPECT_FALSE(jobs[index].data.empty())
            << "no job data came on it: " << jobs[index].transcript;
        whole += jobs[index].data == text(data) ? 1 : 0;
    }
    EXPECT_EQ(whole, 2u * kJobsOfEachSender);
}

}  // namespace
}  // namespace sharedprinter
