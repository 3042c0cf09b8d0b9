// Opening the print dialog from GIMP: GIMP makes a 16-bit RGB photo of the benchmark's width and
// height (a diagonal gradient at 300 pixels per inch, tagged with the desktop's sRGB profile; made
// in GIMP itself, so that no file of gigabytes is written or loaded), of one layer or of the
// benchmark's number of layers, and runs "Print with Stratoline…" on it twice in one session (the
// first and a later opening), with the plug-in installed in a GIMP folder of the run's own and the
// test printer installed; the benchmark's hook in the plug-in's process (dialog_timing_hook.cpp)
// notes the moments and closes each dialog once its preview is drawn. GimpDialogOpen runs
// gimp-console, which shows the photo nowhere; GimpDialogOpenOverThePhoto runs GIMP with its
// window, which shows the photo for a while before the print is chosen, as a person's GIMP does
// (and so has reduced it for its own display).
//
// Each moment counts from the procedure's call, which the script announces with a message just
// before it (the message is seen a few milliseconds late, so the plug-in's process start bounds the
// call when it comes first): "process_s" until the plug-in's process started, "dialog_call_s" until
// the shell calls the print plug-in, "window_s" until the main window is painted (the goal is 1 s
// for the 24-megapixel photo), "preview_s" until the preview is painted with the photo (the goal is
// 1.5 s); "preview_read_s" is how long the host took to hand over the preview's rows (GIMP's own
// reduction of the photo), and "peak_MB" the plug-in process's peak resident size. The "later_"
// counters are those of the second opening. The photos are 600 × 400, 24, 100 and 300 megapixels
// of one layer, and 24 and 100 megapixels of two and of five layers. The plug-in refuses to open
// while more than one image-editing host runs on the machine, so run it where none does (or in a
// process namespace of its own: unshare --pid --fork --mount-proc).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "color/standard_profiles.h"
#include "dialog_timing.h"
#include "gimp_bench_run.h"
#include "gimp_run.h"
#include "installed_printer.h"
#include "journey_support.h"
#include "support/temporary_folder.h"
#include "test_hook.h"

namespace {

namespace fs = std::filesystem;
using gimpbench::secondsAfter;

constexpr double kMegabyte = 1024.0;  // /proc gives kB
constexpr std::chrono::seconds kGimpTime{600};
constexpr int kOpenings = 2;
constexpr char kPrintProcedure[] = "plug-in-stratoline-print";

// The openings of the dialog on the photo of the state's width, height and number of layers, with
// GIMP's window shown or not.
void openDialog(benchmark::State& state, gimptest::Interface face) {
    journey::JourneyMachine machine;
    if (!machine.missing().empty()) {
        state.SkipWithError(machine.missing().c_str());
        return;
    }
    std::string error;
    const std::unique_ptr<host::InstalledPrinter> printer =
        host::InstalledPrinter::install(machine.printer().address(), journey::kModel, &error);
    if (printer == nullptr) {
        state.SkipWithError(error.c_str());
        return;
    }
    const testsupport::TemporaryFolder folder;
    const std::string photo =
        gimpbench::photoScript(state.range(0), state.range(1), state.range(2),
                               color::standardProfilePath(color::StandardProfile::Srgb));
    const fs::path report = folder.path() / "times.txt";
    for (auto _ : state) {
        const fs::path gimpFolder = folder.path() / "gimp";
        fs::remove_all(gimpFolder);
        fs::remove(report);
        if (!gimptest::makeGimpFolder(gimpFolder, {STRATOLINE_GIMP_PLUGIN})) {
            state.SkipWithError("the plug-in cannot be installed");
            return;
        }
        const std::vector<std::pair<std::string, std::string>> variables = {
            {gimpshell::kTestHookVariable, STRATOLINE_GIMP_BENCH_HOOK},
            {gimpbench::kTimingReportVariable, report.string()},
            {"CUPS_SERVER", printer->schedulerSocket().string()},
        };
        const std::vector<std::int64_t> calls = gimpbench::runWatchingCalls(
            state, face, gimpFolder,
            gimpbench::openingScript(photo, face == gimptest::Interface::Shown, kPrintProcedure,
                                     "RUN-NONINTERACTIVE", kOpenings),
            variables, kGimpTime);
        const std::vector<gimpbench::OpeningTimes> openings = gimpbench::readTimes(report);
        if (openings.size() != kOpenings || calls.size() != kOpenings) {
            state.SkipWithError("the dialog did not open twice");
            return;
        }
        for (const gimpbench::OpeningTimes& times : openings) {
            if (times.windowShown == 0 || times.previewDrawn == 0) {
                state.SkipWithError(
                    "a dialog was refused or showed no preview (is another "
                    "image-editing host running?)");
                return;
            }
        }
        for (int opening = 0; opening < kOpenings; ++opening) {
            const gimpbench::OpeningTimes& times = openings[opening];
            const std::int64_t call = std::min(calls[opening], times.processStart);
            const std::string prefix = opening == 0 ? "" : "later_";
            state.counters[prefix + "process_s"] = secondsAfter(call, times.processStart);
            state.counters[prefix + "dialog_call_s"] = secondsAfter(call, times.dialogCall);
            state.counters[prefix + "window_s"] = secondsAfter(call, times.windowShown);
            state.counters[prefix + "preview_s"] = secondsAfter(call, times.previewDrawn);
            state.counters[prefix + "preview_read_s"] =
                secondsAfter(times.previewReadStart, times.previewReadEnd);
            state.counters[prefix + "peak_MB"] =
                static_cast<double>(times.peakResidentKb) / kMegabyte;
        }
    }
}

void GimpDialogOpen(benchmark::State& state) {
    openDialog(state, gimptest::Interface::None);
}

void GimpDialogOpenOverThePhoto(benchmark::State& state) {
    openDialog(state, gimptest::Interface::Shown);
}

BENCHMARK(GimpDialogOpen)
    ->Args({600, 400, 1})
    ->Args({6000, 4000, 1})
    ->Args({12250, 8165, 1})
    ->Args({21215, 14145, 1})
    ->Args({6000, 4000, 2})
    ->Args({6000, 4000, 5})
    ->Args({12250, 8165, 2})
    ->Args({12250, 8165, 5})
    ->Iterations(1)
    ->Unit(benchmark::kSecond);
BENCHMARK(GimpDialogOpenOverThePhoto)
    ->Args({600, 400, 1})
    ->Args({21215, 14145, 1})
    ->Args({6000, 4000, 2})
    ->Args({6000, 4000, 5})
    ->Args({12250, 8165, 2})
    ->Args({12250, 8165, 5})
    ->Iterations(1)
    ->Unit(benchmark::kSecond);

}  // namespace

int main(int argc, char** argv) {
    return gimpbench::runOnDisplay(argc, argv);
}
