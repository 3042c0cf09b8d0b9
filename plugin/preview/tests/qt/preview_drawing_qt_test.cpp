// The preview's drawing rendered offscreen as the drawing view paints it, probed as pixels: the
// ground, the paper, the image dimmed outside the printable area, outlines, handles, the roll
// and its labels, the crop rectangle and the caption.
#include <gtest/gtest.h>

#include <QImage>
#include <memory>
#include <string>

#include "pixel_probe.h"
#include "preview/preview_drawing.h"
#include "preview_shades.h"
#include "ui/drawing_view.h"

namespace {

using dialogs_qt_test::near;
using dialogs_qt_test::pixelAt;
using dialogs_qt_test::Rgb;
using preview::PreviewState;
using preview_qt_test::kShadowGrey;
using ui::Rect;

constexpr int kGround = 180;     // 0.705 of full scale
constexpr int kSheetArea = 219;  // 0.86

constexpr Rgb kPhoto{0, 100, 200};

/// A uniform picture of the photo's colour.
preview::PreviewPicture picture(int width = 12, int height = 8, Rgb color = kPhoto) {
    auto image = std::make_shared<ui::RgbImage>();
    image->width = width;
    image->height = height;
    for (int i = 0; i < width * height; ++i) {
        image->pixels.insert(image->pixels.end(), {static_cast<std::uint8_t>(color.red),
                                                   static_cast<std::uint8_t>(color.green),
                                                   static_cast<std::uint8_t>(color.blue)});
    }
    return image;
}

QImage render(const PreviewState& state, const preview::PreviewDrawingInputs& inputs = {}) {
    return ui::renderDrawing(preview::previewDrawing(state, inputs),
                             {state.bounds.width, state.bounds.height});
}

Rgb grey(int level) {
    return {level, level, level};
}

/// Source over at half opacity.
Rgb halfOver(Rgb under) {
    return {(kPhoto.red + under.red) / 2, (kPhoto.green + under.green) / 2,
            (kPhoto.blue + under.blue) / 2};
}

int countOf(const QImage& image, Rgb color, const QRect& area) {
    int count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            count += near(pixelAt(image, x, y), color, 0) ? 1 : 0;
        }
    }
    return count;
}

/// A layout preview of 300 × 220: a sheet with a 10-point page margin, and an image that runs
/// past the page and the sheet on the right.
PreviewState layoutState() {
    PreviewState s;
    s.m_previewSelect = 0;
    s.bounds = {0, 0, 300, 220};
    s.m_frameRect = s.bounds;
    s.m_paperRect_layoutPV = {40, 30, 200, 160};
    s.m_pageRect_layoutPV = {50, 40, 180, 140};
    s.m_imageRect_layoutPV = {150, 60, 120, 80};
    s.m_corner_TL = {147, 137, 6, 6};
    s.m_corner_TR = {267, 137, 6, 6};
    s.m_corner_BL = {147, 57, 6, 6};
    s.m_corner_BR = {267, 57, 6, 6};
    s.m_CGImageRef = picture();
    s.m_previewImage_width = 12;
    s.m_previewImage_height = 8;
    s.m_layout_printPosition = 3;
    return s;
}

/// A roll preview of 300 × 400: the sheet runs on below the visible roll section, the image
/// past the sheet's top.
PreviewState rollState() {
    PreviewState s;
    s.m_previewSelect = 2;
    s.bounds = {0, 0, 300, 400};
    s.m_frameRect = s.bounds;
    s.m_rollPaperRect = {30, 20, 240, 340};
    s.m_rollPageRect = {35, 20, 230, 340};
    s.m_paperRect_rollPV = {30, 5, 240, 300};  // the sheet runs on below the visible section
    s.m_pageRect_rollPV = {35, 10, 230, 290};
    s.m_imageRect_rollPV = {60, 100, 150, 230};  // past the sheet's top
    s.m_CGImageRef = picture();
    s.m_layout_printPosition = 1;
    return s;
}

TEST(PreviewDrawing, TheLayoutShowsTheImageFullInsideThePageAndHalfOutside) {
    const QImage shown = render(layoutState());
    EXPECT_TRUE(near(pixelAt(shown, 10, 10), grey(kGround)));
    EXPECT_TRUE(near(pixelAt(shown, 60, 150), grey(255)));  // paper beside the image
    EXPECT_TRUE(near(pixelAt(shown, 180, 100), kPhoto));    // inside the page
    EXPECT_TRUE(near(pixelAt(shown, 230, 100), kPhoto));    // the page grown by one point
    EXPECT_TRUE(near(pixelAt(shown, 235, 100), halfOver(grey(255)), 3));  // on the paper's margin
    EXPECT_TRUE(near(pixelAt(shown, 260, 100), halfOver(grey(kGround)), 3));  // off the paper
    // The black outline one point outside the paper, the grey shadow two to its right and below.
    EXPECT_TRUE(near(pixelAt(shown, 39, 100), grey(0), 0));
    EXPECT_TRUE(near(pixelAt(shown, 100, 190), grey(0), 0));
    EXPECT_TRUE(near(pixelAt(shown, 242, 100), grey(kShadowGrey), 1));
    EXPECT_TRUE(near(pixelAt(shown, 100, 27), grey(kShadowGrey), 1));
}

TEST(PreviewDrawing, HandlesAppearOnlyWhenTheImageIsScaledByMagnification) {
    struct Case {
        const char* what;
        std::uint8_t noFrame;
        std::uint8_t expansionReduction;
        std::int32_t fitType;
        bool handles;
    };
    const Case cases[] = {
        {"magnification", 0, 1, 2, true},    {"fit to paper", 0, 1, 0, false},
        {"fit to the roll", 0, 1, 1, false}, {"no enlargement", 0, 0, 2, false},
        {"borderless", 1, 1, 2, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PreviewState s = layoutState();
        s.m_noFrame = c.noFrame;
        s.m_expansionReduction = c.expansionReduction;
        s.m_fitType = c.fitType;
        const QImage shown = render(s);
        // The upper-left handle's left edge, on the paper beside the image.
        EXPECT_EQ(near(pixelAt(shown, 147, 140), grey(0), 0), c.handles);
        EXPECT_EQ(near(pixelAt(shown, 147, 140), grey(255), 0), !c.handles);
    }
}

TEST(PreviewDrawing, WithoutAnImageOnlyTheGroundAndThePaperOrRollAreDrawn) {
    PreviewState layout = layoutState();
    layout.m_CGImageRef.reset();
    layout.m_expansionReduction = 1;
    layout.m_fitType = 2;
    const QImage shown = render(layout);
    const QRect all(0, 0, 300, 220);
    EXPECT_EQ(countOf(shown, grey(0), all), 0);            // no outline, no handles
    EXPECT_EQ(countOf(shown, grey(255), all), 202 * 162);  // the paper grown by one point
    EXPECT_EQ(countOf(shown, grey(kGround), all), 300 * 220 - 202 * 162);

    PreviewState image = layout;
    image.m_previewSelect = 1;
    image.m_imageRect_imagePV = {50, 40, 200, 140};
    EXPECT_EQ(countOf(render(image), grey(kGround), all), 300 * 220);

    // The roll: the ground, the sheet's grey and the white section, without outlines or labels.
    PreviewState roll = rollState();
    roll.m_CGImageRef.reset();
    const QImage rollShown = render(roll, {"A4", "Roll 24 in", false, {}});
    const QRect wholeRoll(0, 0, 300, 400);
    EXPECT_EQ(countOf(rollShown, grey(0), wholeRoll), 0);
    EXPECT_EQ(countOf(rollShown, grey(kShadowGrey), wholeRoll), 0);
    EXPECT_EQ(countOf(rollShown, grey(kSheetArea), wholeRoll), 240 * 14);  // below the section
    EXPECT_EQ(countOf(rollShown, grey(255), wholeRoll), 242 * 342);
    EXPECT_EQ(countOf(rollShown, grey(kGround), wholeRoll), 300 * 400 - 240 * 14 - 242 * 342);

    // A range print whose part could not be made: no image, but the outlines.
    PreviewState part = layoutState();
    part.m_selRangePrint = 1;
    const QImage withoutPart = render(part);
    EXPECT_TRUE(near(pixelAt(withoutPart, 180, 100), grey(255)));
    EXPECT_TRUE(near(pixelAt(withoutPart, 39, 100), grey(0), 0));
}

TEST(PreviewDrawing, ARangePrintDrawsTheSelectedPartIntoTheImageRectangle) {
    PreviewState s = layoutState();
    s.m_selRangePrint = 1;
    s.m_partCGImageRef = picture(3, 2, {250, 10, 10});
    EXPECT_TRUE(near(pixelAt(render(s), 180, 100), {250, 10, 10}));
    // The image preview crops by its own flag only.
    s.m_previewSelect = 1;
    s.m_imageRect_imagePV = {50, 40, 200, 140};
    EXPECT_TRUE(near(pixelAt(render(s), 180, 100), kPhoto));
    s.m_clopFlag = 1;
    EXPECT_TRUE(near(pixelAt(render(s), 180, 100), {250, 10, 10}));
}

TEST(PreviewDrawing, TheRollShowsItsSectionTheSheetTheImageAndItsLabels) {
    const preview::PreviewDrawingInputs names{"A4", "Roll 24 in", false, {}};
    const QImage shown = render(rollState(), names);
    EXPECT_TRUE(near(pixelAt(shown, 5, 200), grey(kGround)));
    EXPECT_TRUE(near(pixelAt(shown, 100, 10), grey(kSheetArea)));  // the sheet below the section
    EXPECT_TRUE(near(pixelAt(shown, 100, 340), grey(255)));        // the roll section
    EXPECT_TRUE(near(pixelAt(shown, 100, 200), kPhoto));           // on the sheet's page
    EXPECT_TRUE(near(pixelAt(shown, 100, 320), halfOver(grey(255)), 3));  // above the sheet
    // The section is outlined on three sides; its bottom stays open.
    EXPECT_TRUE(near(pixelAt(shown, 29, 200), grey(0), 0));
    EXPECT_TRUE(near(pixelAt(shown, 100, 360), grey(0), 0));
    EXPECT_FALSE(near(pixelAt(shown, 100, 18), grey(0), 0));
    // Labels stand above the section: the paper at the left, the roll width at the right.
    const QRect left(30, 363, 60, 12);
    const QRect right(210, 363, 60, 12);
    EXPECT_GT(countOf(shown, grey(kGround), left), 0);
    EXPECT_LT(countOf(shown, grey(kGround), left), 60 * 12);
    EXPECT_LT(countOf(shown, grey(kGround), right), 60 * 12);

    // The sheet's grey outline one point above its top edge.
    EXPECT_TRUE(near(pixelAt(shown, 250, 305), grey(kShadowGrey), 1));

    // Across the roll: no paper label and no sheet outline, the roll width still.
    PreviewState across = rollState();
    across.m_layout_printPosition = 4;
    const QImage acrossShown = render(across, names);
    EXPECT_TRUE(near(pixelAt(acrossShown, 250, 305), grey(255), 0));
    EXPECT_EQ(countOf(acrossShown, grey(kGround), left), 60 * 12);
    EXPECT_LT(countOf(acrossShown, grey(kGround), right), 60 * 12);

    // Without one of the names there are no labels.
    const QImage unnamed = render(rollState(), {std::nullopt, "Roll 24 in", false, {}});
    EXPECT_EQ(countOf(unnamed, grey(kGround), right), 60 * 12);
}

TEST(PreviewDrawing, ALongPaperNameIsCutToHalfTheRollSection) {
    const std::string name = "A paper with a name far longer than half the roll section";
    const QImage shown = render(rollState(), {name, "24 in", false, {}});
    // Nothing of the left label beyond half the section's width (120 points).
    EXPECT_EQ(countOf(shown, grey(kGround), QRect(151, 363, 40, 14)), 40 * 14);
    EXPECT_LT(countOf(shown, grey(kGround), QRect(30, 363, 110, 14)), 110 * 14);
}

TEST(PreviewDrawing, TheCropRectangleIsDashedBlackAndWhiteWhileItIsDrawn) {
    PreviewState s = layoutState();
    s.m_previewSelect = 1;
    s.m_imageRect_imagePV = {50, 40, 200, 140};
    s.m_originImageRect_imagePV = {50, 40, 200, 140};
    s.m_clopRect = {20, 20, 60, 40};  // at (70, 60) in the view
    s.m_CGImageRef = picture(12, 8, {0, 200, 0});
    const QRect bottomEdge(72, 59, 56, 2);
    EXPECT_EQ(countOf(render(s), grey(0), bottomEdge), 0);
    s.m_dragging = 1;
    const QImage shown = render(s);
    const int black = countOf(shown, grey(0), bottomEdge);
    const int white = countOf(shown, grey(255), bottomEdge);
    EXPECT_GT(black, 15);
    EXPECT_GT(white, 15);
    EXPECT_NEAR(black, white, 8);
}

/// A line of n full blocks: solid ink.
std::string blocks(int n) {
    std::string line;
    for (int i = 0; i < n; ++i) {
        line += "\u2588";
    }
    return line;
}

/// A roll caption of solid blocks over the caption area at (40, 60), 200 × 30, whose left half
/// is the enable rectangle.
PreviewState captionState(std::uint8_t mirror) {
    PreviewState s = rollState();
    s.m_CGImageRef.reset();
    s.m_mirror = mirror;
    preview::CaptionViewState& caption = s.capTextView;
    caption.m_captionText = blocks(20);
    caption.m_captionTextSize = 16;
    caption.frame = s.bounds;
    caption.m_pageRect = {40, 60, 200, 30};
    caption.m_enableRect = {40, 60, 100, 30};
    caption.hidden = false;
    return s;
}

TEST(PreviewDrawing, TheRollCaptionIsFullInsideItsEnableRectangleAndHalfOutside) {
    for (const std::uint8_t mirror : {0, 1}) {
        SCOPED_TRACE("mirror " + std::to_string(mirror));
        const PreviewState s = captionState(mirror);
        const QImage shown = render(s, {std::nullopt, std::nullopt, false, {2, mirror, 0, 0}});
        const QRect inside(40, 62, 100, 8);
        const QRect outside(141, 62, 99, 8);
        EXPECT_GT(countOf(shown, grey(0), inside), 0);
        EXPECT_EQ(countOf(shown, grey(0), outside), 0);
        EXPECT_GT(countOf(shown, grey(127), outside) + countOf(shown, grey(128), outside), 0);
    }
}

/// The bounding box of the caption's ink, full or dimmed, in the preview's points (y upward).
QRect inkOf(const QImage& shown, int darkerThan = 200) {
    QRect ink;
    for (int y = 0; y < shown.height(); ++y) {
        for (int x = 0; x < shown.width(); ++x) {
            if (qRed(pixelAt(shown, x, y)) < darkerThan) {
                ink = ink.united(QRect(x, y, 1, 1));
            }
        }
    }
    return ink;
}

TEST(PreviewDrawing, TheCaptionLineBeginsAtItsPointHalfALineBelowIt) {
    // The caption's point is the caption area's lower-left corner (40, 60), its lower-right one
    // when mirrored: the line begins there across, its box half a line lower.
    struct Case {
        std::uint8_t mirror;
        int start;  // the line's first point across
    };
    const Case cases[] = {{0, 40}, {1, 240}};
    for (const Case& c : cases) {
        SCOPED_TRACE("mirror " + std::to_string(c.mirror));
        PreviewState s = captionState(c.mirror);
        s.capTextView.m_enableRect = s.capTextView.m_pageRect;
        // Only the caption is dark: no outlines beside it.
        s.m_rollPaperRect = s.m_paperRect_rollPV = s.bounds;
        const QImage shown = render(s, {std::nullopt, std::nullopt, false, {2, c.mirror, 0, 0}});
        const QRect ink = inkOf(shown);
        const double lineHeight = preview::captionTextHeight(*s.capTextView.m_captionText,
                                                             s.capTextView.m_captionTextSize);
        ASSERT_FALSE(ink.isEmpty());
        EXPECT_NEAR(c.mirror == 1 ? ink.right() + 1 : ink.left(), c.start, 1);
        EXPECT_NEAR(ink.top(), 60 - lineHeight / 2, 1.5);  // its lowest row: y runs upward
    }
}

TEST(PreviewDrawing, ARollCaptionAcrossTheRollRunsDownOrUpTheCaptionAreasEdge) {
    for (const std::uint8_t mirror : {0, 1}) {
        SCOPED_TRACE("mirror " + std::to_string(mirror));
        PreviewState s = captionState(mirror);
        s.capTextView.m_pageRect = {40, 60, 30, 200};  // a tall area: the sheet turned
        s.capTextView.m_enableRect = s.capTextView.m_pageRect;
        const QImage shown = render(s, {std::nullopt, std::nullopt, false, {2, mirror, 1, 0}});
        QRect ink;
        for (int y = 0; y < shown.height(); ++y) {
            for (int x = 0; x < shown.width(); ++x) {
                if (near(pixelAt(shown, x, y), grey(0), 0)) {
                    ink = ink.united(QRect(x, y, 1, 1));
                }
            }
        }
        // Along the area's left edge, turned: long upward, one line thick, inside the area.
        EXPECT_GT(ink.height(), 150);
        EXPECT_LT(ink.width(), 25);
        EXPECT_GE(ink.left(), 40);
        EXPECT_GE(ink.top(), 60);
        EXPECT_LE(ink.bottom(), 260);
    }
}

TEST(PreviewDrawing, TheLayoutCaptionStandsAtTheFramesLeftOrMirroredAtItsRight) {
    PreviewState s = layoutState();
    preview::CaptionViewState& caption = s.capTextView;
    caption.m_captionText = blocks(3);
    caption.m_captionTextSize = 10;
    caption.frame = {50, 160, 180, 13};
    caption.hidden = false;
    for (const std::uint8_t mirror : {0, 1}) {
        SCOPED_TRACE("mirror " + std::to_string(mirror));
        const QImage shown = render(s, {std::nullopt, std::nullopt, false, {0, mirror, 0, 1}});
        const QRect leftEnd(50, 162, 20, 10);
        const QRect rightEnd(210, 162, 20, 10);
        EXPECT_EQ(countOf(shown, grey(0), leftEnd) > 0, mirror == 0);
        EXPECT_EQ(countOf(shown, grey(0), rightEnd) > 0, mirror == 1);
    }
}

}  // namespace
