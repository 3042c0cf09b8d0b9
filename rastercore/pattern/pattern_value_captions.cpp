// The captions of the cells' values on a printed test-pattern sheet: each cell's two values
// written as a pair of its own at the cell's foot, laid out alike in every cell of the sheet.
//
// Touching cells put one cell's values right beside its neighbours', so a pair must keep its
// values together and its neighbours' away: the two values lie half the type size apart, either
// side of the cell's middle, and go side by side only where the widest values of the sheet leave
// at least that gap again between them and the cell's edges. Narrower cells stack their values,
// the Y value over the X value, each centred; cells too small even for that go without (the
// column's and row's labels still give their values).
#include <algorithm>
#include <cmath>

#include "caption/caption_text.h"
#include "caption/pattern_caption.h"
#include "pattern/pattern_layout.h"

namespace {

// The captions' bottom lies this many dots above the cell's bottom edge.
constexpr std::int32_t kCaptionLift = 10;
// The gap between a pair's values, in the type size; a pair keeps it from the cell's edges too.
constexpr double kValueGapInTypeSizes = 0.5;
// Dots a caption keeps either side of its text: the shadow is drawn a dot beside the text.
constexpr std::int32_t kShadowRoom = 2;

// How a sheet's cells arrange their values: on one line at the foot (the X value alone, or the Y
// value and then the X value), the Y value over the X value, or not at all.
enum class Arrangement { oneLine, stacked, none };

// A caption's width for `value`: its text and the shadow's room either side.
std::int32_t captionWidth(std::int32_t value, double fontSize) {
    const PatternValueText text = patternValueText(static_cast<std::int16_t>(value));
    const double width =
        GetTextWidthORHeight(fontSize, kPatternCellValueStyle, text.data(), kTextMeasureWidth);
    return static_cast<std::int32_t>(std::ceil(width)) + 2 * kShadowRoom;
}

// How every cell of the sheet arranges its values, for the widest captions of the X and of the Y
// values (`widestY` 0: no Y values) and `gap` dots between values.
Arrangement arrangementOf(const PatternInfo& info, std::int32_t widestX, std::int32_t widestY,
                          std::int32_t gap) {
    const std::int32_t widest = std::max(widestX, widestY);
    const std::int32_t height = info.margins.captionHeight;
    if (height + kCaptionLift > info.cellHeight) {
        return Arrangement::none;
    }
    if (widestY == 0) {
        return widest + 2 * gap <= info.cellWidth ? Arrangement::oneLine : Arrangement::none;
    }
    // On one line, either value may lie on the wider side of the middle.
    if (2 * widest + 3 * gap <= info.cellWidth) {
        return Arrangement::oneLine;
    }
    return widest + 2 * gap <= info.cellWidth && 2 * height + kCaptionLift <= info.cellHeight
               ? Arrangement::stacked
               : Arrangement::none;
}

}  // namespace

void placeValueCaptions(PatternInfo* info, double fontSize) {
    const bool withY = info->input.rows > 1;
    const auto gap = static_cast<std::int32_t>(std::lround(fontSize * kValueGapInTypeSizes));
    const std::int32_t height = info->margins.captionHeight;
    std::int32_t widestX = 0;
    std::int32_t widestY = 0;
    for (const PatternCell& cell : info->cells) {
        if (cell.outOfRange == 0) {
            widestX = std::max(widestX, captionWidth(cell.xValue, fontSize));
            widestY = withY ? std::max(widestY, captionWidth(cell.yValue, fontSize)) : 0;
        }
    }
    const Arrangement arrangement = arrangementOf(*info, widestX, widestY, gap);
    for (PatternCell& cell : info->cells) {
        cell.caption1 = {};
        cell.caption2 = {};
        if (cell.outOfRange != 0 || cell.image.empty() || arrangement == Arrangement::none) {
            continue;
        }
        const PatternRect& image = cell.image;
        const std::int32_t foot = image.y + image.height - kCaptionLift - height;
        const std::int32_t middle = image.x + image.width / 2;
        const std::int32_t xWidth = captionWidth(cell.xValue, fontSize);
        const std::int32_t yWidth = withY ? captionWidth(cell.yValue, fontSize) : 0;
        if (!withY) {
            cell.caption1 = {middle - xWidth / 2, foot, xWidth, height};
        } else if (arrangement == Arrangement::oneLine) {
            cell.caption2 = {middle - gap / 2 - yWidth, foot, yWidth, height};
            cell.caption1 = {middle + (gap - gap / 2), foot, xWidth, height};
        } else {
            cell.caption2 = {middle - yWidth / 2, foot - height, yWidth, height};
            cell.caption1 = {middle - xWidth / 2, foot, xWidth, height};
        }
    }
}
