// The test-pattern preview's drawing after a real build, rendered offscreen as the drawing view
// paints it and probed as pixels: the grey backdrop, the sheet's background, the cells, the cyan
// frame of the reference cell; and the value labels, drawn only where they fit.
#include <gtest/gtest.h>

#include <QImage>
#include <algorithm>
#include <string>
#include <vector>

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

    // Y none: the X value alone, twice (shadow and text), centred near the bottom.
    build(sheetSettings(5, 1, kItemNone));
    labels = texts(shown());
    EXPECT_EQ(labels.size(), 5u * 2);
    const auto& middle = cell(2).m_rect;
    for (const ui::DrawOp& op : shown().ops) {
        if (const auto* text = std::get_if<ui::draw::Text>(&op); text && text->text == "0") {
            EXPECT_NEAR(text->origin.x, middle.x + middle.width / 2, 10);
            EXPECT_LT(text->origin.y, middle.y + 5);
        }
    }

    // Cells too small for their labels: none drawn.
    build(sheetSettings(9, 9), ui::Size{120, 120});
    EXPECT_TRUE(texts(shown()).empty());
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
