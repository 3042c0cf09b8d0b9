// The tone-curve view through the scripted port: what it draws (the background, the shown
// channel's curve 3 points up and right of its values, the points' squares with the selected one
// filled), the pointer's shapes over the view, the points and the whole view while dragging, and
// the mouse reaching the editor.
#include "subdialogs/tone_curve_editor_view.h"

#include <gtest/gtest.h>

#include <variant>
#include <vector>

#include "cf/notification_center.h"
#include "scripted_port.h"

namespace {

using dialogs_test::ScriptedPort;
using subdialogs::kToneCurveView;

constexpr char kToneCurveWindow[] = "PLToneCurve";
constexpr char kView[] = "toneCurveView";
// Wide enough for values 0 to 255 drawn 3 in from the edge and for the last point's square, which
// runs from 255 to 260.
constexpr double kSide = 262;
const ui::Color kBlack{0, 0, 0, 1};

// Copies the operations of one kind in the order they were drawn, and the tests index the result
// by that order. Being copies, they outlast a redraw.
template <typename Op>
std::vector<Op> opsOf(const ui::Drawing& drawing) {
    std::vector<Op> found;
    for (const ui::DrawOp& op : drawing.ops) {
        if (const auto* each = std::get_if<Op>(&op)) {
            found.push_back(*each);
        }
    }
    return found;
}

// The port comes before the view, which is built on it. The members exist before the constructor's
// body runs, so the body can load the window, set the control's size and supply the background
// picture first and wake the view last.
class ToneCurveView : public testing::Test {
  protected:
    ToneCurveView() {
        port.loadWindow(kToneCurveWindow);
        port.control(kToneCurveWindow, kView).size = {kSide, kSide};
        ui::RgbaImage back;
        back.width = back.height = static_cast<int>(kSide);
        back.pixels.assign(static_cast<std::size_t>(back.width * back.height * 4), 200);
        port.pictures.emplace(kToneCurveView::kBackPicture, back);
        view.awakeFromNib();
    }
    // Looks the control up anew on each call, so a call after a mouse event gives the drawing of
    // that moment.
    const ui::Drawing& shown() { return port.control(kToneCurveWindow, kView).drawing; }
    void mouse(ui::MousePhase phase, double x, double y) {
        port.mouse(kToneCurveWindow, kView, phase, {x, y});
    }

    ScriptedPort port;
    kToneCurveView view{port, kToneCurveWindow, kView};
    int changes = 0;
    // Declared last and so destroyed first, while the counter it adds to still exists. The centre
    // is shared by the whole process, so the observer belongs to one test's fixture.
    cf::NotificationCenter::Observer observer_ =
        cf::NotificationCenter::defaultCenter().addObserver(
            subdialogs::kChangeToneCurveNotification, nullptr,
            [this](const cf::Notification&) { ++changes; });
};

TEST_F(ToneCurveView, DrawsTheBackgroundTheShownCurveAndThePointsSquares) {
    const std::int32_t x[] = {0, 1, 128, 255};
    const std::int32_t y[] = {0, 40, 160, 255};
    // Four points for channel 2, the one at index 2 selected: (128,160) is the square expected
    // filled further down. The channel is switched afterwards, so the drawing read next must
    // already show these points.
    ASSERT_EQ(view.editor().setPointData(2, 4, x, y, 2), 0);
    view.editor().setChannel(2);
    const ui::Drawing& drawing = shown();

    ASSERT_FALSE(drawing.ops.empty());
    EXPECT_TRUE(std::holds_alternative<ui::draw::Save>(drawing.ops.front()));
    EXPECT_TRUE(std::holds_alternative<ui::draw::Restore>(drawing.ops.back()));
    const auto images = opsOf<ui::draw::Image>(drawing);
    ASSERT_EQ(images.size(), 1u);
    EXPECT_EQ(images[0].where, (ui::Rect{0, 0, kSide, kSide}));
    EXPECT_EQ(images[0].opacity, 1.0);
    EXPECT_EQ(opsOf<ui::draw::SetAntialias>(drawing).size(), 1u);
    EXPECT_FALSE(opsOf<ui::draw::SetAntialias>(drawing)[0].on);

    // The curve: one line through (i + 3, curve(i) + 3), then three framed squares and one filled.
    const auto lines = opsOf<ui::draw::StrokeLines>(drawing);
    // One line for the curve and three frames; the selected point's square is a fill and does not
    // count here.
    ASSERT_EQ(lines.size(), 4u);
    const auto& curve = view.editor().channel(2).m_curve;
    ASSERT_EQ(lines[0].points.size(), 256u);
    for (std::size_t i = 0; i < 256; ++i) {
        ASSERT_EQ(lines[0].points[i], (ui::Point{i + 3.0, curve[i] + 3.0})) << i;
    }
    EXPECT_EQ(lines[0].color, kBlack);
    EXPECT_EQ(curve[128], 160);
    // Squares at (max(x, 2), max(y, 2)), 5 x 5; the frames run inside them.
    const std::vector<ui::Rect> frames{{2, 2, 5, 5}, {2, 40, 5, 5}, {255, 255, 5, 5}};
    for (std::size_t j = 0; j < frames.size(); ++j) {
        const ui::Rect& r = frames[j];
        EXPECT_TRUE(lines[j + 1].closed);
        // Half a unit in, a line one wide fills exactly the square's outer ring: for the square at
        // 2 it runs from 2.5 to 6.5 and covers 2 to 7.
        EXPECT_EQ(lines[j + 1].points, (std::vector<ui::Point>{{r.x + 0.5, r.y + 0.5},
                                                               {r.x + 4.5, r.y + 0.5},
                                                               {r.x + 4.5, r.y + 4.5},
                                                               {r.x + 0.5, r.y + 4.5}}));
    }
    const auto filled = opsOf<ui::draw::FillRect>(drawing);
    ASSERT_EQ(filled.size(), 1u);
    EXPECT_EQ(filled[0].rect, (ui::Rect{128, 160, 5, 5}));

    // The crosshair over the view, the own cursor over a 10 x 10 square around each point's.
    const ui::Cursor own{ui::StandardCursor::arrow, "toneCursor2.tiff", {7, 7}};
    // The order matters to the comparison: the region of the whole view first, then one per point
    // by index, the selected one included. The square at (2,2) gives a region from (-1,-1), which
    // is not cut at the view's edge.
    std::vector<ui::CursorRegion> cursors{
        {{0, 0, kSide, kSide}, {ui::StandardCursor::crosshair, {}, {}}}};
    for (const ui::Rect& square :
         std::vector<ui::Rect>{{2, 2, 5, 5}, {2, 40, 5, 5}, {128, 160, 5, 5}, {255, 255, 5, 5}}) {
        cursors.push_back({{square.x - 3, square.y - 3, 10, 10}, own});
    }
    EXPECT_EQ(drawing.cursors, cursors);
}

TEST_F(ToneCurveView, WhileAPointIsDraggedTheOwnCursorCoversTheView) {
    const ui::Cursor own{ui::StandardCursor::arrow, "toneCursor2.tiff", {7, 7}};
    mouse(ui::MousePhase::down, 102, 102);  // adds (100, 100) to the identity
    // During the drag a single region replaces the crosshair and the points' regions, so the shape
    // cannot change while the pointer crosses them.
    EXPECT_EQ(shown().cursors, (std::vector<ui::CursorRegion>{{{0, 0, kSide, kSide}, own}}));
    EXPECT_EQ(port.shapes, std::vector<ui::Cursor>{own});
    mouse(ui::MousePhase::dragged, 102, 132);
    EXPECT_EQ(changes, 0);
    // View positions lie 2 above the values, so releasing at 142 stores 140. Observers are told
    // once, on release; the step at 132 told nobody.
    mouse(ui::MousePhase::up, 102, 142);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(port.cursors, std::vector<std::string>{""});  // the pointer's own shape again
    // The view's own region and one for each of the three points, the added one among them.
    EXPECT_EQ(shown().cursors.size(), 4u);
    EXPECT_EQ(opsOf<ui::draw::FillRect>(shown())[0].rect, (ui::Rect{100, 140, 5, 5}));
    std::int32_t count = 0;
    std::int32_t x[16] = {};
    std::int32_t y[16] = {};
    view.editor().getPointData(0, &count, x, y);
    ASSERT_EQ(count, 3);
    EXPECT_EQ(x[1], 100);
    EXPECT_EQ(y[1], 140);
}

TEST_F(ToneCurveView, AClickFarFromTheCurveOnlyTells) {
    // A copy, not a reference: the mouse events below may replace the drawing it was taken from.
    const auto before = shown().ops;
    // This is the value (100, 248), while the identity passes through (100, 100): too far off to
    // add or grab a point. Press and release together still send one notification.
    mouse(ui::MousePhase::down, 102, 250);
    mouse(ui::MousePhase::up, 102, 250);
    EXPECT_EQ(changes, 1);
    EXPECT_TRUE(port.shapes.empty());
    EXPECT_EQ(shown().ops, before);
}

}  // namespace
