// The bands of GIMP's reduced copy of a drawable: the rows asked for make GIMP read each band at
// the scale of the whole width, from the band's own first row, as GIMP computes them.
#include "reduced_band.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

namespace {

using gimpshell::reducedBandSource;
using gimpshell::SourceRows;

constexpr std::uint32_t kBandRows = 32;

// GIMP's scale and first reduced row of a part of the drawable at its whole width.
double gimpScale(std::uint32_t sourceWidth, std::uint32_t width, std::uint32_t rows,
                 std::uint32_t sourceRows) {
    return std::min(static_cast<double>(width) / sourceWidth,
                    static_cast<double>(rows) / sourceRows);
}

TEST(ReducedBand, EveryBandIsReadAtTheWholeWidthsScaleFromItsOwnFirstRow) {
    struct Case {
        std::uint32_t sourceWidth, sourceHeight, width, height;
    };
    const Case cases[] = {
        {21215, 14145, 1024, 683},  // the largest photo of the benchmark
        {1000, 1080, 948, 1024},    // GIMP's own photo, a little taller than wide
        {1200, 800, 1024, 683},    {3001, 1999, 1024, 682}, {2000, 3000, 683, 1024},
        {1025, 1025, 1024, 1024},  {3000, 1, 1024, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.sourceWidth) + " x " + std::to_string(c.sourceHeight));
        const double scale = static_cast<double>(c.width) / c.sourceWidth;
        for (std::uint32_t top = 0; top < c.height; top += kBandRows) {
            const std::uint32_t rows = std::min(kBandRows, c.height - top);
            const std::optional<SourceRows> band =
                reducedBandSource(c.sourceWidth, c.sourceHeight, c.width, c.height, top, rows);
            ASSERT_TRUE(band.has_value()) << "band from " << top;
            ASSERT_GE(band->rows, 1u);
            ASSERT_LE(band->top + band->rows, c.sourceHeight) << "band from " << top;
            ASSERT_EQ(gimpScale(c.sourceWidth, c.width, rows, band->rows), scale)
                << "band from " << top;
            ASSERT_EQ(
                std::floor(band->top * gimpScale(c.sourceWidth, c.width, rows, band->rows) + 0.5),
                top);
        }
    }
}

// What GIMP cannot reduce at the whole width's scale: an image so much taller than wide that its
// reduced width rounds too far for the rows to reach the last reduced row, a reduction that
// enlarges, and bands outside the reduced copy.
TEST(ReducedBand, ReductionsThatMissTheirRowsAreRefused) {
    struct Case {
        const char* label;
        std::uint32_t sourceWidth, sourceHeight, width, height, top, rows;
    };
    const Case cases[] = {
        {"10 x 3000 reduced to 3 x 1024", 10, 3000, 3, 1024, 0, kBandRows},
        {"no reduction", 800, 600, 800, 600, 0, kBandRows},
        {"a band past the last row", 3000, 2000, 1024, 683, 672, kBandRows},
        {"a band of no rows", 3000, 2000, 1024, 683, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_FALSE(
            reducedBandSource(c.sourceWidth, c.sourceHeight, c.width, c.height, c.top, c.rows)
                .has_value());
    }
}

}  // namespace
