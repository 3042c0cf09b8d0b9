// A worker's run under the progress window through the scripted port: the work runs off the main
// thread while the window runs, the window closes when the work is done, hand-overs queued by an
// earlier run leave a later run's window alone, a run whose window never shows ends the worker's
// wait, and the percent reaches the bar whole and within 0 to 100.
#include "dialogs/progress_run.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>

#include "scripted_port.h"

namespace {

using Progress = kProgress_ZORVEX_common_V600_PS;
using dialogs_test::ScriptedPort;
using dialogs_test::TableStrings;

constexpr std::int32_t kPhotoApplication = 2;
constexpr auto kLongestRun = std::chrono::seconds(30);

struct ProgressRunTest : ::testing::Test {
    TableStrings strings;
    ScriptedPort port;
    dialogs::ProgressRun run{port, strings};

    long stops() const {
        return std::count(port.log.begin(), port.log.end(), "stopModal PLProgress");
    }
    // While the window runs: runs what the worker posted until the window is stopped.
    void serveUntilStopped() {
        const long before = stops();
        const auto deadline = std::chrono::steady_clock::now() + kLongestRun;
        while (stops() == before && std::chrono::steady_clock::now() < deadline) {
            port.runPosted();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
};

TEST_F(ProgressRunTest, TheWorkRunsOffTheMainThreadAndItsEndClosesTheWindow) {
    bool offMainThread = false;
    bool sawWindow = false;
    port.userDuringModalRun = [&] { serveUntilStopped(); };
    run.start(Progress::kKindWait, kPhotoApplication);
    run.run("", [&] {
        offMainThread = !port.onMainThread();
        sawWindow = run.waitForProgressWindow(std::nullopt);
        run.changeProgressBar(250);  // beyond the bar's end
    });
    EXPECT_TRUE(offMainThread);
    EXPECT_TRUE(sawWindow);
    EXPECT_EQ(stops(), 1);
    EXPECT_EQ(port.control(Progress::kWindow, Progress::kProgressBar).value, 100);
    EXPECT_EQ(port.offThreadCalls, 0);
}

TEST_F(ProgressRunTest, AHandOverOfAnEarlierRunLeavesTheNextWindowAlone) {
    // The first run ends without turning the event loop: its worker's close stays queued. Its
    // window is stopped by the user, and closed once more by the run when the worker has already
    // ended by then, which a busy machine decides.
    port.userDuringModalRun = [&] { port.stopModal(Progress::kWindow, 0); };
    run.start(Progress::kKindWait, kPhotoApplication);
    run.run("", [] {});
    const long firstRunStops = stops();

    // The second run's worker holds on until the queued calls have run.
    std::atomic<bool> release{false};
    bool stillShown = false;
    port.userDuringModalRun = [&] {
        const long before = stops();
        port.runPosted();  // the first run's close among them
        stillShown = stops() == before;
        release = true;
        serveUntilStopped();
    };
    run.start(Progress::kKindWait, kPhotoApplication);
    run.run("", [&] {
        while (!release) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    });
    EXPECT_TRUE(stillShown);
    EXPECT_EQ(stops(), firstRunStops + 1);  // the second run's own close only
}

TEST_F(ProgressRunTest, AWindowThatNeverShowsEndsTheWorkersWait) {
    port.layouts.erase(Progress::kWindow);  // no window to show
    std::optional<bool> seen;
    run.start(Progress::kKindWait, kPhotoApplication);
    const auto started = std::chrono::steady_clock::now();
    run.run("", [&] { seen = run.waitForProgressWindow(std::nullopt); });
    EXPECT_EQ(seen, false);
    EXPECT_LT(std::chrono::steady_clock::now() - started, kLongestRun);
}

TEST_F(ProgressRunTest, RelaysWithoutAWindowDoNothing) {
    run.changeProgressBar(50);
    run.changeProgressBarString(2);
    run.checkShowProgressWindow();
    run.closeProgressWindow();
    EXPECT_FALSE(run.windowShown());
    EXPECT_TRUE(port.log.empty());
}

}  // namespace
