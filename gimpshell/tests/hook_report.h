// What the test's hook in the GIMP plug-in's process reports, and the variables through which the
// test talks to it: written there as lines of a name and a value, read back by the test.
#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "hook_support.h"

namespace hooktest {

inline constexpr char kStepsVariable[] = "STRATOLINE_GIMP_TEST_STEPS";
inline constexpr char kReportVariable[] = "STRATOLINE_GIMP_TEST_REPORT";
inline constexpr char kScreenshotVariable[] = "STRATOLINE_GIMP_TEST_SCREENSHOT";
/// A command the user runs to its end once the print dialog is open, before pressing Print: a
/// program of the same user that ends while the dialog stays open.
inline constexpr char kBesideVariable[] = "STRATOLINE_GIMP_TEST_BESIDE";
inline constexpr char kPrintSteps[] = "print";
/// The print's steps after printing in the background is switched on in the environment settings.
inline constexpr char kBackgroundPrintSteps[] = "background-print";
/// The same, the print ending with an alert, which the user reads and answers with OK.
inline constexpr char kBackgroundPrintAlertSteps[] = "background-print-alert";
inline constexpr char kScreenshotSteps[] = "screenshot";

struct HookReport {
    bool done = false;
    std::string waitingFor;
    std::vector<std::string> unexpectedAlerts;
    /// What the user read of the alert the steps answered (its title, message and informative text,
    /// as oneLine gives them); empty when none was.
    std::string answeredAlert;
    double selection[4] = {};
    int imageMode = 0;
    int bitsPerChannel = 0;
    std::uint32_t profileBytes = 0;
    long peakResidentKb = -1;
    std::string documentName;  ///< the name the host gave the image
    /// How many images GIMP held while the dialog stood open, before Print; -1 when not counted.
    int imagesWhileOpen = -1;
    /// The preview the host handed to the dialog: its size in pixels and its bytes (one a sample
    /// in the image's colour type, rows top first), kept in a file beside the report.
    std::uint32_t previewWidth = 0;
    std::uint32_t previewHeight = 0;
    std::vector<std::uint8_t> preview;
};

/// The file beside the report at `path` that holds the preview's bytes.
inline std::filesystem::path previewFile(std::filesystem::path path) {
    return path += ".preview";
}

inline void writeReport(const HookReport& report, const std::filesystem::path& path) {
    std::ofstream out(path);
    out << "done " << report.done << "\nwaiting " << report.waitingFor << "\n";
    for (const std::string& alert : report.unexpectedAlerts) {
        out << "alert " << alert << "\n";
    }
    out << "answered " << oneLine(report.answeredAlert) << "\n";
    out << "selection " << report.selection[0] << " " << report.selection[1] << " "
        << report.selection[2] << " " << report.selection[3] << "\nmode " << report.imageMode
        << "\nbits " << report.bitsPerChannel << "\nprofile " << report.profileBytes << "\npeak "
        << report.peakResidentKb << "\ndocument " << report.documentName << "\nimages "
        << report.imagesWhileOpen << "\npreview " << report.previewWidth << " "
        << report.previewHeight << "\n";
    std::ofstream(previewFile(path), std::ios::binary)
        .write(reinterpret_cast<const char*>(report.preview.data()),
               static_cast<std::streamsize>(report.preview.size()));
}

/// The report at `path`; none when the hook wrote none.
inline std::optional<HookReport> readReport(const std::filesystem::path& path) {
    std::ifstream in(path);
    if (!in) {
        return std::nullopt;
    }
    HookReport report;
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        std::string name;
        words >> name;
        std::string rest;
        std::getline(words >> std::ws, rest);
        std::istringstream values(rest);
        if (name == "done") {
            values >> report.done;
        } else if (name == "waiting") {
            report.waitingFor = rest;
        } else if (name == "alert") {
            report.unexpectedAlerts.push_back(rest);
        } else if (name == "answered") {
            report.answeredAlert = rest;
        } else if (name == "selection") {
            values >> report.selection[0] >> report.selection[1] >> report.selection[2] >>
                report.selection[3];
        } else if (name == "mode") {
            values >> report.imageMode;
        } else if (name == "bits") {
            values >> report.bitsPerChannel;
        } else if (name == "profile") {
            values >> report.profileBytes;
        } else if (name == "peak") {
            values >> report.peakResidentKb;
        } else if (name == "document") {
            report.documentName = rest;
        } else if (name == "images") {
            values >> report.imagesWhileOpen;
        } else if (name == "preview") {
            values >> report.previewWidth >> report.previewHeight;
        }
    }
    // Read whole at once: through stream iterators a byte at a time, a preview took a fifth of a
    // second in the tests' unoptimised build.
    std::ifstream preview(previewFile(path), std::ios::binary | std::ios::ate);
    if (preview) {
        report.preview.resize(static_cast<std::size_t>(preview.tellg()));
        preview.seekg(0);
        preview.read(reinterpret_cast<char*>(report.preview.data()),
                     static_cast<std::streamsize>(report.preview.size()));
    }
    return report;
}

}  // namespace hooktest
