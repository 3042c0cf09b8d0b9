// The preview's rectangle helpers: meeting rectangles and hit-testing points, with y upward.
#include <gtest/gtest.h>

#include "preview/preview_rect.h"

namespace preview {
namespace {

TEST(PreviewRect, IntersectionIsTheCommonPartOrTheZeroRectangle) {
    struct Case {
        const char* name;
        ui::Rect a;
        ui::Rect b;
        ui::Rect expected;
    };
    const Case cases[] = {
        {"overlapping", {0, 0, 10, 10}, {5, -5, 10, 10}, {5, 0, 5, 5}},
        {"inside", {0, 0, 10, 10}, {2, 3, 4, 5}, {2, 3, 4, 5}},
        {"apart", {0, 0, 10, 10}, {20, 0, 5, 5}, {}},
        {"touching edges", {0, 0, 10, 10}, {10, 0, 5, 5}, {}},
        {"empty", {0, 0, 10, 10}, {2, 2, 0, 5}, {}},
        {"negative size", {0, 0, 10, 10}, {2, 2, -3, 5}, {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(previewIntersectRect(c.a, c.b), c.expected) << c.name;
        EXPECT_EQ(previewIntersectRect(c.b, c.a), c.expected) << c.name;
    }
}

TEST(PreviewRect, InsetShrinksAndANegativeInsetGrows) {
    EXPECT_EQ(previewInsetRect({10, 20, 30, 40}, 2, 3), (ui::Rect{12, 23, 26, 34}));
    EXPECT_EQ(previewInsetRect({10, 20, 30, 40}, -1, -1), (ui::Rect{9, 19, 32, 42}));
}

// The left and bottom edges belong to a rectangle, the right and top edges do not, so two
// rectangles side by side never both take a point.
TEST(PreviewRect, PointInRectTakesTheLeftAndBottomEdgesOnly) {
    const ui::Rect r{10, 20, 30, 40};
    struct Case {
        ui::Point p;
        bool inside;
    };
    const Case cases[] = {{{10, 20}, true},   {{25, 40}, true},  {{39.9, 59.9}, true},
                          {{40, 30}, false},  {{20, 60}, false}, {{9.9, 30}, false},
                          {{20, 19.9}, false}};
    for (const Case& c : cases) {
        EXPECT_EQ(previewPointInRect(c.p, r), c.inside) << c.p.x << ',' << c.p.y;
    }
    EXPECT_FALSE(previewPointInRect({0, 0}, ui::Rect{0, 0, 0, 10}));
}

}  // namespace
}  // namespace preview
