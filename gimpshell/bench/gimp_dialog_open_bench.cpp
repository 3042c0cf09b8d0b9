// Opening the print dialog from GIMP: gimp-console loads a 16-bit RGB photo tagged with the
// desktop's sRGB profile and runs "Print with Stratoline…" on it twice in one session (the first
// and a later opening), with the plug-in installed in a GIMP folder of the run's own and the test
// printer installed; the benchmark's hook in the plug-in's process (dialog_timing_hook.cpp) notes
// the moments and closes each dialog once its preview is drawn.
//
// Each moment counts from the procedure's call, which the script announces with a message just
// before it (the message is seen a few milliseconds late, so the plug-in's process start bounds the
// call when it comes first): "process_s" until the plug-in's process started, "dialog_call_s" until
// the shell calls the print plug-in, "window_s" until the main window is painted (the goal is 1 s
// for the 24-megapixel photo), "preview_s" until the preview is painted with the photo (the goal is
// 1.5 s); "peak_MB" is the plug-in process's peak resident size. The "later_" counters are those of
// the second opening. The photo's width and height are the benchmark's arguments. The plug-in
// refuses to open while more than one image-editing host runs on the machine, so run it where none
// does (or in a process namespace of its own: unshare --pid --fork --mount-proc).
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

#include "dialog_timing.h"
#include "gimp_run.h"
#include "image_file.h"
#include "installed_printer.h"
#include "journey_support.h"
#include "qt/xvfb_display.h"
#include "support/temporary_folder.h"
#include "test_hook.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr double kResolution = 300;
constexpr double kMegabyte = 1024.0;  // /proc gives kB
constexpr double kNanosecondsPerSecond = 1e9;
constexpr std::chrono::seconds kGimpTime{600};
constexpr std::chrono::milliseconds kOutputPoll{1};
constexpr int kOpenings = 2;
// The message the script gives just before each call of the procedure.
constexpr char kCallMark[] = "bench: calling the print procedure";

// The batch command: the photo loaded, then the procedure called `kOpenings` times, each call
// announced by the call mark.
std::string openingScript(const fs::path& photo) {
    std::string script = "(let* ((image (car (gimp-file-load RUN-NONINTERACTIVE \"" +
                         photo.string() + "\" \"" + photo.filename().string() + "\")))) ";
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

void GimpDialogOpen(benchmark::State& state) {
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
    host::Image image =
        journey::gradientImage(static_cast<std::uint32_t>(state.range(0)),
                               static_cast<std::uint32_t>(state.range(1)), kResolution);
    image.iccProfile = journey::desktopSrgbProfile();
    const fs::path photo = folder.path() / "photo.tif";
    if (!host::writeTiff(image, photo, &error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    image = {};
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
                gimptest::Interface::None, gimpFolder, openingScript(photo), variables, kGimpTime);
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
            state.counters[prefix + "peak_MB"] =
                static_cast<double>(times.peakResidentKb) / kMegabyte;
        }
    }
}

BENCHMARK(GimpDialogOpen)
    ->Args({600, 400})
    ->Args({6000, 4000})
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
