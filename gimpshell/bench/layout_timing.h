// What the canvas-wrap benchmark and its hook in the layout plug-in's process tell each other: the
// variable naming the report file, and the report's lines, one opening of the layout dialog a
// line, each moment in nanoseconds of the machine's monotonic clock, each peak in kB.
#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <vector>

namespace gimpbench {

/// The file the hook appends a line to at each opening's end.
inline constexpr char kLayoutReportVariable[] = "STRATOLINE_GIMP_LAYOUT_BENCH_REPORT";

struct LayoutOpeningTimes {
    std::int64_t processStart = 0;  ///< the plug-in's process started
    std::int64_t layoutCall = 0;    ///< the shell calls the layout plug-in
    std::int64_t dialogShown = 0;   ///< the layout dialog is first painted
    std::int64_t peakKb = 0;        ///< the plug-in process's peak resident size
    std::int64_t gimpPeakKb = 0;    ///< GIMP's peak resident size when the dialog is painted
};

inline void appendTimes(const LayoutOpeningTimes& times, const std::filesystem::path& path) {
    std::ofstream(path, std::ios::app)
        << times.processStart << ' ' << times.layoutCall << ' ' << times.dialogShown << ' '
        << times.peakKb << ' ' << times.gimpPeakKb << '\n';
}

inline std::vector<LayoutOpeningTimes> readLayoutTimes(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::vector<LayoutOpeningTimes> openings;
    LayoutOpeningTimes times;
    while (in >> times.processStart >> times.layoutCall >> times.dialogShown >> times.peakKb >>
           times.gimpPeakKb) {
        openings.push_back(times);
    }
    return openings;
}

}  // namespace gimpbench
