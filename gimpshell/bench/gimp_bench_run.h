// What the GIMP benchmarks share: the Script-Fu of the photo GIMP makes and of the procedure's
// calls, each announced by a message, and the moments at which GIMP's output shows the messages.
#pragma once

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "gimp_run.h"

namespace gimpbench {

/// The photo's resolution in pixels an inch.
inline constexpr int kResolution = 300;

/// The Script-Fu expression of a new 16-bit RGB photo of `width` × `height` pixels and `layers`
/// layers: the first a gradient from the upper left to the lower right corner, each one above it a
/// smaller, half-transparent gradient of other colours set off from the corner, at kResolution
/// pixels per inch, in the colour space of the profile file `profile` (GIMP takes it by its URI).
std::string photoScript(std::int64_t width, std::int64_t height, std::int64_t layers,
                        const std::filesystem::path& profile);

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

/// Runs the program's benchmarks on a private X server, which GIMP and the plug-ins it starts
/// inherit (offscreen when none starts); the benchmark program's main.
int runOnDisplay(int argc, char** argv);

}  // namespace gimpbench
