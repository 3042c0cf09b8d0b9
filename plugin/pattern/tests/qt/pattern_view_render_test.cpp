// The test-pattern preview's drawing after a real build, rendered offscreen as the drawing view
// paints it and probed as pixels: the grey backdrop, the sheet's background, the cells, the cyan
// frame of the reference cell; and the value labels, drawn only where they fit, in pairs clear of
// their neighbours at every zoom.
#include <gtest/gtest.h>

#include <QImage>
#include <QRectF>
#include <algorithm>
#include <string>
#include <vector>

#include "graphics/text.h"
#include "pattern/pattern_view.h"
#include "pattern_view_fixture.h"
#include "pixel_probe.h"
#include "scripted_port.h"
#include "ui/drawing_view.h"

namespace {

using dialogs_qt_test::near;
using dialogs_qt_test::pixelAt;
using dialogs_qt_test::Rgb;
using pattern::PatternView;
using pattern_test::kItemNone;
using pattern_test::PatternModel;
using pattern_test::sheetSettings;

constexpr char kPatternWindow[] = "PLPatternUI";
constexpr int kBackdrop = 180;  // 0.705 of full scale

std::vector<std::string> texts(const ui::Drawing& drawing) {
    std::vector<std::string> found;
    for (const ui::DrawOp& op : drawing.ops) {
        if (const auto* text = std::get_if<ui::draw::Text>(&op)) {
            found.push_back(text->text);
        }
    }
    return found;
}

class PatternViewRender : public testing::Test {
  protected:
    void SetUp() override { ASSERT_TRUE(env.ready()); }

    /// Builds `settings` in a view of `size` and renders what it shows.
    QImage build(const PatternUISettings& settings, ui::Size size = {600, 500}) {
        port.control(kPatternWindow, pattern::kPatternPreviewView).size = size;
        port.userDuringProcessEvents = [this] { port.runPosted(); };
        view.setCData(&host.model);
        view.awakeFromNib();
        view.setPatternUISettings(settings);
        const pattern::RgbPixels picture = pattern_test::photo(300, 200);
        view.setBaseImage(&strings, picture.bytes.data(), picture.bytes.size(), 300, 200);
        view.makeImageArray();
        EXPECT_EQ(view.m_errCode(), 0u);
        return ui::renderDrawing(shown(), size);
    }
    const ui::Drawing& shown() {
        return port.control(kPatternWindow, pattern::kPatternPreviewView).drawing;
    }
    const pattern::PatternImage& cell(std::size_t i) const { return *view.cells().at(i); }

    pattern_test::PrivateTemporaryFolder temporary;
    main_dialog_test::DialogEnvironment env;
    PatternModel host;
    dialogs_test::ScriptedPort port;
    dialogs_test::TableStrings strings{{"STEXT_PATTERN_OUTSIDE", "Outside"}};
    PatternView view{port, kPatternWindow};
};

TEST_F(PatternViewRender, BackdropSheetCellsAndTheReferenceFrame) {
    PatternUISettings settings = sheetSettings(3, 3);
    settings.backGroundColor = 1;  // black between the cells
    const QImage image = build(settings);
    ASSERT_EQ(view.cells().size(), 9u);
    // The backdrop beside the sheet.
    EXPECT_TRUE(near(pixelAt(image, 1, 1), {kBackdrop, kBackdrop, kBackdrop}));
    // Black between the first two cells of the top row.
    const ui::Rect& first = cell(0).m_rect;
    const ui::Rect& second = cell(1).m_rect;
    const double gap = (first.x + first.width + second.x) / 2;
    EXPECT_TRUE(near(pixelAt(image, gap, first.y + first.height / 2), {0, 0, 0}));
    // A cell shows its image: the bright patch of the photo lies in its upper left quarter.
    const ui::Rect& r = cell(0).m_rect;
    const QRgb patch = pixelAt(image, r.x + r.width / 10, r.y + r.height * 0.9);
    EXPECT_GT(qRed(patch) + qGreen(patch) + qBlue(patch), 600);
    // The cyan frame runs along the reference (middle) cell's edges, and no other cell has it.
    const ui::Rect& centre = cell(4).m_rect;
    const auto cyanNear = [&image](double x, double y) {
        for (int dx = -1; dx <= 1; ++dx) {
            for (int dy = -1; dy <= 1; ++dy) {
                if (near(pixelAt(image, x + dx, y + dy), {0, 255, 255}, 10)) {
                    return true;
                }
            }
        }
        return false;
    };
    EXPECT_TRUE(cyanNear(centre.x, centre.y + centre.height / 2));
    EXPECT_TRUE(cyanNear(centre.x + centre.width, centre.y + centre.height / 3));
    EXPECT_TRUE(cyanNear(centre.x + centre.width / 3, centre.y + centre.height));
    EXPECT_FALSE(cyanNear(first.x, first.y + first.height / 2));
}

TEST_F(PatternViewRender, ValueLabelsOnlyWhereTheyFit) {
    // Large cells: each shows its Y and X values, black and again white above.
    build(sheetSettings(3, 3));
    std::vector<std::string> labels = texts(shown());
    EXPECT_EQ(labels.size(), 9u * 4);
    EXPECT_EQ(std::count(labels.begin(), labels.end(), "-5"), 2 * 3 + 2 * 3);

    // Y none: the X value alone, twice (shadow and text), centred at the cell's foot.
    build(sheetSettings(5, 1, kItemNone));
    labels = texts(shown());
    EXPECT_EQ(labels.size(), 5u * 2);
    const auto& middle = cell(2).m_rect;
    for (const ui::DrawOp& op : shown().ops) {
        if (const auto* text = std::get_if<ui::draw::Text>(&op); text && text->text == "0") {
            EXPECT_NEAR(text->origin.x, middle.x + middle.width / 2, 10);
            EXPECT_LT(text->origin.y, middle.y + middle.height / 4);
        }
    }

    // Cells too small for their labels: none drawn.
    build(sheetSettings(9, 9), ui::Size{120, 120});
    EXPECT_TRUE(texts(shown()).empty());
}

/// Each drawn value's text, as its shadow and its light copy cover it, by cell.
std::vector<std::vector<QRectF>> valuesByCell(const ui::Drawing& drawing,
                                              const std::vector<ui::Rect>& cells) {
    constexpr double kFontSize = 12;
    std::vector<std::vector<QRectF>> values(cells.size());
    for (const ui::DrawOp& op : drawing.ops) {
        const auto* text = std::get_if<ui::draw::Text>(&op);
        if (text == nullptr) {
            continue;
        }
        const auto size = gfx::measureLine(gfx::FontStyle{kFontSize}, text->text);
        EXPECT_TRUE(size.has_value());
        if (!size) {
            continue;
        }
        const QRectF box(text->origin.x, text->origin.y, size->width, size->ascent + size->descent);
        for (std::size_t i = 0; i < cells.size(); ++i) {
            if (cells[i].contains({text->origin.x, text->origin.y})) {
                values[i].push_back(box);
            }
        }
    }
    return values;
}

/// Fails unless the values of `cells` lie clear of their cells' edges and each value lies further
/// from a neighbour's values on its line than `gap`, twice, and every cell shows as many values
/// (`perCell`) or none does; answers how many cells show their values.
std::size_t expectValuesInPairs(const ui::Drawing& drawing, const std::vector<ui::Rect>& cells,
                                double gap, std::size_t perCell) {
    const std::vector<std::vector<QRectF>> values = valuesByCell(drawing, cells);
    // The text lies a little inside its value's grey, which keeps the gap.
    constexpr double kInsideTheGrey = 2;
    std::size_t shown = 0;
    for (std::size_t i = 0; i < cells.size(); ++i) {
        const ui::Rect& r = cells[i];
        shown += values[i].empty() ? 0 : 1;
        EXPECT_TRUE(values[i].empty() || values[i].size() == perCell) << "cell " << i;
        for (const QRectF& value : values[i]) {
            // Inside the cell, clear of its edges: the reference cell's frame crosses none.
            EXPECT_GE(value.left() - r.x, gap - kInsideTheGrey) << "cell " << i;
            EXPECT_GE(r.x + r.width - value.right(), gap - kInsideTheGrey) << "cell " << i;
            EXPECT_GT(value.top(), r.y) << "cell " << i;
            EXPECT_LT(value.bottom(), r.y + r.height) << "cell " << i;
            for (std::size_t j = 0; j < cells.size(); ++j) {
                for (const QRectF& other : j == i ? std::vector<QRectF>{} : values[j]) {
                    const bool sameLine =
                        value.top() < other.bottom() && other.top() < value.bottom();
                    const double apart =
                        std::max(other.left() - value.right(), value.left() - other.right());
                    EXPECT_TRUE(!sameLine || apart >= 2 * (gap - kInsideTheGrey))
                        << "cells " << i << " and " << j << " " << apart << " apart";
                }
            }
        }
    }
    EXPECT_TRUE(shown == 0 || shown == cells.size()) << shown << " of " << cells.size();
    return shown;
}

// At every size the dialog shows the sheet in, each cell shows its values as the printed sheet
// does: a pair at its foot, inside the cell and clear of its edges, where the reference cell's
// frame runs, the Y value beside (or over) the X value; a neighbour's values never come as close
// to them as their own pair's, whether the cells touch or are set apart. Where the cells are too
// small for that, none.
TEST_F(PatternViewRender, ValuesLieInPairsClearOfTheirNeighboursAtEveryZoom) {
    // The gap between a pair's values and from the cell's edges, in points: half the type size.
    constexpr double kGap = 6;
    constexpr std::int32_t kTouching = 0;
    constexpr std::int32_t kSetApart = 1;
    struct Zoom {
        const char* name;
        ui::Size view;
        bool valuesShown;  ///< the cells are large enough for their values
    };
    const Zoom zooms[] = {{"the dialog's size", {560, 650}, true},
                          {"the dialog enlarged", {750, 910}, true},
                          {"a small view", {330, 300}, false}};
    for (const Zoom& zoom : zooms) {
        for (const std::int32_t yItem : {kItemNone, pattern_test::kItemMagenta}) {
            for (const std::int32_t spacing : {kTouching, kSetApart}) {
                SCOPED_TRACE(testing::Message()
                             << zoom.name << (yItem == kItemNone ? "" : ", X and Y")
                             << (spacing == kTouching ? ", touching" : ", set apart"));
                PatternUISettings settings = sheetSettings(5, 5, yItem);
                settings.patternSpace = spacing;
                build(settings, zoom.view);
                std::vector<ui::Rect> cells;
                for (std::size_t i = 0; i < view.cells().size(); ++i) {
                    cells.push_back(cell(i).m_rect);
                }
                const std::size_t perCell = yItem == kItemNone ? 2 : 4;
                const std::size_t withValues = expectValuesInPairs(shown(), cells, kGap, perCell);
                if (zoom.valuesShown) {
                    EXPECT_EQ(withValues, cells.size());
                }
            }
        }
    }
}

TEST_F(PatternViewRender, OutsideCellsShowTheirTextWhereItFits) {
    PatternUISettings settings = sheetSettings(5, 1, kItemNone, 20);
    settings.backGroundColor = 1;
    build(settings);
    const std::vector<std::string> labels = texts(shown());
    EXPECT_EQ(std::count(labels.begin(), labels.end(), "Outside"), 2);
    for (const ui::DrawOp& op : shown().ops) {
        if (const auto* text = std::get_if<ui::draw::Text>(&op); text && text->text == "Outside") {
            EXPECT_EQ(text->color, (ui::Color{1, 1, 1, 1}));  // white on the black background
        }
    }
}

}  // namespace
