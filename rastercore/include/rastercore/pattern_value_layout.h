// How the cells of a test-pattern sheet show their two adjustment values, alike on the printed
// sheet and in the test-pattern dialog's preview: each cell's values as a pair of its own at the
// cell's foot, on grey.
//
// Touching cells put one cell's values right beside its neighbours', so a pair must keep its
// values together and its neighbours' away: the two values lie a gap apart, either side of the
// cell's middle, and go side by side only where the widest values of the sheet leave that gap
// again between them and the cell's edges. Narrower cells stack their values, the Y value over
// the X value, each centred; cells too small even for that go without (the sheet's axes still
// give their values). Every cell of a sheet arranges its values alike.
//
// Lengths are whole units of the caller's: dots of the print, points of the preview.
#pragma once

#include <algorithm>
#include <cstdint>

namespace pattern_values {

/// The grey, of 255, that a value is shown on.
inline constexpr std::uint8_t kCaptionGrey = 136;

/// How a sheet's cells arrange their values: on one line at the foot (the X value alone, or the
/// Y value and then the X value), the Y value over the X value, or not at all.
enum class Arrangement { oneLine, stacked, none };

/// What the arrangement weighs.
struct CaptionMeasures {
    std::int32_t widestX = 0;  ///< the widest caption of the sheet's X values
    std::int32_t widestY = 0;  ///< the same of its Y values; 0 on a sheet without Y values
    std::int32_t height = 0;   ///< a caption's height
    std::int32_t gap = 0;      ///< between a pair's values, and kept from the cell's edges
    std::int32_t lift = 0;     ///< the captions' bottom above the cell's bottom edge
};

/// How every cell of `cellWidth` × `cellHeight` arranges its values.
inline Arrangement arrangementOf(std::int32_t cellWidth, std::int32_t cellHeight,
                                 const CaptionMeasures& measures) {
    const std::int32_t widest = std::max(measures.widestX, measures.widestY);
    const std::int32_t gap = measures.gap;
    if (measures.height + measures.lift > cellHeight) {
        return Arrangement::none;
    }
    if (measures.widestY == 0) {
        return widest + 2 * gap <= cellWidth ? Arrangement::oneLine : Arrangement::none;
    }
    // On one line, either value may lie on the wider side of the middle.
    if (2 * widest + 3 * gap <= cellWidth) {
        return Arrangement::oneLine;
    }
    return widest + 2 * gap <= cellWidth && 2 * measures.height + measures.lift <= cellHeight
               ? Arrangement::stacked
               : Arrangement::none;
}

/// A caption's rectangle from its cell's top left corner, y downward.
struct CaptionPlace {
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;

    bool empty() const { return width <= 0 || height <= 0; }
};

/// A cell's two captions; an empty one is not shown.
struct CellCaptions {
    CaptionPlace x;
    CaptionPlace y;
};

/// Where a cell of `cellWidth` × `cellHeight` shows its X value's caption, `xWidth` wide, and its
/// Y value's, `yWidth` wide (0: the sheet has no Y values), as `arrangement` lays them out.
inline CellCaptions placeValueCaptions(Arrangement arrangement, std::int32_t cellWidth,
                                       std::int32_t cellHeight, std::int32_t xWidth,
                                       std::int32_t yWidth, const CaptionMeasures& measures) {
    const std::int32_t height = measures.height;
    const std::int32_t gap = measures.gap;
    const std::int32_t foot = cellHeight - measures.lift - height;
    const std::int32_t middle = cellWidth / 2;
    switch (arrangement) {
        case Arrangement::none:
            return {};
        case Arrangement::oneLine:
            if (yWidth == 0) {
                return {{middle - xWidth / 2, foot, xWidth, height}, {}};
            }
            return {{middle + (gap - gap / 2), foot, xWidth, height},
                    {middle - gap / 2 - yWidth, foot, yWidth, height}};
        case Arrangement::stacked:
            return {{middle - xWidth / 2, foot, xWidth, height},
                    {middle - yWidth / 2, foot - height, yWidth, height}};
    }
    return {};
}

}  // namespace pattern_values
