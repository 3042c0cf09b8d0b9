// Opening the print dialog from GIMP: GIMP makes a 16-bit RGB photo of the benchmark's width and
// height (a diagonal gradient at 300 pixels per inch, tagged with the desktop's sRGB profile; made
// in GIMP itself, so that no file of gigabytes is written or loaded), of one layer or of the
// benchmark's number of layers (each one above the first a smaller, half-transparent gradient of
// other colours, set off from the corner) and runs "Print with
// Stratoline…" on it twice in one session (the first and a later opening), with the plug-in
// installed in a GIMP folder of the run's own and the test printer installed; the benchmark's
// hook in the plug-in's process (dialog_timing_hook.cpp) notes the moments and closes each dialog
// once its preview is drawn. GimpDialogOpen runs gimp-console, which shows the photo nowhere;
// GimpDialogOpenOverThePhoto runs GIMP with its window, which shows the photo for a while before
// the print is chosen, as a person's GIMP does (and so has reduced it for its own display).
//
// Each moment counts from the procedure's call, which the script announces with a message just
// before it (the message is seen a few milliseconds late, so the plug-in's process start bounds the
// call when it comes first): "process_s" until the plug-in's process started, "dialog_call_s" until
// the shell calls the print plug-in, "window_s" until the main window is painted (the goal is 1 s
// for the 24-megapixel photo), "preview_s" until the preview is painted with the photo (the goal is
// 1.5 s); "preview_read_s" is how long the host took to hand over the preview's rows (GIMP's own
// reduction of the photo), and "peak_MB" the plug-in process's peak resident size. The "later_"
// counters are those of the second opening. The photos are 600 × 400, 24, 100 and 300
// megapixels of one layer, and 24 and 100 megapixels of two and of five layers. The plug-in refuses
// to open while more than one image-editing host runs on the machine, so run it where none does (or
// in a process namespace of its own: unshare --pid --fork
// --mount-proc).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <future>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "color/standard_profiles.h"
#include "dialog_timing.h"
#include "gimp_run.h"
#include "installed_printer.h"
#include "journey_support.h"
#include "qt/xvfb_display.h"
#include "support/temporary_folder.h"
#include "test_hook.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int kResolution = 300;
constexpr double kMegabyte = 1024.0;  // /proc gives kB
constexpr double kNanosecondsPerSecond = 1e9;
constexpr std::chrono::seconds kGimpTime{600};
constexpr std::chrono::milliseconds kOutputPoll{1};
constexpr int kOpenings = 2;
// The message the script gives just before each call of the procedure.
constexpr char kCallMark[] = "bench: calling the print procedure";
// How long GIMP shows the photo in its window before the print is chosen: long enough for GIMP to
// have drawn the largest photo.
constexpr int kShowingSeconds = 25;

// A layer above the first covers this share of the photo's width and height, set off from the
// corner by a step of the share left over for each layer, at this opacity.
constexpr double kUpperLayerShare = 0.8;
constexpr int kUpperLayerOpacity = 50;

// The Script-Fu expression of a layer `name` of `width` × `height` pixels at (`left`, `top`) of
// the photo `image`, of `type` and `opacity`, put above the others and filled with a gradient from
// its upper left to its lower right corner between the foreground colour `from` and the
// background colour `to`.
std::string layerScript(const std::string& name, std::int64_t left, std::int64_t top,
                        std::int64_t width, std::int64_t height, const char* type, int opacity,
                        const char* from, const char* to) {
    const std::string w = std::to_string(width), h = std::to_string(height);
    return "(let ((layer (car (gimp-layer-new image " + w + " " + h + " " + type + " \"" + name +
           "\" " + std::to_string(opacity) +
           " LAYER-MODE-NORMAL)))) (gimp-image-insert-layer image layer 0 0) "
           "(gimp-layer-set-offsets layer " +
           std::to_string(left) + " " + std::to_string(top) + ") (gimp-context-set-foreground '" +
           from + ") (gimp-context-set-background '" + to +
           ") (gimp-drawable-edit-gradient-fill layer GRADIENT-LINEAR 0 FALSE 1 0 FALSE 0 0 " + w +
           " " + h + ")) ";
}

// The Script-Fu expression of a new 16-bit RGB photo of `width` × `height` pixels and `layers`
// layers: the first a gradient from the upper left to the lower right corner, the others smaller
// ones above it, at kResolution pixels per inch, in the colour space of the profile file
// `profile` (GIMP takes it by its URI).
std::string photoScript(std::int64_t width, std::int64_t height, std::int64_t layers,
                        const fs::path& profile) {
    const std::string w = std::to_string(width), h = std::to_string(height);
    const std::string ppi = std::to_string(kResolution);
    std::string script =
        "(let* ((image (car (gimp-image-new " + w + " " + h +
        " RGB)))) (gimp-image-undo-disable image) (gimp-image-convert-precision "
        "image PRECISION-U16-GAMMA) " +
        layerScript("photo", 0, 0, width, height, "RGB-IMAGE", 100, "(230 40 20)", "(20 110 240)");
    const auto upperWidth = static_cast<std::int64_t>(width * kUpperLayerShare);
    const auto upperHeight = static_cast<std::int64_t>(height * kUpperLayerShare);
    for (std::int64_t layer = 1; layer < layers; ++layer) {
        script +=
            layerScript("layer " + std::to_string(layer), (width - upperWidth) * layer / layers,
                        (height - upperHeight) * layer / layers, upperWidth, upperHeight,
                        "RGBA-IMAGE", kUpperLayerOpacity, "(250 230 40)", "(40 200 90)");
    }
    return script + "(gimp-image-set-resolution image " + ppi + " " + ppi +
           ") (gimp-image-set-color-profile-from-file image \"file://" + profile.string() +
           "\") image)";
}

// The batch command: the photo made (and, when `shown`, shown in a window of its own for
// kShowingSeconds, GIMP's messages going to its output as gimp-console's do), then the procedure
// called `kOpenings` times, each call announced by the call mark.
std::string openingScript(const std::string& photo, bool shown) {
    std::string script = "(let* ((image " + photo + ")) ";
    if (shown) {
        // Script-Fu waits in a process of its own, while GIMP draws.
        script = "(gimp-message-set-handler CONSOLE) " + script +
                 "(gimp-display-new image) (gimp-displays-flush) (let wait ((until (+ (realtime) " +
                 std::to_string(kShowingSeconds) + "))) (if (< (realtime) until) (wait until))) ";
    }
    for (int opening = 0; opening < kOpenings; ++opening) {
        script += std::string("(gimp-message \"") + kCallMark +
                  "\") (plug-in-stratoline-print RUN-NONINTERACTIVE image (car "
                  "(gimp-image-get-active-drawable image))) ";
    }
    return script + ")";
}

std::int64_t nanoseconds(Clock::time_point time) {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(time.time_since_epoch()).count();
}

// The moments at which GIMP's output shows each call mark, watched in the output file while
// `gimp` runs; the file is read again from its start at each growth.
std::vector<std::int64_t> callMoments(const fs::path& output, std::future<void>& gimp) {
    std::vector<std::int64_t> moments;
    std::uintmax_t seenSize = 0;
    while (gimp.wait_for(kOutputPoll) != std::future_status::ready) {
        std::error_code error;
        const std::uintmax_t size = fs::file_size(output, error);
        if (error || size == seenSize) {
            continue;
        }
        const Clock::time_point seen = Clock::now();
        seenSize = size;
        std::ifstream in(output);
        const std::string text((std::istreambuf_iterator<char>(in)), {});
        std::size_t marks = 0;
        for (std::size_t at = text.find(kCallMark); at != std::string::npos;
             at = text.find(kCallMark, at + 1)) {
            ++marks;
        }
        while (moments.size() < marks) {
            moments.push_back(nanoseconds(seen));
        }
    }
    return moments;
}

double secondsAfter(std::int64_t from, std::int64_t to) {
    return static_cast<double>(to - from) / kNanosecondsPerSecond;
}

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
    const std::string photo = photoScript(state.range(0), state.range(1), state.range(2),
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
        std::future<void> gimp = std::async(std::launch::async, [&] {
            const gimptest::GimpRun run = gimptest::runGimp(
                face, gimpFolder, openingScript(photo, face == gimptest::Interface::Shown),
                variables, kGimpTime);
            if (run.status != 0) {
                state.SkipWithError(("GIMP failed: " + run.output).c_str());
            }
        });
        const std::vector<std::int64_t> calls = callMoments(gimpFolder / "gimp-output.txt", gimp);
        gimp.get();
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
    // GIMP and the plug-in it starts inherit the display.
    const qt_test::XvfbDisplay display;
    if (!display.name().empty()) {
        ::setenv("DISPLAY", display.name().c_str(), 1);
        ::setenv("QT_QPA_PLATFORM", "xcb", 1);
        // No desktop session here: without a bus address libdbus would start one.
        ::setenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/session-bus", 1);
    } else {
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
