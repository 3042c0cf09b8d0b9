// Opening the canvas layout dialog from GIMP: GIMP makes a 16-bit RGB photo of the benchmark's
// width and height (as the print dialog's benchmark makes it, gimp_bench_run.h), shows it in its
// window for a while, as a person's GIMP does, and then runs "Canvas Wrap for Stratoline…" on it
// twice in one session (the first and a later opening), with the layout and print plug-ins
// installed in a GIMP folder of the run's own; the benchmark's hook in the layout plug-in's process
// (layout_timing_hook.cpp) notes the moments and cancels each dialog once it is painted.
//
// Each moment counts from the procedure's call, which the script announces with a message just
// before it (the message is seen a few milliseconds late, so the plug-in's process start bounds the
// call when it comes first): "process_s" until the plug-in's process started, "layout_call_s"
// until the shell calls the layout plug-in, "dialog_s" until the layout dialog is painted with its
// preview (the goal is 1 s for the small photo and 2 s for the 24-megapixel one). The "later_"
// counters are those of the second opening. The photos are 600 × 400 and 24 megapixels. The
// plug-ins refuse to print while more than one image-editing host runs on the machine, so run it
// where none does (or in a process namespace of its own: unshare --pid --fork --mount-proc).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "color/standard_profiles.h"
#include "gimp_bench_run.h"
#include "gimp_run.h"
#include "layout_timing.h"
#include "support/temporary_folder.h"
#include "test_hook.h"

namespace {

namespace fs = std::filesystem;
using gimpbench::secondsAfter;

constexpr std::chrono::seconds kGimpTime{600};
constexpr int kOpenings = 2;
// The photo is of one layer, as a photo opened from its file is.
constexpr std::int64_t kOneLayer = 1;
constexpr char kLayoutProcedure[] = "plug-in-stratoline-canvas-wrap";

void GimpCanvasWrapOpenOverThePhoto(benchmark::State& state) {
    const testsupport::TemporaryFolder folder;
    const std::string photo =
        gimpbench::photoScript(state.range(0), state.range(1), kOneLayer,
                               color::standardProfilePath(color::StandardProfile::Srgb));
    const fs::path report = folder.path() / "times.txt";
    for (auto _ : state) {
        const fs::path gimpFolder = folder.path() / "gimp";
        fs::remove_all(gimpFolder);
        fs::remove(report);
        if (!gimptest::makeGimpFolder(gimpFolder,
                                      {STRATOLINE_GIMP_LAYOUT_PLUGIN, STRATOLINE_GIMP_PLUGIN})) {
            state.SkipWithError("the plug-ins cannot be installed");
            return;
        }
        const std::vector<std::pair<std::string, std::string>> variables = {
            {gimpshell::kTestHookVariable, STRATOLINE_GIMP_LAYOUT_BENCH_HOOK},
            {gimpbench::kLayoutReportVariable, report.string()},
        };
        const std::vector<std::int64_t> calls = gimpbench::runWatchingCalls(
            state, gimptest::Interface::Shown, gimpFolder,
            gimpbench::openingScript(photo, true, kLayoutProcedure, "RUN-INTERACTIVE", kOpenings),
            variables, kGimpTime);
        const std::vector<gimpbench::LayoutOpeningTimes> openings =
            gimpbench::readLayoutTimes(report);
        if (openings.size() != kOpenings || calls.size() != kOpenings ||
            std::any_of(openings.begin(), openings.end(),
                        [](const auto& times) { return times.dialogShown == 0; })) {
            state.SkipWithError("the layout dialog did not open twice");
            return;
        }
        for (int opening = 0; opening < kOpenings; ++opening) {
            const gimpbench::LayoutOpeningTimes& times = openings[opening];
            const std::int64_t call = std::min(calls[opening], times.processStart);
            const std::string prefix = opening == 0 ? "" : "later_";
            state.counters[prefix + "process_s"] = secondsAfter(call, times.processStart);
            state.counters[prefix + "layout_call_s"] = secondsAfter(call, times.layoutCall);
            state.counters[prefix + "dialog_s"] = secondsAfter(call, times.dialogShown);
        }
    }
}

BENCHMARK(GimpCanvasWrapOpenOverThePhoto)
    ->Args({600, 400})
    ->Args({6000, 4000})
    ->Iterations(1)
    ->Unit(benchmark::kSecond);

}  // namespace

int main(int argc, char** argv) {
    return gimpbench::runOnDisplay(argc, argv);
}
