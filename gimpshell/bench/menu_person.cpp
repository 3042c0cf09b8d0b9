// The person choosing Print with Stratoline… from GIMP's File menu.
#include "menu_person.h"

#include <signal.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <thread>

#include "gimp_bench_run.h"
#include "qt/window_search.h"

namespace gimpbench {

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// GIMP has settled, done with drawing the photo, its thumbnails and its layer previews, once its
// process takes less than this share of a processor over a span.
constexpr double kSettledShare = 0.05;
constexpr std::chrono::seconds kSettledSpan{2};
constexpr std::chrono::milliseconds kReportPoll{50};
// A person's pace: a menu is drawn before its item is looked for, and GIMP's window is active
// again after a dialog before its menu is opened.
constexpr std::chrono::milliseconds kMenuShowing{700};
constexpr std::chrono::seconds kAfterDialog{2};
// The File menu's items under Print with Stratoline… in the benchmark's GIMP (whose plug-ins are
// ours and the few gimp_run.h installs): Copy Image Location, Show in File Manager, Close View,
// Close All and Quit. The menu opens on its first item, from which Up goes round to the last.
constexpr int kUpToPrint = 6;
// The /proc/PID/stat fields of the process's user and system time, in clock ticks, counted from
// the field after the command's closing parenthesis (field 3, the state).
constexpr int kUserTimeField = 14;
constexpr int kFirstFieldAfterCommand = 3;

// The processor time process `pid` has taken so far, user and system, in seconds; negative once
// it is gone.
double processorSeconds(int pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    const std::string stat((std::istreambuf_iterator<char>(in)), {});
    const std::size_t command = stat.rfind(')');
    if (command == std::string::npos) {
        return -1;
    }
    std::istringstream fields(stat.substr(command + 2));
    std::string field;
    for (int number = kFirstFieldAfterCommand; number < kUserTimeField; ++number) {
        fields >> field;
    }
    long long user = 0, system = 0;
    fields >> user >> system;
    return static_cast<double>(user + system) / static_cast<double>(::sysconf(_SC_CLK_TCK));
}

// Waits until GIMP, process `pid`, has settled; false when it has not within `patience`.
bool waitUntilSettled(int pid, std::chrono::seconds patience) {
    const auto deadline = Clock::now() + patience;
    const double span = std::chrono::duration<double>(kSettledSpan).count();
    for (double before = processorSeconds(pid); before >= 0 && Clock::now() < deadline;) {
        std::this_thread::sleep_for(kSettledSpan);
        const double after = processorSeconds(pid);
        if (after >= 0 && after - before < kSettledShare * span) {
            return true;
        }
        before = after;
    }
    return false;
}

std::size_t reportLines(const fs::path& report) {
    std::ifstream in(report);
    std::size_t lines = 0;
    for (std::string line; std::getline(in, line);) {
        ++lines;
    }
    return lines;
}

// Waits until the report has `lines` lines; false when it has not within `patience`.
bool waitForReport(const fs::path& report, std::size_t lines, std::chrono::seconds patience) {
    const auto deadline = Clock::now() + patience;
    while (reportLines(report) < lines) {
        if (Clock::now() >= deadline) {
            return false;
        }
        std::this_thread::sleep_for(kReportPoll);
    }
    return true;
}

}  // namespace

PersonsChoices printFromTheMenu(const PersonAtGimp& person) {
    PersonsChoices choices;
    const std::string on = "DISPLAY='" + person.display + "' timeout " +
                           std::to_string(person.patience.count()) + " xdotool ";
    const auto run = [&](const std::string& command) {
        return std::system((on + command + " >/dev/null 2>&1").c_str()) == 0;
    };
    const auto saveScreen = [&](const char* suffix) {
        const std::string file = person.shotsStem.string() + suffix;
        return std::system(("DISPLAY='" + person.display + "' import -window root '" + file + "'")
                               .c_str()) == 0;
    };
    // Titled "[photo] (imported)" for a TIFF, "photo.xcf" for GIMP's own file.
    const std::string photoWindow = qt_test::findVisibleWindow(
        person.display, "--name '" + person.photoName + "'", person.patience);
    if (photoWindow.empty()) {
        choices.failure = "GIMP showed no window of the photo";
        return choices;
    }
    const int gimp = qt_test::windowProcess(person.display, photoWindow);
    // Keys go to the focused window through the server, as a keyboard's do; the pointer is away
    // from GIMP, so that it selects nothing in the menu.
    const std::string focus = "windowfocus --sync " + photoWindow;
    std::string upToPrint = "key";
    for (int press = 0; press < kUpToPrint; ++press) {
        upToPrint += " Up";
    }
    const auto chooseEach = [&]() -> std::string {
        if (gimp == 0 || !waitUntilSettled(gimp, person.patience)) {
            return "GIMP did not settle after showing the photo";
        }
        for (int opening = 0; opening < person.openings; ++opening) {
            if (!run("mousemove 0 0") || (opening == 0 && !saveScreen("-shown.png")) ||
                !run(focus) || !run("key alt+f")) {
                return "the File menu could not be opened";
            }
            std::this_thread::sleep_for(kMenuShowing);
            if (!run(upToPrint) || (opening == 0 && !saveScreen("-menu.png"))) {
                return "Print with Stratoline… could not be found in the menu";
            }
            const auto chosen = Clock::now();
            if (!run("key Return")) {
                return "Print with Stratoline… could not be chosen";
            }
            choices.chosen.push_back(nanoseconds(chosen));
            if (!waitForReport(person.report, static_cast<std::size_t>(opening) + 1,
                               person.patience)) {
                return "the print dialog was not done with (is another image-editing host "
                       "running?)";
            }
            std::this_thread::sleep_for(kAfterDialog);
        }
        return run(focus) && run("key ctrl+q") ? "" : "GIMP could not be quit";
    };
    choices.failure = chooseEach();
    // A GIMP the person could not quit is ended at once instead of at its run's time limit.
    if (!choices.failure.empty() && gimp != 0) {
        ::kill(gimp, SIGTERM);
    }
    return choices;
}

}  // namespace gimpbench
