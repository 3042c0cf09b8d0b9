// The caption overlay's placement: its transformation, clip and drawing point for the four cases
// of mirroring and print direction, checked by where they take the caption area's corners.
#include "preview/caption_overlay.h"

#include <gtest/gtest.h>

#include <string>
#include <variant>

namespace {

using preview::CaptionSettings;
using preview::CaptionViewState;
using ui::Point;
using ui::Rect;

Point apply(const ui::AffineTransform& t, Point p) {
    return {t.a * p.x + t.c * p.y + t.tx, t.b * p.x + t.d * p.y + t.ty};
}

void expectPoint(Point actual, Point expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4);
    EXPECT_NEAR(actual.y, expected.y, 1e-4);
}

/// The rectangle's image under the transformation (an axis-aligned one for quarter turns).
Rect mapped(const ui::AffineTransform& t, const Rect& r) {
    const Point a = apply(t, {r.x, r.y});
    const Point b = apply(t, {r.x + r.width, r.y + r.height});
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)};
}

// A roll caption area P of 200 × 30 at (40, 60), its enable rectangle E inside it, an overlay
// frame of 300 × 500 and a caption line 10 high.
constexpr Rect kPage{40, 60, 200, 30};
constexpr Rect kEnable{50, 62, 150, 26};
constexpr double kTextHeight = 10;

CaptionViewState rollCaption(Rect page = kPage, Rect enable = kEnable) {
    CaptionViewState caption;
    caption.m_captionText = "0001 photo.tif 2026/12/12";
    caption.m_pageRect = page;
    caption.m_enableRect = enable;
    caption.m_captionTextSize = 8;
    caption.frame = {0, 0, 300, 500};
    caption.hidden = false;
    return caption;
}

TEST(CaptionOverlay, TheRollCaptionTurnsAndMirrorsWithThePrintInsideItsArea) {
    struct Case {
        std::uint8_t mirror;
        std::int32_t direction;
        Point translation;  // as the table of the overlay gives it
        Point below;        // where the line box stands with the caption below the image
        Point above;        // and above it
        Point along;        // where the line runs
        Point up;           // where the glyphs' tops point
    };
    const Case cases[] = {
        // (Px, Py + Ph − Fh): upright, from the area's lower-left corner.
        {0, 0, {40, -410}, {40, 60}, {40, 80}, {1, 0}, {0, 1}},
        // (Fw − (Px + Pw), Py + Ph − Fh): mirrored, from the area's lower-right corner leftward.
        {1, 0, {60, -410}, {240, 60}, {240, 80}, {-1, 0}, {0, 1}},
        // (Fh − (Py + Ph), Px + Pw − Fw): turned, down the area's left edge from its top.
        {0, 1, {410, -60}, {40, 90}, {230, 90}, {0, -1}, {1, 0}},
        // (Py, Px + Pw − Fw): flipped, then turned: up the area's left edge from its bottom.
        {1, 1, {60, -60}, {40, 60}, {230, 60}, {0, 1}, {1, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("mirror " + std::to_string(c.mirror) + ", direction " +
                     std::to_string(c.direction));
        for (const std::int32_t infoPosition : {0, 1}) {
            const CaptionSettings settings{2, c.mirror, c.direction, infoPosition};
            const auto placement =
                preview::rollCaptionPlacement(rollCaption(), settings, kTextHeight);
            const ui::AffineTransform& t = placement.transform;
            // The translation is applied first, in the turned coordinates: the origin goes
            // where the turn takes the translation.
            const ui::AffineTransform turn{t.a, t.b, t.c, t.d, 0, 0};
            expectPoint(apply(t, {0, 0}), apply(turn, c.translation));
            expectPoint(apply(t, placement.point), infoPosition == 1 ? c.above : c.below);
            expectPoint(apply(turn, {1, 0}), c.along);
            expectPoint(apply(turn, {0, 1}), c.up);
            // Full strength exactly inside the enable rectangle.
            const Rect clip = mapped(t, placement.clip);
            EXPECT_NEAR(clip.x, kEnable.x, 1e-4);
            EXPECT_NEAR(clip.y, kEnable.y, 1e-4);
            EXPECT_NEAR(clip.width, kEnable.width, 1e-4);
            EXPECT_NEAR(clip.height, kEnable.height, 1e-4);
        }
    }
}

TEST(CaptionOverlay, TheRollTranslationIsHeldInSinglePrecision) {
    // Lengths that single precision cannot hold: the clip still lands on the enable rectangle
    // within what the translation lost, and the translation is the single-precision value.
    const Rect page{40.1, 60.3, 200.7, 30.9};
    const Rect enable{50.05, 62.15, 150.35, 26.45};
    const auto placement = preview::rollCaptionPlacement(rollCaption(page, enable),
                                                         CaptionSettings{2, 0, 0, 0}, kTextHeight);
    EXPECT_EQ(placement.transform.tx, static_cast<double>(static_cast<float>(40.1)));
    EXPECT_EQ(placement.transform.ty, static_cast<double>(static_cast<float>(60.3 + 30.9 - 500)));
    const Rect clip = mapped(placement.transform, placement.clip);
    EXPECT_NEAR(clip.x, enable.x, 1e-5);
    EXPECT_NEAR(clip.y, enable.y, 1e-5);
}

TEST(CaptionOverlay, TheLayoutCaptionStandsAtTheTopLeftOrMirroredAtTheRight) {
    const ui::Size frame{120, 11};
    const auto upright = preview::layoutCaptionPlacement(CaptionSettings{0, 0, 0, 1}, frame, 9);
    EXPECT_EQ(upright.transform, ui::AffineTransform{});
    expectPoint(upright.point, {0, 2});
    EXPECT_EQ(upright.clip, (Rect{0, 0, 120, 11}));

    const auto mirrored = preview::layoutCaptionPlacement(CaptionSettings{0, 1, 0, 1}, frame, 9);
    expectPoint(apply(mirrored.transform, mirrored.point), {120, 2});
    expectPoint(apply(mirrored.transform, {1, 0}), {-1, 0});
}

TEST(CaptionOverlay, NothingIsDrawnWithoutTextWhileHiddenOrInTheImagePreview) {
    struct Case {
        const char* what;
        bool text;
        bool hidden;
        std::int32_t previewSelect;
        bool drawn;
    };
    const Case cases[] = {
        {"layout", true, false, 0, true},        {"roll", true, false, 2, true},
        {"no text", false, false, 0, false},     {"no text, roll", false, false, 2, false},
        {"hidden", true, true, 0, false},        {"image preview", true, false, 1, false},
        {"unknown mode", true, false, 3, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CaptionViewState caption = rollCaption();
        if (!c.text) {
            caption.m_captionText.reset();
        }
        caption.hidden = c.hidden;
        ui::Drawing drawing;
        preview::appendCaption(drawing, caption, CaptionSettings{c.previewSelect, 0, 0, 0});
        EXPECT_EQ(!drawing.ops.empty(), c.drawn);
        int texts = 0;
        int saves = 0;
        for (const ui::DrawOp& op : drawing.ops) {
            texts += std::holds_alternative<ui::draw::Text>(op) ? 1 : 0;
            saves += std::holds_alternative<ui::draw::Save>(op) ? 1 : 0;
            saves -= std::holds_alternative<ui::draw::Restore>(op) ? 1 : 0;
        }
        // The roll draws the line twice, dimmed and in full; every Save has its Restore.
        EXPECT_EQ(texts, !c.drawn ? 0 : c.previewSelect == 2 ? 2 : 1);
        EXPECT_EQ(saves, 0);
    }
}

TEST(CaptionOverlay, TheLineIsMeasuredInTheInterfaceFont) {
    const double height = preview::captionTextHeight("Caption", 10);
    EXPECT_GT(height, 10);  // ascent and descent of DejaVu Sans exceed the size
    EXPECT_LT(height, 13);
    EXPECT_NEAR(preview::captionTextHeight("Caption", 20), 2 * height, 0.5);
    EXPECT_EQ(preview::captionTextHeight("Caption", 0), 0);
}

}  // namespace
