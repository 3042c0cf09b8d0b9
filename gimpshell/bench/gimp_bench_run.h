// What the GIMP benchmarks share: the Script-Fu of the photo GIMP makes and of the procedure's
// calls, each announced by a message, and the moments at which GIMP's output shows the messages.
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "gimp_run.h"
#include "qt/xvfb_display.h"

namespace gimpbench {

/// The photo's resolution in pixels an inch.
inline constexpr int kResolution = 300;

/// The Script-Fu expression of a new 16-bit RGB photo of `width` × `height` pixels and `layers`
/// layers: the first a gradient from the upper left to the lower right corner, each one above it a
/// smaller, half-transparent gradient of other colours set off from the corner, at kResolution
/// pixels per inch, in the colour space of the profile file `profile` (GIMP takes it by its URI).
std::string photoScript(std::int64_t width, std::int64_t height, std::int64_t layers,
                        const std::filesystem::path& profile);

/// The batch command that saves the photo `photo` (an expression of photoScript) into the file
/// `file`: GIMP's own XCF for a name ending in ".xcf", with every layer, else an uncompressed TIFF
/// of its one layer.
std::string savingScript(const std::string& photo, const std::filesystem::path& file);

/// The batch command: the photo made (and, when `shown`, shown in a window of its own for a while,
/// GIMP's messages going to its output as gimp-console's do), then the procedure `procedure` run
/// `openings` times in the mode `runMode` on the photo and its active drawable, each call
/// announced by a message.
std::string openingScript(const std::string& photo, bool shown, const std::string& procedure,
                          const std::string& runMode, int openings);

/// Runs GIMP with `face` on its folder `folder` and the batch command `script`, the environment
/// with `variables` added, for at most `limit`, and gives the moments, in nanoseconds of the
/// monotonic clock, at which GIMP's output showed each call's message; the benchmark `state` is
/// skipped with GIMP's output when GIMP fails.
std::vector<std::int64_t> runWatchingCalls(
    benchmark::State& state, gimptest::Interface face, const std::filesystem::path& folder,
    const std::string& script, const std::vector<std::pair<std::string, std::string>>& variables,
    std::chrono::seconds limit);

double secondsAfter(std::int64_t from, std::int64_t to);

/// `time` in nanoseconds of the monotonic clock, as the hooks' reports give their moments.
std::int64_t nanoseconds(std::chrono::steady_clock::time_point time);

/// Calls `count(prefix, call, times)` for each opening of `openings`, with the prefix of its
/// counters ("" for the first, "later_" for the next), the moment of its call (the moment of
/// `calls` at its place, bounded by its process's start, which a call seen late comes after) and
/// its times.
template <typename Times, typename Count>
void countEachOpening(const std::vector<std::int64_t>& calls, const std::vector<Times>& openings,
                      Count count) {
    for (std::size_t opening = 0; opening < openings.size() && opening < calls.size(); ++opening) {
        const Times& times = openings[opening];
        count(opening == 0 ? "" : "later_", std::min(calls[opening], times.processStart), times);
    }
}

/// The machine's load average over the last minute.
double loadAverage();

/// The screen of a person's desktop, on which GIMP's window and the dialog have room as there.
inline constexpr char kPersonsScreen[] = "1600x1000x24";

/// Runs the program's benchmarks on a private X server with one screen of the Xvfb geometry
/// `screen`, which GIMP and the plug-ins it starts inherit (offscreen when none starts); the
/// benchmark program's main.
int runOnDisplay(int argc, char** argv, const char* screen = qt_test::XvfbDisplay::kDefaultScreen);

}  // namespace gimpbench
