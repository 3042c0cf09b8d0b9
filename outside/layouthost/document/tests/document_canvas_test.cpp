// Canvas size with its anchors, and crop to the selection.
#include <gtest/gtest.h>

#include "document_codes.h"
#include "document_edits.h"
#include "document_fixtures.h"

namespace layouthost {
namespace {

using testing::patternAt;
using testing::patternDocument;
using testing::shown;

struct AnchorCase {
    const char* name;
    int width;
    int height;
    Anchor horizontal;
    Anchor vertical;
    int originX;  ///< where the old pixel (0, 0) lands
    int originY;
};

class CanvasAnchors : public ::testing::TestWithParam<AnchorCase> {};

// A 4 x 3 pattern on a grown or shrunk canvas: every old pixel inside lands at its anchored
// place, the background's new pixels are white.
TEST_P(CanvasAnchors, PlaceTheOldCanvas) {
    const AnchorCase& c = GetParam();
    Document document = patternDocument(4, 3);
    ASSERT_EQ(resizeCanvas(document, c.width, c.height, c.horizontal, c.vertical), kHostOk);
    ASSERT_EQ(document.width, c.width);
    ASSERT_EQ(document.height, c.height);
    ASSERT_EQ(document.layers.size(), 1u);
    EXPECT_EQ(document.layers[0].bounds, (PixelRect{0, 0, c.width, c.height}));
    for (int y = 0; y < c.height; ++y) {
        for (int x = 0; x < c.width; ++x) {
            const int oldX = x - c.originX;
            const int oldY = y - c.originY;
            const bool old = oldX >= 0 && oldX < 4 && oldY >= 0 && oldY < 3;
            EXPECT_EQ(shown(document, x, y), old ? patternAt(oldX, oldY) : kWhite) << x << "," << y;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CanvasAnchors,
    ::testing::Values(AnchorCase{"CentreEvenGrowth", 8, 7, Anchor::centre, Anchor::centre, 2, 2},
                      // The odd pixel of a centred growth goes to the right and the bottom.
                      AnchorCase{"CentreOddGrowth", 7, 6, Anchor::centre, Anchor::centre, 1, 1},
                      AnchorCase{"StartAnchors", 6, 5, Anchor::start, Anchor::start, 0, 0},
                      AnchorCase{"EndAnchors", 6, 5, Anchor::end, Anchor::end, 2, 2},
                      // Shrinking by an odd amount takes the odd pixel from the left and the top.
                      AnchorCase{"CentreOddShrink", 1, 2, Anchor::centre, Anchor::centre, -2, -1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CanvasSize, DeletesLayerPixelsOutsideAndDropsTheSelection) {
    Document document = patternDocument(4, 4);
    Layer layer = Layer::filled("over", document.newLayerId(), {2, 2, 6, 6}, {1, 2, 3, 255});
    document.layers.push_back(layer);
    selectRectangle(document, {0, 0, 2, 2});
    ASSERT_EQ(resizeCanvas(document, 3, 3, Anchor::start, Anchor::start), kHostOk);
    EXPECT_EQ(document.layers[1].bounds, (PixelRect{2, 2, 3, 3}));
    EXPECT_FALSE(document.hasSelection());
}

TEST(CanvasSize, RefusesEmptyAndHugeCanvases) {
    Document document = patternDocument(2, 2);
    EXPECT_EQ(resizeCanvas(document, 0, 5, Anchor::centre, Anchor::centre), kHostErrorParameter);
    EXPECT_EQ(resizeCanvas(document, 1 << 20, 1 << 20, Anchor::centre, Anchor::centre),
              kHostErrorOutOfMemory);
    EXPECT_EQ(document.width, 2);
}

TEST(Crop, CutsTheCanvasToTheSelection) {
    Document document = patternDocument(5, 4);
    selectRectangle(document, {1, 1, 4, 3});
    ASSERT_EQ(cropToSelection(document), kHostOk);
    ASSERT_EQ(document.width, 3);
    ASSERT_EQ(document.height, 2);
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < 3; ++x) {
            EXPECT_EQ(shown(document, x, y), patternAt(x + 1, y + 1));
        }
    }
    EXPECT_FALSE(document.hasSelection());
    EXPECT_EQ(cropToSelection(document), kHostErrorUnavailable);
}

}  // namespace
}  // namespace layouthost
