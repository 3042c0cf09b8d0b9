// Opening the print dialog on a 24-megapixel 16-bit RGB image (6000 × 4000, 144 MB of samples as
// the host holds them), as the host's shell opens it in this process for the image editor, on a
// private X server when one starts (else on the offscreen platform), with the test printer
// installed; a scripted user presses Print once the main window is shown and closes the dialog
// once the printer has the job.
//
// It reports the seconds from the plug-in's call until the main window is shown ("window_s"; the
// goal is 1 s), the peak resident memory the process added above what it held with the image
// loaded until then ("window_peak_MB"; the goal is 64 MB) and over the whole run ("run_peak_MB"),
// and the seconds from Print to the first packet at the printer ("print_to_first_packet_s", its
// first printer-control message) and until the user sees the whole job received and the progress
// window gone ("print_to_job_s", to within the user's 20-ms look).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <chrono>
#include <fstream>
#include <memory>
#include <optional>
#include <string>

#include "journey_support.h"
#include "qt/xvfb_display.h"
#include "support/process_status.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr std::uint32_t kWidth = 6000;
constexpr std::uint32_t kHeight = 4000;
constexpr double kResolution = 300;
constexpr double kMegabyte = 1024.0;  // /proc gives kB

using testsupport::statusKilobytes;

double seconds(Clock::time_point from, Clock::time_point to) {
    return std::chrono::duration<double>(to - from).count();
}

void DialogOpen(benchmark::State& state) {
    journey::JourneyMachine machine;
    if (!machine.missing().empty()) {
        state.SkipWithError(machine.missing().c_str());
        return;
    }
    std::string error;
    const std::unique_ptr<host::HostShell> shell =
        host::HostShell::create(journey::gradientImage(kWidth, kHeight, kResolution),
                                host::HostType::ImageEditor, "bench.tif", &error);
    if (shell == nullptr) {
        state.SkipWithError(error.c_str());
        return;
    }
    for (auto _ : state) {
        std::ofstream("/proc/self/clear_refs") << "5";  // the peak starts again from here
        const double residentBefore = statusKilobytes("VmRSS");
        std::optional<Clock::time_point> shown;
        std::optional<Clock::time_point> printPressed;
        double windowPeak = 0;
        std::optional<Clock::time_point> jobSeen;
        const journey::ScriptedUser::Step print = journey::pressPrint();
        const journey::ScriptedUser::Step close = journey::closeAfter(machine.printer(), 1);
        const journey::ScriptedUser::Step measureAndClose{close.what, close.ready, [&] {
                                                              jobSeen = Clock::now();
                                                              close.act();
                                                          }};
        const journey::ScriptedUser::Step measureAndPrint{"the main window", print.ready, [&] {
                                                              shown = Clock::now();
                                                              windowPeak = statusKilobytes("VmHWM");
                                                              printPressed = Clock::now();
                                                              print.act();
                                                          }};
        const Clock::time_point start = Clock::now();
        const journey::DialogRun run =
            journey::runDialog(machine, *shell, host::DialogKind::Print,
                               {measureAndPrint, measureAndClose, journey::confirmClose()});
        if (!run.error.empty() || !run.userDone || !shown || !jobSeen) {
            state.SkipWithError(
                ("the dialog did not print: " + run.error + run.waitingFor).c_str());
            return;
        }
        std::optional<Clock::time_point> firstPacket;
        for (const Clock::time_point contact : machine.contactTimes()) {
            if (contact >= *printPressed) {
                firstPacket = contact;
                break;
            }
        }
        state.counters["window_s"] = seconds(start, *shown);
        state.counters["window_peak_MB"] = (windowPeak - residentBefore) / kMegabyte;
        state.counters["run_peak_MB"] = (statusKilobytes("VmHWM") - residentBefore) / kMegabyte;
        state.counters["print_to_first_packet_s"] =
            firstPacket ? seconds(*printPressed, *firstPacket) : -1;
        state.counters["print_to_job_s"] = seconds(*printPressed, *jobSeen);
    }
}

BENCHMARK(DialogOpen)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

int main(int argc, char** argv) {
    const qt_test::XvfbDisplay display;
    qt_test::useAsTheProcessDisplay(display);
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
