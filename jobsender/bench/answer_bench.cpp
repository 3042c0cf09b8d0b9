// How soon the job sender answers while it sends a job far larger than the sockets' buffers hold,
// to the test printer's program reading the job's data 16 KiB at a time with 300 ms between, or
// stopped (SIGSTOP) once the data began, or reading so while another process holds the spool
// folder's lock: 100 lists (the job list event and its answer, as jobsender-ctl asks for it) and
// 100 hand-offs (the close of a small spooled job, which waits for the job sender to answer that
// it holds the job, queued behind the job being sent; with the lock held, each print first waits
// its second for the lock, which is not timed).
//
// Each case reports the median and the largest time on the clock of its 100 events, in
// milliseconds ("median_ms", "max_ms"); a hand-off includes the spooling framework's flush of the
// job's data to its disk.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "IOSProxyKit/ios_agency.h"
#include "agent_process.h"
#include "jobsender_protocol/job_sender_events.h"
#include "printer/printer_process.h"
#include "sender_fixture.h"
#include "spool_folder.h"

namespace {

using namespace sendertest;
using Clock = std::chrono::steady_clock;

constexpr int kEvents = 100;
constexpr std::size_t kLargePackets = 128;
constexpr double kMillisecond = 1e6;  // nanoseconds

enum class Printer { kTrickling, kStopped, kTricklingSpoolLockHeld };
enum class Answered { kList, kHandOff };

std::vector<std::string> printerArguments(Printer printer) {
    if (printer == Printer::kStopped) {
        return {"--stop-at-data"};
    }
    return {"--trickle", "16384", "--trickle-pause", "300"};
}

/// Standard error goes nowhere while it lives.
class QuietStandardError {
  public:
    QuietStandardError() : kept_(::dup(STDERR_FILENO)) {
        const int nowhere = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
        ::dup2(nowhere, STDERR_FILENO);
        ::close(nowhere);
    }
    ~QuietStandardError() {
        ::dup2(kept_, STDERR_FILENO);
        ::close(kept_);
    }
    QuietStandardError(const QuietStandardError&) = delete;
    QuietStandardError& operator=(const QuietStandardError&) = delete;

  private:
    int kept_;
};

/// One event of `answered`, timed on the clock; false when it was not answered as asked.
bool timedEvent(Answered answered, const PrinterAddress& printer, Clock::duration& took) {
    if (answered == Answered::kList) {
        const Clock::time_point start = Clock::now();
        const bool listed = agentJobList().has_value();
        took = Clock::now() - start;
        return listed;
    }
    const QuietStandardError quiet;  // where the print tells that it is queued, or unlisted
    SpooledJob job(printer, "handed.tif", 1, "");
    job.append(stream({10}));
    const Clock::time_point start = Clock::now();
    job.close();
    took = Clock::now() - start;
    return true;
}

void answersWhileSending(benchmark::State& state, Printer kind, Answered answered) {
    const SenderEnvironment environment;
    testsupport::PrinterProcess printerProgram(printerArguments(kind));
    if (printerProgram.address().empty()) {
        state.SkipWithError("the test printer did not start");
        return;
    }
    const PrinterAddress printer(printerProgram.address().c_str());
    spoolJob(printer, stream(std::vector<std::size_t>(kLargePackets, kLargestPayload)));
    AgentProcess agent;
    if (!printerProgram.waitForJobData(kPatience)) {
        state.SkipWithError("the job's data never reached the printer");
        return;
    }
    std::optional<spool::RootLock> held;
    if (kind == Printer::kTricklingSpoolLockHeld) {
        held.emplace(environment.spoolRoot(), kPatience);
    }
    std::vector<double> times;
    for (auto _ : state) {
        times.clear();
        for (int event = 0; event < kEvents; ++event) {
            Clock::duration took{};
            if (!timedEvent(answered, printer, took)) {
                state.SkipWithError("the job sender did not answer");
                return;
            }
            times.push_back(static_cast<double>(
                std::chrono::duration_cast<std::chrono::nanoseconds>(took).count()));
        }
    }
    std::sort(times.begin(), times.end());
    state.counters["median_ms"] = (times[kEvents / 2 - 1] + times[kEvents / 2]) / 2 / kMillisecond;
    state.counters["max_ms"] = times.back() / kMillisecond;
}

// Each event kind to each printer, one run of kEvents events.
const bool kRegistered = [] {
    const std::pair<Printer, const char*> printers[] = {
        {Printer::kTrickling, "trickling"},
        {Printer::kStopped, "stopped"},
        {Printer::kTricklingSpoolLockHeld, "trickling_spool_lock_held"}};
    const std::pair<Answered, const char*> events[] = {{Answered::kList, "list"},
                                                       {Answered::kHandOff, "hand_off"}};
    for (const auto& [printer, printerName] : printers) {
        for (const auto& [answered, eventName] : events) {
            const std::string name =
                std::string("answersWhileSending/") + eventName + "_" + printerName;
            benchmark::RegisterBenchmark(name.c_str(), answersWhileSending, printer, answered)
                ->Iterations(1)
                ->Unit(benchmark::kMillisecond);
        }
    }
    return true;
}();

}  // namespace

BENCHMARK_MAIN();
