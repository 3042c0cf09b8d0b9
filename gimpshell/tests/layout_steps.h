// The scripted user of the layout dialog in the GIMP plug-in's process: the script the test
// hands it in the variable STRATOLINE_GIMP_TEST_LAYOUT, and the report it writes back into the
// file STRATOLINE_GIMP_TEST_LAYOUT_REPORT. A script is steps separated by ';', each of fields
// separated by '|':
//   choose|<pop-up>|<title>     the item of that title of the layout window's pop-up
//   item|<pop-up>|<index>       the item at that index of the layout window's pop-up
//   on|<check box>              the layout window's check box switched on
//   press|<window>|<button>     the button pressed once the window shows it
//   alert                       the alert that comes up answered with its default button
//   screenshot|<window>|<file>  the screen saved once the window has stood a while
//   preview|<file>              the layout window's preview, as it is drawn, saved as a PNG
// The report also says how long after the plug-in's process started, which GIMP starts at the
// procedure's call, the layout window was first painted, and the largest image GIMP held beside
// those open before the plug-in ran until then, while the preview's pictures were made.
#pragma once

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "hook_support.h"

namespace layoutsteps {

inline constexpr char kStepsVariable[] = "STRATOLINE_GIMP_TEST_LAYOUT";
inline constexpr char kReportVariable[] = "STRATOLINE_GIMP_TEST_LAYOUT_REPORT";
inline constexpr char kStepSeparator = ';';
inline constexpr char kFieldSeparator = '|';
inline constexpr char kChoose[] = "choose";
inline constexpr char kItem[] = "item";
inline constexpr char kSwitchOn[] = "on";
inline constexpr char kPress[] = "press";
inline constexpr char kAlert[] = "alert";
inline constexpr char kScreenshot[] = "screenshot";
inline constexpr char kPreview[] = "preview";
/// The layout dialog's window.
inline constexpr char kLayoutWindow[] = "Resource";

struct LayoutReport {
    bool done = false;
    std::string waitingFor;
    std::vector<std::string> unexpectedAlerts;
    std::vector<std::string> answeredAlerts;
    /// The informative texts of those alerts, in their order, each as one line (oneLine).
    std::vector<std::string> answeredInformatives;
    /// Seconds from the process's start to the layout window's first paint; -1 when it never
    /// showed.
    double shownSeconds = -1;
    /// The largest image (by its pixels) GIMP held until the layout window showed, beside those
    /// open before; 0 x 0 when there was none.
    int largestCopyWidth = 0;
    int largestCopyHeight = 0;
};

inline void writeReport(const LayoutReport& report, const std::filesystem::path& path) {
    std::ofstream out(path);
    out << "done " << report.done << "\nwaiting " << report.waitingFor << "\nshown "
        << report.shownSeconds << "\ncopy " << report.largestCopyWidth << " "
        << report.largestCopyHeight << "\n";
    for (const std::string& alert : report.unexpectedAlerts) {
        out << "unexpected " << alert << "\n";
    }
    for (const std::string& alert : report.answeredAlerts) {
        out << "answered " << alert << "\n";
    }
    for (const std::string& informative : report.answeredInformatives) {
        out << "informative " << hooktest::oneLine(informative) << "\n";
    }
}

inline std::optional<LayoutReport> readReport(const std::filesystem::path& path) {
    std::ifstream in(path);
    if (!in) {
        return std::nullopt;
    }
    LayoutReport report;
    for (std::string line; std::getline(in, line);) {
        const std::size_t space = line.find(' ');
        const std::string name = line.substr(0, space);
        const std::string value = space == std::string::npos ? "" : line.substr(space + 1);
        if (name == "done") {
            report.done = value == "1";
        } else if (name == "waiting") {
            report.waitingFor = value;
        } else if (name == "unexpected") {
            report.unexpectedAlerts.push_back(value);
        } else if (name == "answered") {
            report.answeredAlerts.push_back(value);
        } else if (name == "informative") {
            report.answeredInformatives.push_back(value);
        } else if (name == "shown") {
            report.shownSeconds = std::stod(value);
        } else if (name == "copy") {
            std::istringstream(value) >> report.largestCopyWidth >> report.largestCopyHeight;
        }
    }
    return report;
}

}  // namespace layoutsteps
