// The wait window through the scripted port: its session begun and ended once however often it
// is started and ended, the cancel button that sets the caller's flag once and disables itself,
// the frames in turn, and the canvas builder on the recording host stopped by a press of Cancel
// during one of the window's turns.
#include <gtest/gtest.h>

#include <algorithm>

#include "canvas_builder_fixture.h"
#include "dialogs/wait_dialog.h"
#include "layout_dialogs_fixture.h"

namespace layout {
namespace {

using Wait = WaiteDialog;

int logged(const dialogtest::ScriptedLayoutPort& port, const std::string& line) {
    return static_cast<int>(std::count(port.log.begin(), port.log.end(), line));
}

// A frame told apart by its width: frame n is n pixels wide.
ui::RgbaImage frame(int number) {
    return ui::RgbaImage{number, 1,
                         std::vector<std::uint8_t>(static_cast<std::size_t>(number) * 4)};
}

class WaitDialogTest : public ::testing::Test {
  protected:
    WaitDialogTest() {
        for (int number = 1; number <= Wait::kFrameCount; ++number) {
            port.pictures[std::to_string(number) + ".png"] = frame(number);
        }
    }
    // The frame the image view shows: its number, or 0 for none.
    int shownFrame() { return port.control(Wait::kWindow, Wait::kWaitImages).marker.width; }

    dialogtest::ScriptedLayoutPort port;
    const ::dialogs_test::TableStrings strings = dialogtest::layoutTexts();
};

TEST_F(WaitDialogTest, StartAndEndAreEachDoneOnceWhenCalledTwice) {
    int32_t cancel = 0;
    Wait wait(port, strings);
    wait.waiteSetup(&cancel);
    EXPECT_EQ(port.control(Wait::kWindow, Wait::kCancelButton).text, "Stop");
    EXPECT_EQ(port.control(Wait::kWindow, Wait::kWaitInfo).text, "Working. Please wait…");
    EXPECT_EQ(wait.progressSession(), nullptr) << "no session before the start";

    EXPECT_EQ(wait.PreviewStart(), 0);
    EXPECT_EQ(wait.PreviewStart(), 0);
    EXPECT_TRUE(port.isVisible(Wait::kWindow));
    EXPECT_EQ(port.modalWindow(), Wait::kWindow);
    EXPECT_EQ(logged(port, "begin WaiteDialog"), 1);
    EXPECT_EQ(port.timers.size(), 1u) << "one animation timer";
    ASSERT_NE(wait.progressSession(), nullptr);

    wait.progressSession()->runOnce();
    ASSERT_EQ(port.waits.size(), 1u);
    EXPECT_EQ(port.waits[0].count(), 0) << "a turn delivers what waits and returns at once";

    EXPECT_EQ(wait.PreviewEnd(), 0);
    EXPECT_EQ(wait.PreviewEnd(), 0);
    EXPECT_FALSE(port.isVisible(Wait::kWindow));
    EXPECT_EQ(port.modalWindow(), "");
    EXPECT_EQ(logged(port, "end WaiteDialog"), 1);
    EXPECT_TRUE(port.timers.empty()) << "the animation stops with the window";
    EXPECT_EQ(wait.progressSession(), nullptr);
    EXPECT_EQ(cancel, 0);

    // Shown again for the next long operation.
    EXPECT_EQ(wait.PreviewStart(), 0);
    EXPECT_EQ(logged(port, "begin WaiteDialog"), 2);
    EXPECT_TRUE(port.isEnabled(Wait::kWindow, Wait::kCancelButton));
}

TEST_F(WaitDialogTest, CancelSetsTheFlagOnceAndDisablesItself) {
    int32_t cancel = 0;
    Wait wait(port, strings);
    wait.waiteSetup(&cancel);
    wait.PreviewStart();
    int presses = 0;
    port.userDuringProcessEvents = [&] {
        // The user presses Cancel at every turn; a disabled button takes no press.
        if (port.isEnabled(Wait::kWindow, Wait::kCancelButton)) {
            ++presses;
            port.click(Wait::kWindow, Wait::kCancelButton);
        }
    };
    for (int turn = 0; turn < 3; ++turn) {
        wait.progressSession()->runOnce();
    }
    EXPECT_EQ(presses, 1);
    EXPECT_EQ(cancel, 1);
    EXPECT_FALSE(port.isEnabled(Wait::kWindow, Wait::kCancelButton));
    EXPECT_EQ(port.control(Wait::kWindow, Wait::kWaitInfo).text, "Stopping. Please wait…");
    EXPECT_TRUE(port.isVisible(Wait::kWindow)) << "the window stays until the caller ends it";

    cancel = 0;  // the caller's business: the window never sets the flag back, nor again
    wait.PreviewEnd();
    EXPECT_EQ(cancel, 0);
    EXPECT_FALSE(port.isEnabled(Wait::kWindow, Wait::kCancelButton));
}

TEST_F(WaitDialogTest, FramesRunOneToTwelveAndStartAgain) {
    int32_t cancel = 0;
    Wait wait(port, strings);
    wait.waiteSetup(&cancel);
    wait.PreviewStart();
    ASSERT_EQ(port.timerIntervals.begin()->second, Wait::kFrameInterval);
    std::vector<int> shown{shownFrame()};  // the first frame at once
    const int timer = port.timers.begin()->first;
    for (int tick = 0; tick < 14; ++tick) {
        port.tick(timer);
        shown.push_back(shownFrame());
    }
    EXPECT_EQ(shown, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 1, 2, 3}));
    // Each frame is drawn over the window's ground at the view's lower-left corner.
    const auto& view = port.control(Wait::kWindow, Wait::kWaitImages);
    EXPECT_TRUE(view.picture.empty());
    EXPECT_EQ(view.markerOrigin, (ui::Point{0, 0}));
}

TEST_F(WaitDialogTest, MissingFramesShowNothingAndAMissingLayoutDoesNothing) {
    port.pictures.erase("3.png");
    int32_t cancel = 0;
    {
        Wait wait(port, strings);
        wait.waiteSetup(&cancel);
        wait.wOnTimer();
        wait.wOnTimer();
        EXPECT_EQ(shownFrame(), 2);
        wait.wOnTimer();
        EXPECT_EQ(shownFrame(), 0);
        wait.wOnTimer();
        EXPECT_EQ(shownFrame(), 4);
    }
    dialogtest::ScriptedLayoutPort bare;
    bare.layouts.clear();
    Wait wait(bare, strings);
    wait.waiteSetup(&cancel);
    EXPECT_EQ(wait.PreviewStart(), 0);
    EXPECT_EQ(wait.progressSession(), nullptr);
    EXPECT_TRUE(bare.windows.empty());
    EXPECT_EQ(wait.PreviewEnd(), 0);
}

TEST_F(WaitDialogTest, ReleasingAShownWindowEndsItsSessionAndTimer) {
    int32_t cancel = 0;
    {
        Wait wait(port, strings);
        wait.waiteSetup(&cancel);
        wait.PreviewStart();
    }
    EXPECT_EQ(logged(port, "end WaiteDialog"), 1);
    EXPECT_TRUE(port.timers.empty());
    EXPECT_FALSE(port.isVisible(Wait::kWindow));
}

// The canvas builder gives the wait window a turn after every host step: a press of Cancel in
// one of them stops the build there and the copy is closed.
class WaitDialogBuildTest : public testing_builder::CanvasBuilderTest {};

TEST_F(WaitDialogBuildTest, CancelPressedDuringATurnStopsTheBuild) {
    using testing_builder::EdgeType;
    const CRE_CanvasLayoutStr layout =
        testing_builder::canvasLayout(EdgeType::MirrorWrap, testing_builder::CanvasChoice{});
    answerReads(testing_builder::imageLayerBounds(EdgeType::MirrorWrap, {}));
    dialogtest::ScriptedLayoutPort port;
    const auto strings = dialogtest::layoutTexts();
    constexpr int kPressAtTurn = 4;
    int turns = 0;
    port.userDuringProcessEvents = [&] {
        if (++turns == kPressAtTurn) {
            port.click(Wait::kWindow, Wait::kCancelButton);
        }
    };
    int32_t cancel = 0;
    Wait wait(port, strings);
    wait.waiteSetup(&cancel);
    wait.PreviewStart();

    EXPECT_EQ(CreateCanvasImage(layout, &cancel, wait.progressSession()), kLayoutUserCancelled);
    wait.PreviewEnd();

    EXPECT_EQ(turns, kPressAtTurn) << "no host step after the turn that saw the press";
    EXPECT_EQ(cancel, 1);
    const auto events = playedEvents(host.dump());
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.back(), "Cls ");
}

}  // namespace
}  // namespace layout
