// The preview geometry's guards and codes: degenerate frames and images keep every size positive
// and finite, a roll without length limits keeps the image's length, a cleared selection leaves
// the model without a crop, thin margins stay visible, and the print-position codes.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "preview/preview_geometry.h"

namespace preview {
namespace {

constexpr std::int32_t kRollSource = 512;

PreviewState a4State(ui::Rect frame) {
    PreviewState s;
    s.m_frameRect = frame;
    s.m_visibleRect = frame;
    s.m_inputHRes = s.m_inputVRes = 300;
    s.m_imageHRes = s.m_imageVRes = 300;
    s.m_paperWidth_mm = 2100;
    s.m_paperHeight_mm = 2970;
    s.m_rollWidth.rollPaperWidth = 6096;
    s.m_image_width = s.m_image_width_imagePV = s.m_base_image_width = 3000;
    s.m_image_height = s.m_image_height_imagePV = s.m_base_image_height = 2000;
    s.m_magnification = 100;
    return s;
}

GeometryInputs fallbackInputs() {
    GeometryInputs in;
    in.infoPosition = 1;
    in.printerMargins = {30, 30, 30, 30};
    in.borderlessMargins = {-30, -30, -30, -30};
    in.customPaperSizeKnown = true;
    in.maxCustomLength = 1800000;
    in.minCustomLength = 20320;
    return in;
}

void refresh(PreviewState& s, const GeometryInputs& in) {
    getMarginAndPosition(s, in);
    getPixelPaperSize(s);
    getOffsetFromPositionValue(s);
    getPreviewPaperRect(s, in);
    getPreviewImageRect(s);
    getClopRect(s);
    setupCaptionRect(s, in);
}

// The images (at least one point each way) and the sheets (fitted into what is left of the
// frame, so they may be smaller, but never empty).
std::vector<std::pair<std::string, ui::Rect>> images(const PreviewState& s) {
    return {{"imageLayout", s.m_imageRect_layoutPV}, {"imageRoll", s.m_imageRect_rollPV}};
}

std::vector<std::pair<std::string, ui::Rect>> sheets(const PreviewState& s) {
    return {{"imagePV", s.m_imageRect_imagePV},
            {"originPV", s.m_originImageRect_imagePV},
            {"paperLayout", s.m_paperRect_layoutPV},
            {"rollPaper", s.m_rollPaperRect}};
}

void expectNear(const ui::Rect& actual, const ui::Rect& expected, const char* name) {
    constexpr double kEpsilon = 1e-9;
    EXPECT_NEAR(actual.x, expected.x, kEpsilon) << name;
    EXPECT_NEAR(actual.y, expected.y, kEpsilon) << name;
    EXPECT_NEAR(actual.width, expected.width, kEpsilon) << name;
    EXPECT_NEAR(actual.height, expected.height, kEpsilon) << name;
}

bool finite(const ui::Rect& r) {
    return std::isfinite(r.x) && std::isfinite(r.y) && std::isfinite(r.width) &&
           std::isfinite(r.height);
}

struct Placement {
    const char* name;
    std::uint8_t expansion;
    std::int32_t fit;
    std::uint8_t noFrame;
};

// Every size that must stay positive and finite after a refresh of the state.
void expectPositiveSizes(PreviewState& s, const std::string& where) {
    refresh(s, fallbackInputs());
    const RollSection section = getRollPaperSize(s);
    EXPECT_GE(section.length, 1) << where;
    EXPECT_GE(section.width, 1) << where;
    const PaperFit fit = getPaperSizeAndRatio(s);
    EXPECT_GE(fit.width, 1) << where;
    EXPECT_GE(fit.height, 1) << where;
    EXPECT_TRUE(std::isfinite(fit.scale) && fit.scale > 0) << where;
    for (const auto& [name, r] : images(s)) {
        EXPECT_TRUE(finite(r)) << where << " " << name;
        EXPECT_GE(r.width, 1) << where << " " << name;
        EXPECT_GE(r.height, 1) << where << " " << name;
    }
    for (const auto& [name, r] : sheets(s)) {
        EXPECT_TRUE(finite(r)) << where << " " << name;
        EXPECT_GT(r.width, 0) << where << " " << name;
        EXPECT_GT(r.height, 0) << where << " " << name;
    }
}

// Frames smaller than the insets around the sheet, the roll and the image, images of one pixel
// at a resolution far above the input's, and a roll of no width, in every kind of placement:
// nothing wraps, nothing divides by zero, the images keep at least one point and the sheets
// stay finite and not empty.
TEST(PreviewGeometryGuards, DegenerateFramesAndImagesKeepPositiveFiniteSizes) {
    const Placement placements[] = {{"actual size", 0, 0, 0},
                                    {"fit to paper", 1, 0, 0},
                                    {"fit to roll", 1, 1, 0},
                                    {"magnified", 1, 2, 0},
                                    {"borderless", 0, 0, 1}};
    const ui::Rect frames[] = {{0, 0, 0, 0}, {0, 0, 5, 5}, {10, 10, 14, 40}, {0, 0, 60, 6}};
    for (const Placement& p : placements) {
        for (const ui::Rect& frame : frames) {
            for (const bool onePixel : {false, true}) {
                for (const std::int32_t direction : {0, 1}) {
                    for (const std::int32_t rollTenths : {0, 6096}) {
                        PreviewState s = a4State(frame);
                        s.m_expansionReduction = p.expansion;
                        s.m_fitType = p.fit;
                        s.m_noFrame = p.noFrame;
                        s.m_printDirection = direction;
                        s.m_paperSource = kRollSource;
                        s.m_showCaption = 1;
                        s.m_rollWidth.rollPaperWidth = rollTenths;
                        if (onePixel) {  // at 2400 ppi an eighth of an input pixel
                            s.m_image_width = s.m_image_height = 1;
                            s.m_imageHRes = s.m_imageVRes = 2400;
                        } else {
                            s.m_image_width_imagePV = s.m_image_height_imagePV = 0;
                        }
                        expectPositiveSizes(s, std::string(p.name) + " frame " +
                                                   std::to_string(frame.width) +
                                                   (onePixel ? " one pixel" : " no crop size") +
                                                   " direction " + std::to_string(direction) +
                                                   " roll " + std::to_string(rollTenths));
                    }
                }
            }
        }
    }
}

// A printer whose tables give no roll length limits: the sheet fitted to the roll keeps the
// image's length instead of collapsing to its margins.
TEST(PreviewGeometryGuards, RollFitWithoutLengthLimitsKeepsTheImageLength) {
    for (const std::int32_t direction : {0, 1}) {
        PreviewState s = a4State({0, 0, 500, 700});
        s.m_expansionReduction = 1;
        s.m_fitType = 1;
        s.m_printDirection = direction;
        s.m_paperSource = kRollSource;
        s.m_image_width = 1000;
        s.m_image_height = 3000;
        GeometryInputs in = fallbackInputs();
        in.customPaperSizeKnown = false;
        in.maxCustomLength = in.minCustomLength = 0;
        refresh(s, in);
        const ui::Rect& sheet = s.m_paperRect_layoutPV;
        const ui::Rect& image = s.m_ioImageRect_layoutPV;
        // The sheet runs along the roll as far as the image needs: three times the roll width
        // for direction 0, a third of it for the turned image (the turned sheet shows the length
        // across); the margins add a hundredth.
        const double along = direction == 0 ? sheet.height : sheet.width;
        const double across = direction == 0 ? sheet.width : sheet.height;
        EXPECT_NEAR(along / across, direction == 0 ? 3.0 : 1.0 / 3, 0.05) << direction;
        EXPECT_NEAR(image.height / image.width, 3.0, 0.05) << direction;
    }
}

// Clearing a selection turns both flags off but keeps the base rectangle: the model then holds
// the zero rectangle at every refresh, and the view's crop rectangle keeps its value.
TEST(PreviewGeometryGuards, ModelHoldsACropOnlyWhileASelectionApplies) {
    struct Case {
        const char* name;
        std::uint8_t clopFlag;
        std::uint8_t rangePrint;
        ui::Rect base;
        bool cropped;
    };
    const Case cases[] = {{"crop selection", 1, 0, {300, 200, 600, 400}, true},
                          {"range print of the host's selection", 0, 1, {300, 200, 600, 400}, true},
                          {"cleared", 0, 0, {300, 200, 600, 400}, false},
                          {"empty width", 1, 1, {300, 200, 0, 400}, false},
                          {"empty height", 1, 1, {300, 200, 600, 0}, false}};
    for (const Case& c : cases) {
        PreviewState s = a4State({0, 0, 514, 414});
        s.m_previewSelect = 1;
        s.m_clopFlag = c.clopFlag;
        s.m_selRangePrint = c.rangePrint;
        s.m_baseClopRect = c.base;
        const ui::Rect earlier{1, 2, 3, 4};
        s.m_clopRect = earlier;
        getPreviewPaperRect(s, fallbackInputs());
        const ui::Rect model = getClopRect(s);
        if (c.cropped) {
            // The 3000-pixel image fitted into 500 points: 6 pixels a point.
            expectNear(model, {50, 200.0 / 6, 100, 400.0 / 6}, c.name);
            EXPECT_EQ(s.m_clopRect, model) << c.name;
        } else {
            EXPECT_EQ(model, ui::Rect{}) << c.name;
            EXPECT_EQ(s.m_clopRect, earlier) << c.name;
        }
    }
}

// A margin of 2 input pixels at 4 pixels a point is half a point: it is shown as one point, on
// the sheet of the layout preview and on the roll.
TEST(PreviewGeometry, ThinMarginsAreShownAsOnePoint) {
    PreviewState s = a4State({0, 0, 514, 514});
    s.m_paperWidth = s.m_paperHeight = 2000;  // fits 500 points: 4 pixels a point
    s.m_LMargin = s.m_TMargin = s.m_RMargin = s.m_BMargin = 2;
    getLayoutPVPaperRect(s, fallbackInputs());
    const ui::Rect& sheet = s.m_paperRect_layoutPV;
    const ui::Rect& page = s.m_pageRect_layoutPV;
    EXPECT_EQ(page.x - sheet.x, 1);
    EXPECT_EQ(page.y - sheet.y, 1);
    EXPECT_EQ(sheet.width - page.width, 2);
    EXPECT_EQ(sheet.height - page.height, 2);
}

// The print-position code by enlargement, fit type, layout and borderless printing; a fit type
// or layout outside the settings' values keeps the code as it was.
TEST(PreviewGeometry, PrintPositionCodes) {
    struct Case {
        std::uint8_t expansion;
        std::int32_t fit;
        std::int32_t layout;
        std::uint8_t noFrame;
        std::int32_t expected;
    };
    const Case cases[] = {
        {0, 0, 0, 0, kPositionUpperLeft},
        {0, 1, 1, 0, kPositionCentred},
        {0, 2, 2, 0, kPositionCustom},
        {0, 0, 7, 0, 9},
        {1, 0, 0, 0, kPositionCentred},
        {1, 1, 0, 0, kPositionAcrossRoll},
        {1, 2, 0, 0, kPositionUpperLeft},
        {1, 2, 1, 0, kPositionCentred},
        {1, 2, 2, 0, kPositionCustom},
        {1, 2, 7, 0, 9},
        {1, 5, 2, 0, 9},
        {0, 0, 2, 1, kPositionAcrossRoll},
        {1, 0, 1, 1, kPositionAcrossRoll},
    };
    for (const Case& c : cases) {
        PreviewState s = a4State({0, 0, 500, 400});
        s.m_layout_printPosition = 9;  // what the last refresh left
        s.m_expansionReduction = c.expansion;
        s.m_fitType = c.fit;
        s.m_printLayout = c.layout;
        s.m_noFrame = c.noFrame;
        getMarginAndPosition(s, fallbackInputs());
        EXPECT_EQ(s.m_layout_printPosition, c.expected)
            << int{c.expansion} << " fit " << c.fit << " layout " << c.layout << " noFrame "
            << int{c.noFrame};
    }
}

}  // namespace
}  // namespace preview
