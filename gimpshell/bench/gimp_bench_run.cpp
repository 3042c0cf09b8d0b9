// The GIMP benchmarks' scripts and call moments.
#include "gimp_bench_run.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <future>
#include <iterator>

namespace gimpbench {

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr double kNanosecondsPerSecond = 1e9;
constexpr std::chrono::milliseconds kOutputPoll{1};
// The message the script gives just before each call of the procedure.
constexpr char kCallMark[] = "bench: calling the procedure";
// How long GIMP shows the photo in its window before the procedure is chosen: long enough for
// GIMP to have drawn the largest photo.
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

}  // namespace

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

std::string savingScript(const std::string& photo, const fs::path& file) {
    const std::string name = std::string(1, '"').append(file.string()).append(1, '"');
    const std::string drawable = "(car (gimp-image-get-active-drawable image))";
    const std::string save =
        file.extension() == ".xcf"
            ? "(gimp-xcf-save 0 image " + drawable + " " + name + " " + name + ")"
            : "(file-tiff-save RUN-NONINTERACTIVE image " + drawable + " " + name + " " + name +
                  " 0)";
    return "(let* ((image " + photo + ")) " + save + " (gimp-image-delete image))";
}

std::string openingScript(const std::string& photo, bool shown, const std::string& procedure,
                          const std::string& runMode, int openings) {
    std::string script = "(let* ((image " + photo + ")) ";
    if (shown) {
        // Script-Fu waits in a process of its own, while GIMP draws.
        script = "(gimp-message-set-handler CONSOLE) " + script +
                 "(gimp-display-new image) (gimp-displays-flush) (let wait ((until (+ (realtime) " +
                 std::to_string(kShowingSeconds) + "))) (if (< (realtime) until) (wait until))) ";
    }
    for (int opening = 0; opening < openings; ++opening) {
        script += std::string("(gimp-message \"") + kCallMark + "\") (" + procedure + " " +
                  runMode + " image (car (gimp-image-get-active-drawable image))) ";
    }
    return script + ")";
}

namespace {

// The moments at which GIMP's output in the file `output` shows each call's message, watched while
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

}  // namespace

std::vector<std::int64_t> runWatchingCalls(
    benchmark::State& state, gimptest::Interface face, const fs::path& folder,
    const std::string& script, const std::vector<std::pair<std::string, std::string>>& variables,
    std::chrono::seconds limit) {
    std::future<void> gimp = std::async(std::launch::async, [&] {
        const gimptest::GimpRun run = gimptest::runGimp(face, folder, script, variables, limit);
        if (run.status != 0) {
            state.SkipWithError(("GIMP failed: " + run.output).c_str());
        }
    });
    std::vector<std::int64_t> moments = callMoments(folder / "gimp-output.txt", gimp);
    gimp.get();
    return moments;
}

std::int64_t nanoseconds(Clock::time_point time) {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(time.time_since_epoch()).count();
}

double secondsAfter(std::int64_t from, std::int64_t to) {
    return static_cast<double>(to - from) / kNanosecondsPerSecond;
}

double loadAverage() {
    double load = 0.0;
    std::ifstream("/proc/loadavg") >> load;
    return load;
}

int runOnDisplay(int argc, char** argv, const char* screen) {
    const qt_test::XvfbDisplay display(screen);
    qt_test::useAsTheProcessDisplay(display);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

}  // namespace gimpbench
