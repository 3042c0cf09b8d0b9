// What the dialog-opening benchmark and its hook in the plug-in's process tell each other: the
// variable naming the report file, and the report's lines, one opening of the dialog a line, each
// moment in nanoseconds of the machine's monotonic clock (which steady_clock reads in every
// process alike).
#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <vector>

namespace gimpbench {

/// The file the hook appends a line to at each opening's end.
inline constexpr char kTimingReportVariable[] = "STRATOLINE_GIMP_BENCH_REPORT";

struct OpeningTimes {
    std::int64_t processStart = 0;      ///< the plug-in's process started
    std::int64_t dialogCall = 0;        ///< the shell calls the print plug-in
    std::int64_t windowShown = 0;       ///< the main window is shown
    std::int64_t previewDrawn = 0;      ///< the preview has been painted with the photo in it
    std::int64_t previewReadStart = 0;  ///< the dialog asks the host for the preview's first row
    std::int64_t previewReadEnd = 0;    ///< the dialog has read the preview's rows
    long peakResidentKb = 0;            ///< the plug-in process's peak resident size
};

inline void appendTimes(const OpeningTimes& times, const std::filesystem::path& path) {
    std::ofstream(path, std::ios::app)
        << times.processStart << ' ' << times.dialogCall << ' ' << times.windowShown << ' '
        << times.previewDrawn << ' ' << times.previewReadStart << ' ' << times.previewReadEnd << ' '
        << times.peakResidentKb << '\n';
}

inline std::vector<OpeningTimes> readTimes(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::vector<OpeningTimes> openings;
    OpeningTimes times;
    while (in >> times.processStart >> times.dialogCall >> times.windowShown >>
           times.previewDrawn >> times.previewReadStart >> times.previewReadEnd >>
           times.peakResidentKb) {
        openings.push_back(times);
    }
    return openings;
}

}  // namespace gimpbench
