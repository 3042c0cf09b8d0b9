// Where the preview's pointer changes its shape, by preview mode and settings, and the hand held
// while the image is moved.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "preview/preview_drawing.h"

namespace {

using preview::PreviewState;
using ui::Cursor;
using ui::CursorRegion;
using ui::Rect;
using ui::StandardCursor;

// Checks which cursors the preview asks for, as a list of regions and as a single hand cursor. A
// shared builder fills a state with fixed frame, image and handle rectangles and takes the four
// settings that the cases vary. The arrow and zoom-out pictures are put into that state and
// expected back in the regions.
const Cursor kOpenHand{StandardCursor::openHand, "", {}};
const Cursor kClosedHand{StandardCursor::closedHand, "", {}};
const Cursor kCrosshair{StandardCursor::crosshair, "", {}};
const Cursor kArrowA{StandardCursor::arrow, "arrowCursorA.tiff", {8, 8}};
const Cursor kArrowB{StandardCursor::arrow, "arrowCursorB.tiff", {8, 8}};
const Cursor kZoomOut{StandardCursor::arrow, "zoomOutCursor.tiff", {8, 8}};

constexpr Rect kFrame{0, 0, 400, 300};
constexpr Rect kImage{300, 100, 200, 100};  // runs out of the frame on the right
// The image spans x 300 to 500 but the frame ends at 400, so only 100 of its 200 points of width
// take the hand.
constexpr Rect kImageInFrame{300, 100, 100, 100};

PreviewState state(std::int32_t previewSelect, std::uint8_t expansionReduction,
                   std::int32_t fitType, std::int32_t position) {
    PreviewState s;
    s.m_previewSelect = previewSelect;
    s.m_expansionReduction = expansionReduction;
    s.m_fitType = fitType;
    s.m_layout_printPosition = position;
    s.m_frameRect = kFrame;
    s.m_imageRect_layoutPV = kImage;
    // Each handle area is 8 by 8 around an image corner: with y upward the top-left corner is
    // (300, 200), so its area starts at (296, 196).
    s.m_mouse_corner_TL = {296, 196, 8, 8};
    s.m_mouse_corner_TR = {496, 196, 8, 8};
    s.m_mouse_corner_BL = {296, 96, 8, 8};
    s.m_mouse_corner_BR = {496, 96, 8, 8};
    s.m_arrowCursorA = kArrowA;
    s.m_arrowCursorB = kArrowB;
    s.m_zoomOutCursor = kZoomOut;
    return s;
}

TEST(PreviewCursors, RegionsFollowThePreviewModeAndWhetherTheImageMoves) {
    const std::vector<CursorRegion> hand = {{kImageInFrame, kOpenHand}};
    // The vectors compare in order, so the hand must come before the handles. Opposite corners
    // share a cursor, and the right-hand areas at x 496 are expected whole although the frame ends
    // at 400.
    const std::vector<CursorRegion> handAndHandles = {
        {kImageInFrame, kOpenHand}, {{296, 196, 8, 8}, kArrowA}, {{496, 196, 8, 8}, kArrowB},
        {{296, 96, 8, 8}, kArrowB}, {{496, 96, 8, 8}, kArrowA},
    };
    const std::vector<CursorRegion> none;
    struct Case {
        const char* what;
        PreviewState state;
        std::vector<CursorRegion> regions;
    };
    // Handles need both expansionReduction 1 and fit type 2; fit type 2 with expansionReduction 0
    // leaves just the hand. Position 4 gives no region in any row.
    const Case cases[] = {
        {"magnification, upper left", state(0, 1, 2, 1), handAndHandles},
        {"magnification, custom", state(0, 1, 2, 3), handAndHandles},
        {"magnification, centred", state(0, 1, 2, 2), handAndHandles},
        {"magnification, across the roll", state(0, 1, 2, 4), none},
        {"fit to paper, upper left", state(0, 1, 0, 1), hand},
        {"fit to paper, centred", state(0, 1, 0, 2), none},
        {"fit to roll, across", state(0, 1, 1, 4), none},
        {"no enlargement, centred", state(0, 0, 0, 2), hand},
        {"no enlargement, custom", state(0, 0, 2, 3), hand},
        {"no enlargement, across the roll", state(0, 0, 0, 4), none},
        {"roll preview", state(2, 1, 2, 1), none},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(preview::previewCursorRegions(c.state, false), c.regions);
    }
}

TEST(PreviewCursors, TheImagePreviewOffersACropUntilOneExists) {
    PreviewState s = state(1, 0, 0, 1);
    EXPECT_EQ(preview::previewCursorRegions(s, false),
              (std::vector<CursorRegion>{{kFrame, kCrosshair}}));
    // A host selection, or a crop of the user's: the zoom-out cursor over the whole frame.
    EXPECT_EQ(preview::previewCursorRegions(s, true),
              (std::vector<CursorRegion>{{kFrame, kZoomOut}}));
    // The flag alone must be enough: the second argument is false again, yet zoom-out replaces the
    // crosshair.
    s.m_clopFlag = 1;
    EXPECT_EQ(preview::previewCursorRegions(s, false),
              (std::vector<CursorRegion>{{kFrame, kZoomOut}}));
}

TEST(PreviewCursors, TheHandClosesOnlyOverAnImageThatMoves) {
    struct Case {
        const char* what;
        PreviewState state;
        bool movable;
    };
    // Centred with enlargement expects no hand here, although the region test expects an open-hand
    // area for the same settings (0, 1, 2, 2).
    const Case cases[] = {
        {"enlargement, upper left", state(0, 1, 2, 1), true},
        {"enlargement, custom", state(0, 1, 0, 3), true},
        {"enlargement, centred", state(0, 1, 2, 2), false},
        {"enlargement, across the roll", state(0, 1, 1, 4), false},
        {"no enlargement, centred", state(0, 0, 0, 2), true},
        {"no enlargement, across the roll", state(0, 0, 0, 4), false},
        {"image preview", state(1, 0, 0, 1), false},
        {"roll preview", state(2, 0, 0, 1), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // An image that does not move gives no cursor for either argument, rather than a default
        // one.
        EXPECT_EQ(preview::handCursor(c.state, true),
                  c.movable ? std::optional(kClosedHand) : std::nullopt);
        EXPECT_EQ(preview::handCursor(c.state, false),
                  c.movable ? std::optional(kOpenHand) : std::nullopt);
    }
}

}  // namespace
