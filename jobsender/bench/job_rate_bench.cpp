// How many small background jobs the job sender sends a second: 200 jobs of one small packet,
// spooled through the spooling framework before the job sender's program starts, to the test
// printer's program, which takes them as fast as they come. Timed from the moment the first job's
// data reaches the printer until "JobList" holds no job: the program's start, which takes the jobs
// in, is not timed, and each job after the first is sent whole and recorded as sent within that
// time ("jobs_per_s" counts those).
//
// It drives the program only through the spool folder, the program and the test printer, as the
// tests do, so that the same source measures an earlier job sender built beside it.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstddef>
#include <filesystem>
#include <thread>

#include "agent_process.h"
#include "printer/printer_process.h"
#include "sender_fixture.h"
#include "spool_folder.h"

namespace {

using namespace sendertest;
using Clock = std::chrono::steady_clock;

constexpr int kJobs = 200;
/// The payload of each job's one packet: a small job, whose sending costs little beside its
/// opening and its end.
constexpr std::size_t kJobPayload = 4096;
/// How often the benchmark looks whether "JobList" is empty yet.
constexpr std::chrono::milliseconds kListLook{1};
/// How long all the jobs may take to go.
constexpr std::chrono::seconds kAllJobsTime{60};

bool waitUntilListEmpty() {
    const Clock::time_point limit = Clock::now() + kAllJobsTime;
    const std::filesystem::path root = spool::rootSpoolFolder();
    while (!spool::readJobList(root).empty()) {
        if (Clock::now() > limit) {
            return false;
        }
        std::this_thread::sleep_for(kListLook);
    }
    return true;
}

void smallJobs(benchmark::State& state) {
    const SenderEnvironment environment;
    testsupport::PrinterProcess printerProgram;
    if (printerProgram.address().empty()) {
        state.SkipWithError("the test printer did not start");
        return;
    }
    const PrinterAddress printer(printerProgram.address().c_str());
    for (int job = 0; job < kJobs; ++job) {
        spoolJob(printer, stream({kJobPayload}));
    }
    double seconds = 0;
    for (auto _ : state) {
        const AgentProcess agent;
        if (!printerProgram.waitForJobData(kPatience) || !waitUntilListEmpty()) {
            state.SkipWithError("the job sender did not send every job");
            return;
        }
        const Clock::time_point end = Clock::now();
        seconds = std::chrono::duration<double>(end - *printerProgram.jobDataTime()).count();
        state.SetIterationTime(seconds);
    }
    state.counters["jobs_per_s"] = (kJobs - 1) / seconds;
}

BENCHMARK(smallJobs)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
