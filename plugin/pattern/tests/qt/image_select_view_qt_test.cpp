// The part selection's pointers as Qt shows them from the built resources: the selection's inside
// and corners take cursor pictures that the resources hold (16 × 16, transparent around black
// arrows, the hot spot on the arrow), each corner's arrows point to that corner, the edges take
// the up-down and left-right resize shapes, and a drag keeps its area's pointer until the button
// goes up or the view is gone.
#include <gtest/gtest.h>

#include <QCursor>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "dialogs/plugin_strings.h"
#include "image_select_fixture.h"
#include "pattern/image_select_view.h"
#include "scripted_port.h"
#include "ui/drawing_view.h"
#include "ui/qt_port.h"

namespace {

using pattern::kImageSelectView;

using pattern_test::kSelectView;
using pattern_test::kSelectWindow;

constexpr int kCursorSide = 16;

// The part selection's view of image_select_fixture.h.
class ImageSelectCursors : public testing::Test {
  protected:
    ImageSelectCursors() {
        pattern_test::prepareSelection(scripted, model);
        select(view);
    }
    ~ImageSelectCursors() override { qt.restoreCursor(); }

    /// Shows the image in `shown` with the selection chosen.
    void select(kImageSelectView& shown) { pattern_test::showFirstSelection(shown, model); }

    /// The pointer the view asks for over `point`: its last region holding the point.
    std::optional<ui::Cursor> cursorAt(ui::Point point) {
        const std::vector<ui::CursorRegion>& regions =
            scripted.control(kSelectWindow, kSelectView).drawing.cursors;
        const std::optional<std::size_t> found = ui::cursorRegionAt(regions, point);
        if (!found) {
            return std::nullopt;
        }
        return regions[*found].cursor;
    }
    /// What the real port makes of `cursor` over the built resources.
    QCursor onQt(const ui::Cursor& cursor) {
        qt.setCursor(cursor);
        return *QGuiApplication::overrideCursor();
    }

    dialogs_test::ScriptedPort scripted;
    dialogs::PlugInStrings strings{nullptr};
    ui::QtPort qt{strings, std::filesystem::path(MAIN_DIALOG_RESOURCES_BUNDLE) / "Resources"};
    kCommonDataClass_ZORVEX_common_V600_PS model;
    kImageSelectView view{scripted, kSelectWindow, kSelectView};
};

bool opaque(const QImage& picture, int x, int y) {
    return picture.pixelColor(x, y).alpha() == 255;
}

TEST_F(ImageSelectCursors, EveryAreaShowsItsPictureOrResizeShape) {
    constexpr int kNear = 4;  // a point toward a corner of the cursor picture
    constexpr int kFar = kCursorSide - 1 - kNear;
    struct Case {
        const char* what;
        ui::Point where;
        Qt::CursorShape shape;
        std::string picture;
        std::optional<QPoint> toward;  // a corner arrow's head, in the picture (y downward)
    };
    const Case cases[] = {
        {"inside", {150, 110}, Qt::BitmapCursor, kImageSelectView::kCursorAll, {}},
        {"top-left corner",
         {100, 140},
         Qt::BitmapCursor,
         kImageSelectView::kCursorA,
         QPoint(kNear, kNear)},
        {"top-right corner",
         {200, 140},
         Qt::BitmapCursor,
         kImageSelectView::kCursorB,
         QPoint(kFar, kNear)},
        {"bottom-left corner",
         {100, 80},
         Qt::BitmapCursor,
         kImageSelectView::kCursorB,
         QPoint(kNear, kFar)},
        {"bottom-right corner",
         {200, 80},
         Qt::BitmapCursor,
         kImageSelectView::kCursorA,
         QPoint(kFar, kFar)},
        {"top edge", {150, 140}, Qt::SizeVerCursor, "", {}},
        {"bottom edge", {150, 80}, Qt::SizeVerCursor, "", {}},
        {"left edge", {100, 110}, Qt::SizeHorCursor, "", {}},
        {"right edge", {200, 110}, Qt::SizeHorCursor, "", {}},
        {"image outside the selection", {30, 30}, Qt::CrossCursor, "", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::optional<ui::Cursor> cursor = cursorAt(c.where);
        ASSERT_TRUE(cursor.has_value());
        EXPECT_EQ(cursor->picture, c.picture);
        const QCursor shown = onQt(*cursor);
        EXPECT_EQ(shown.shape(), c.shape);
        if (c.picture.empty()) {
            continue;
        }
        const QImage picture = shown.pixmap().toImage();
        ASSERT_EQ(picture.size(), QSize(kCursorSide, kCursorSide));
        EXPECT_EQ(shown.hotSpot(), QPoint(kCursorSide / 2, kCursorSide / 2));
        EXPECT_FALSE(opaque(picture, 0, 0)) << "the picture is clear around its arrows";
        EXPECT_TRUE(opaque(picture, shown.hotSpot().x(), shown.hotSpot().y()));
        EXPECT_EQ(picture.pixelColor(shown.hotSpot()), QColor(Qt::black));
        if (c.toward) {
            EXPECT_TRUE(opaque(picture, c.toward->x(), c.toward->y()));
            // The other diagonal stays clear.
            EXPECT_FALSE(opaque(picture, kCursorSide - 1 - c.toward->x(), c.toward->y()));
        }
    }
}

TEST_F(ImageSelectCursors, ADragKeepsItsAreasPointerUntilTheButtonGoesUp) {
    struct Case {
        const char* what;
        ui::Point from, to;
    };
    const Case cases[] = {
        {"move", {150, 110}, {20, 20}},
        {"top-right corner", {200, 140}, {250, 60}},
        {"top edge", {150, 140}, {150, 30}},
        {"left edge", {100, 110}, {250, 110}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        select(view);
        const std::optional<ui::Cursor> over = cursorAt(c.from);
        ASSERT_TRUE(over.has_value());
        scripted.shapes.clear();
        scripted.cursors.clear();

        view.mouseDown(c.from);
        view.mouseDragged(c.to);
        ASSERT_FALSE(scripted.shapes.empty());
        EXPECT_EQ(scripted.shapes.back(), *over) << "the pointer left the area it grabbed";
        EXPECT_TRUE(scripted.cursors.empty());
        view.mouseUp(c.to);
        EXPECT_EQ(scripted.cursors, std::vector<std::string>{""}) << "restored once";
    }
}

TEST_F(ImageSelectCursors, AViewClosedInTheMiddleOfADragGivesThePointerBack) {
    for (const bool dragging : {true, false}) {
        SCOPED_TRACE(dragging ? "in a drag" : "after the drag");
        {
            kImageSelectView closing{scripted, kSelectWindow, kSelectView};
            select(closing);
            closing.mouseDown({150, 110});
            closing.mouseDragged({20, 20});
            if (!dragging) {
                closing.mouseUp({20, 20});
            }
            scripted.cursors.clear();
        }
        EXPECT_EQ(scripted.cursors.size(), dragging ? 1u : 0u)
            << "restored once, and only in a drag";
    }
}

TEST_F(ImageSelectCursors, ANewSelectionLeavesThePointerToTheImagesCrosshair) {
    view.mouseDown({20, 20});
    view.mouseDragged({60, 50});
    view.mouseUp({60, 50});
    EXPECT_TRUE(scripted.shapes.empty());
    EXPECT_TRUE(scripted.cursors.empty());
}

}  // namespace
