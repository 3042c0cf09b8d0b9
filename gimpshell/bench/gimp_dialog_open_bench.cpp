// Opening the print dialog from GIMP: GIMP makes a 16-bit RGB photo of the benchmark's width and
// height (a diagonal gradient at 300 pixels per inch, tagged with the desktop's sRGB profile; made
// in GIMP itself), of one layer or of the benchmark's number of layers, and runs "Print with
// Stratoline…" on it twice in one session (the first and a later opening), with the plug-in
// installed in a GIMP folder of the run's own and the test printer installed; the benchmark's hook
// in the plug-in's process (dialog_timing_hook.cpp) notes the moments and closes each dialog once
// its preview is drawn. GimpDialogOpen runs gimp-console, which shows the photo nowhere, and calls
// the procedure from a script; GimpDialogOpenOverThePhoto runs GIMP with its window, which shows
// the photo for a while before the script calls the procedure (and so has reduced it for its own
// display). GimpDialogOpenAsAPerson is the opening as a person meets it: the photo is saved into a
// file first (a TIFF, or GIMP's own XCF for a photo of several layers), GIMP with its windows opens
// that file under a window manager, and once GIMP has settled after drawing it, a person at the
// display (menu_person.h) chooses File → Print with Stratoline… with real key presses, twice.
//
// Each moment counts from the procedure's call, which the script announces with a message just
// before it (the message is seen a few milliseconds late, so the plug-in's process start bounds the
// call when it comes first), or from the Return key on the menu item: "process_s" until the
// plug-in's process started, "dialog_call_s" until the shell calls the print plug-in, "window_s"
// until the main window is painted (the goal is 1 s for the 24-megapixel photo), "preview_s" until
// the preview is painted with the photo (the goal is 1.5 s); "preview_read_s" is how long the host
// took to hand over the preview's rows (GIMP's own reduction of the photo), "peak_MB" the plug-in
// process's peak resident size, and "load" the machine's load average over the last minute as
// GIMP starts. The "later_" counters are those of the second opening. The photos are 600 × 400,
// 24, 100 and 300 megapixels of one layer, and 24 and 100 megapixels of two and of five layers.
// The plug-in refuses to open while more than one image-editing host runs on the machine, so run
// it where none does (or in a process namespace of its own: unshare --pid --fork --mount-proc).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "color/standard_profiles.h"
#include "dialog_timing.h"
#include "gimp_bench_run.h"
#include "gimp_run.h"
#include "installed_printer.h"
#include "journey_support.h"
#include "menu_person.h"
#include "qt/window_manager.h"
#include "support/temporary_folder.h"
#include "test_hook.h"

namespace {

namespace fs = std::filesystem;
using gimpbench::secondsAfter;

constexpr double kMegabyte = 1024.0;  // /proc gives kB
constexpr std::chrono::seconds kGimpTime{600};
constexpr int kOpenings = 2;
constexpr char kPrintProcedure[] = "plug-in-stratoline-print";
// The photo's file as the person has it, named so that GIMP's window title tells it.
constexpr char kPhotoName[] = "photo";
// How long each of the person's waits lasts at most: GIMP opening a photo of gigabytes included.
constexpr std::chrono::seconds kPersonsPatience{300};

// The test printer, installed for the benchmark's run on the machine of a user's journeys; null,
// with the state skipped, where it cannot be.
std::unique_ptr<host::InstalledPrinter> installPrinter(benchmark::State& state,
                                                       journey::JourneyMachine& machine) {
    if (!machine.missing().empty()) {
        state.SkipWithError(machine.missing().c_str());
        return nullptr;
    }
    std::string error;
    std::unique_ptr<host::InstalledPrinter> printer =
        host::InstalledPrinter::install(machine.printer().address(), journey::kModel, &error);
    if (printer == nullptr) {
        state.SkipWithError(error.c_str());
    }
    return printer;
}

// A GIMP folder of its own at `gimpFolder` with the plug-in installed; false, with the state
// skipped, where it cannot be made.
bool freshGimpFolder(benchmark::State& state, const fs::path& gimpFolder) {
    fs::remove_all(gimpFolder);
    if (!gimptest::makeGimpFolder(gimpFolder, {STRATOLINE_GIMP_PLUGIN})) {
        state.SkipWithError("the plug-in cannot be installed");
        return false;
    }
    return true;
}

// What the plug-in's process needs beside GIMP's environment: the hook, its report file and the
// printer's scheduler.
std::vector<std::pair<std::string, std::string>> hookVariables(
    const fs::path& report, const host::InstalledPrinter& printer) {
    return {
        {gimpshell::kTestHookVariable, STRATOLINE_GIMP_BENCH_HOOK},
        {gimpbench::kTimingReportVariable, report.string()},
        {"CUPS_SERVER", printer.schedulerSocket().string()},
    };
}

// The openings' counters from the moments `calls` at which the procedure was called and the
// hook's report `report`; false, with the state skipped, when the dialog did not open twice with
// its preview.
bool countOpenings(benchmark::State& state, const std::vector<std::int64_t>& calls,
                   const fs::path& report) {
    const std::vector<gimpbench::OpeningTimes> openings = gimpbench::readTimes(report);
    if (openings.size() != kOpenings || calls.size() != kOpenings) {
        state.SkipWithError("the dialog did not open twice");
        return false;
    }
    for (const gimpbench::OpeningTimes& times : openings) {
        if (times.windowShown == 0 || times.previewDrawn == 0) {
            state.SkipWithError(
                "a dialog was refused or showed no preview (is another "
                "image-editing host running?)");
            return false;
        }
    }
    gimpbench::countEachOpening(
        calls, openings,
        [&](const std::string& prefix, std::int64_t call, const gimpbench::OpeningTimes& times) {
            state.counters[prefix + "process_s"] = secondsAfter(call, times.processStart);
            state.counters[prefix + "dialog_call_s"] = secondsAfter(call, times.dialogCall);
            state.counters[prefix + "window_s"] = secondsAfter(call, times.windowShown);
            state.counters[prefix + "preview_s"] = secondsAfter(call, times.previewDrawn);
            state.counters[prefix + "preview_read_s"] =
                secondsAfter(times.previewReadStart, times.previewReadEnd);
            state.counters[prefix + "peak_MB"] =
                static_cast<double>(times.peakResidentKb) / kMegabyte;
        });
    return true;
}

// The state's photo: width, height and layers.
std::string statePhoto(const benchmark::State& state) {
    return gimpbench::photoScript(state.range(0), state.range(1), state.range(2),
                                  color::standardProfilePath(color::StandardProfile::Srgb));
}

// The openings of the dialog on the photo of the state's width, height and number of layers, called
// from a script, with GIMP's window shown or not.
void openDialog(benchmark::State& state, gimptest::Interface face) {
    journey::JourneyMachine machine;
    const std::unique_ptr<host::InstalledPrinter> printer = installPrinter(state, machine);
    if (printer == nullptr) {
        return;
    }
    const testsupport::TemporaryFolder folder;
    const std::string photo = statePhoto(state);
    const fs::path report = folder.path() / "times.txt";
    for (auto _ : state) {
        const fs::path gimpFolder = folder.path() / "gimp";
        fs::remove(report);
        if (!freshGimpFolder(state, gimpFolder)) {
            return;
        }
        state.counters["load"] = gimpbench::loadAverage();
        const std::vector<std::int64_t> calls = gimpbench::runWatchingCalls(
            state, face, gimpFolder,
            gimpbench::openingScript(photo, face == gimptest::Interface::Shown, kPrintProcedure,
                                     "RUN-NONINTERACTIVE", kOpenings),
            hookVariables(report, *printer), kGimpTime);
        if (!countOpenings(state, calls, report)) {
            return;
        }
    }
}

void GimpDialogOpen(benchmark::State& state) {
    openDialog(state, gimptest::Interface::None);
}

void GimpDialogOpenOverThePhoto(benchmark::State& state) {
    openDialog(state, gimptest::Interface::Shown);
}

// The openings of the dialog from GIMP's menu, chosen by a person at GIMP's display, on the photo
// of the state's width, height and number of layers opened from its file.
void GimpDialogOpenAsAPerson(benchmark::State& state) {
    const char* display = std::getenv("DISPLAY");
    if (display == nullptr || *display == '\0' || !qt_test::WindowManager::installed()) {
        state.SkipWithError("a person's GIMP needs an X display and a window manager (openbox)");
        return;
    }
    const qt_test::WindowManager windowManager(display);
    journey::JourneyMachine machine;
    const std::unique_ptr<host::InstalledPrinter> printer = installPrinter(state, machine);
    if (printer == nullptr || !windowManager.running()) {
        if (printer != nullptr) {
            state.SkipWithError("the window manager did not start");
        }
        return;
    }
    const testsupport::TemporaryFolder folder;
    const fs::path gimpFolder = folder.path() / "gimp";
    const bool layered = state.range(2) > 1;
    const fs::path photo = folder.path() / (std::string(kPhotoName) + (layered ? ".xcf" : ".tif"));
    if (!freshGimpFolder(state, gimpFolder)) {
        return;
    }
    const gimptest::GimpRun made =
        gimptest::runGimp(gimptest::Interface::None, gimpFolder,
                          gimpbench::savingScript(statePhoto(state), photo), {}, kGimpTime);
    if (made.status != 0 || !fs::exists(photo)) {
        state.SkipWithError(("GIMP did not save the photo: " + made.output).c_str());
        return;
    }
    const fs::path report = folder.path() / "times.txt";
    const fs::path shots = fs::path(SCREENSHOT_DIR);
    fs::create_directories(shots);
    const gimpbench::PersonAtGimp person{
        .display = display,
        .photoName = kPhotoName,
        .report = report,
        .openings = kOpenings,
        .shotsStem =
            shots / ("gimp_dialog_open_as_a_person_" + std::to_string(state.range(0)) + "x" +
                     std::to_string(state.range(1)) + "x" + std::to_string(state.range(2))),
        .patience = kPersonsPatience,
    };
    for (auto _ : state) {
        fs::remove(report);
        if (!freshGimpFolder(state, gimpFolder)) {
            return;
        }
        state.counters["load"] = gimpbench::loadAverage();
        gimpbench::PersonsChoices choices;
        std::thread personAtTheDisplay([&] { choices = gimpbench::printFromTheMenu(person); });
        const gimptest::GimpRun gimp =
            gimptest::runGimp(gimptest::Interface::Shown, gimpFolder, "",
                              hookVariables(report, *printer), kGimpTime, {photo});
        personAtTheDisplay.join();
        if (!choices.failure.empty()) {
            state.SkipWithError((choices.failure + "; GIMP said: " + gimp.output).c_str());
            return;
        }
        if (!countOpenings(state, choices.chosen, report)) {
            return;
        }
    }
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
BENCHMARK(GimpDialogOpenAsAPerson)
    ->Args({600, 400, 1})
    ->Args({6000, 4000, 1})
    ->Args({12250, 8165, 2})
    ->Args({21215, 14145, 1})
    ->Iterations(1)
    ->Unit(benchmark::kSecond);

}  // namespace

int main(int argc, char** argv) {
    return gimpbench::runOnDisplay(argc, argv, gimpbench::kPersonsScreen);
}
