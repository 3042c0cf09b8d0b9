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
// preview (the goal is 1 s for the small photo, and for the larger ones 1.5 times the small one's
// time in the same run). "peak_MB" is the plug-in process's peak resident size, "gimp_peak_MB"
// GIMP's when the dialog is painted (the photo itself with what GIMP made for the preview), and
// "load" the machine's load average over the last minute as the run starts. The "later_"
// counters are those of the second opening. The photos are 600 × 400, 24 and 100 megapixels.
//
// With STRATOLINE_BENCH_BASELINE_LAYOUT naming the layout plug-in program of another build (a copy
// of stratoline-layout beside links to that build's gimpshell/ bundles and PlugIns/), each photo
// is also timed with it, as ".../baseline/...", just before this build's, so that both meet the
// same load of the machine.
//
// The plug-ins refuse to print while more than one image-editing host runs on the machine, so run
// it where none does (or in a process namespace of its own: unshare --pid --fork --mount-proc).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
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
constexpr double kMegabyte = 1024.0;  // /proc gives kB
constexpr char kBaselineVariable[] = "STRATOLINE_BENCH_BASELINE_LAYOUT";
constexpr char kBenchmarkName[] = "GimpCanvasWrapOpenOverThePhoto";

struct PhotoSize {
    std::int64_t width;
    std::int64_t height;
};
constexpr PhotoSize kPhotos[] = {{600, 400}, {6000, 4000}, {12250, 8165}};

// The openings of the dialog with the layout plug-in program `layoutProgram` on the photo of the
// state's width and height.
void openOverThePhoto(benchmark::State& state, const fs::path& layoutProgram) {
    const testsupport::TemporaryFolder folder;
    const std::string photo =
        gimpbench::photoScript(state.range(0), state.range(1), kOneLayer,
                               color::standardProfilePath(color::StandardProfile::Srgb));
    const fs::path report = folder.path() / "times.txt";
    for (auto _ : state) {
        const fs::path gimpFolder = folder.path() / "gimp";
        fs::remove_all(gimpFolder);
        fs::remove(report);
        state.counters["load"] = gimpbench::loadAverage();
        if (!gimptest::makeGimpFolder(gimpFolder, {layoutProgram, STRATOLINE_GIMP_PLUGIN})) {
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
        gimpbench::countEachOpening(
            calls, openings,
            [&](const std::string& prefix, std::int64_t call,
                const gimpbench::LayoutOpeningTimes& times) {
                state.counters[prefix + "process_s"] = secondsAfter(call, times.processStart);
                state.counters[prefix + "layout_call_s"] = secondsAfter(call, times.layoutCall);
                state.counters[prefix + "dialog_s"] = secondsAfter(call, times.dialogShown);
                state.counters[prefix + "peak_MB"] = static_cast<double>(times.peakKb) / kMegabyte;
                state.counters[prefix + "gimp_peak_MB"] =
                    static_cast<double>(times.gimpPeakKb) / kMegabyte;
            });
    }
}

void addOpening(const std::string& name, const fs::path& layoutProgram, const PhotoSize& photo) {
    benchmark::RegisterBenchmark(name.c_str(), openOverThePhoto, layoutProgram)
        ->Args({photo.width, photo.height})
        ->Iterations(1)
        ->Unit(benchmark::kSecond);
}

}  // namespace

int main(int argc, char** argv) {
    const char* baseline = std::getenv(kBaselineVariable);
    for (const PhotoSize& photo : kPhotos) {
        if (baseline != nullptr && *baseline != '\0') {
            addOpening(std::string(kBenchmarkName) + "/baseline", baseline, photo);
        }
        addOpening(kBenchmarkName, STRATOLINE_GIMP_LAYOUT_PLUGIN, photo);
    }
    return gimpbench::runOnDisplay(argc, argv);
}
