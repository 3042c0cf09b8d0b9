// The test-pattern preview's build as the dialog starts it: a 5 × 5 sheet of cells of about
// 200 × 200 points from the preview of a square 16-bit RGB photograph (its preview pixels are
// 8-bit RGB), with sharpening and proof preview on, from the layout through the three cell
// workers to the drawing of every cell. While it builds, the interface's events are turned
// through the port; the longest stretch between two turns (and before the first and after the
// last) is the longest an event could wait.
//
// Two cases: a build after a change of the pattern (counts, intervals, sizes: the profile set of
// the colour settings is kept), and a build after a change of the colour settings, which
// searches the profile set again (as the first build of an opening does).
//
// Reports the time per build and that longest wait; the goals are 150 ms and 50 ms at most.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <thread>
#include <vector>

#include "color/standard_profiles.h"
#include "main_dialog_fixture.h"
#include "pattern/pattern_view.h"
#include "pattern_view_fixture.h"
#include "preview_bench_scene.h"
#include "scripted_port.h"

namespace {

using preview_bench::kPerceptual;

using Clock = std::chrono::steady_clock;

constexpr std::uint16_t kRgb16Mode = 11;
constexpr std::uint16_t kSixteenBits = 16;
constexpr std::int32_t kPreviewSide = 1000;
constexpr std::int32_t kCells = 5;
constexpr ui::Size kFrame{1100, 1100};
constexpr std::uint32_t kPaperSide = 4200;  // 1/10 mm, a square sheet
constexpr std::int16_t kRelativeColorimetric = 3;
constexpr char kWindow[] = "PLPatternUI";
constexpr std::chrono::microseconds kIdleWait{200};

/// The opened dialog's preview over the shipped model, the image's Adobe RGB (1998) profile and
/// the driver's printer profile.
struct OpenedPattern {
    OpenedPattern()
        : host(kRgb16Mode, color::standardProfilePath(color::StandardProfile::AdobeRgb1998),
               kSixteenBits, pattern_test::PatternModel::kImageWidth),
          pixels(preview_bench::photograph(kPreviewSide, kPreviewSide)) {
        auto& model = host.model;
        preview_bench::setProofedColour(model);
        port.control(kWindow, pattern::kPatternPreviewView).size = kFrame;
        // As an event loop does: what the workers posted runs at once; with nothing posted the
        // thread waits a little instead of spinning beside the workers.
        port.userDuringProcessEvents = [this] {
            turn();
            if (port.runPosted() == 0) {
                std::this_thread::sleep_for(kIdleWait);
            }
        };
        view.setCData(&model);
        view.awakeFromNib();
        PatternUISettings settings = pattern_test::sheetSettings(kCells, kCells);
        settings.paperWSize = kPaperSide;
        settings.paperHSize = kPaperSide;
        view.setPatternUISettings(settings);
        view.setBaseImage(&strings, pixels.data(), pixels.size(), kPreviewSide, kPreviewSide);
    }

    void turn() {
        const Clock::time_point now = Clock::now();
        longestWait = std::max(longestWait, now - lastTurn);
        lastTurn = now;
    }

    /// One build; false when it did not make every cell.
    bool build() {
        lastTurn = Clock::now();
        view.makeImageArray();
        turn();
        return view.m_errCode() == 0 &&
               view.cells().size() == static_cast<std::size_t>(kCells * kCells);
    }

    pattern_test::PrivateTemporaryFolder temporary;
    main_dialog_test::DialogEnvironment env;
    pattern_test::PatternModel host;
    std::vector<std::uint8_t> pixels;
    dialogs_test::ScriptedPort port;
    dialogs_test::TableStrings strings;
    pattern::PatternView view{port, kWindow};
    Clock::time_point lastTurn;
    Clock::duration longestWait{};
};

/// Builds as long as the state asks; with `newColourSettings`, the matching method changes before
/// each build, so that each searches its profile set.
void buildRepeatedly(benchmark::State& state, bool newColourSettings) {
    OpenedPattern opened;
    if (!opened.env.ready() || !opened.build()) {
        state.SkipWithError("the preview could not be built");
        return;
    }
    opened.longestWait = {};
    std::int16_t matching = kPerceptual;
    for (auto _ : state) {
        if (newColourSettings) {
            matching = matching == kPerceptual ? kRelativeColorimetric : kPerceptual;
            opened.host.model.setMatchingMethod(matching);
        }
        if (!opened.build()) {
            state.SkipWithError("a build failed");
            return;
        }
    }
    const ui::Rect& cell = opened.view.cells().front()->m_rect;
    state.counters["cell_width_pt"] = cell.width;
    state.counters["cell_height_pt"] = cell.height;
    state.counters["longest_event_wait_ms"] =
        std::chrono::duration<double, std::milli>(opened.longestWait).count();
}

void BM_PatternPreviewAfterPatternChange(benchmark::State& state) {
    buildRepeatedly(state, false);
}
BENCHMARK(BM_PatternPreviewAfterPatternChange)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_PatternPreviewAfterColourChange(benchmark::State& state) {
    buildRepeatedly(state, true);
}
BENCHMARK(BM_PatternPreviewAfterColourChange)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
