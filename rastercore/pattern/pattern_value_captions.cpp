// The captions of the cells' values on a printed test-pattern sheet, laid out as the sheet's
// value layout (rastercore/pattern_value_layout.h) places them: in dots, their height the
// layout's caption height, half the type size between a pair's values.
#include <algorithm>
#include <cmath>

#include "caption/caption_text.h"
#include "caption/pattern_caption.h"
#include "pattern/pattern_layout.h"
#include "rastercore/pattern_value_layout.h"

namespace {

// The captions' bottom lies this many dots above the cell's bottom edge.
constexpr std::int32_t kCaptionLift = 10;
// The gap between a pair's values, in the type size; a pair keeps it from the cell's edges too.
constexpr double kValueGapInTypeSizes = 0.5;
// Dots a caption keeps either side of its text: the shadow is drawn a dot beside the text.
constexpr std::int32_t kShadowRoom = 2;

// A caption's width for `value`: its text and the shadow's room either side.
std::int32_t captionWidth(std::int32_t value, double fontSize) {
    const PatternValueText text = patternValueText(static_cast<std::int16_t>(value));
    const double width =
        GetTextWidthORHeight(fontSize, kPatternCellValueStyle, text.data(), kTextMeasureWidth);
    return static_cast<std::int32_t>(std::ceil(width)) + 2 * kShadowRoom;
}

PatternRect onSheet(const PatternRect& cell, const pattern_values::CaptionPlace& place) {
    if (place.empty()) {
        return {};
    }
    return {cell.x + place.x, cell.y + place.y, place.width, place.height};
}

}  // namespace

void placeValueCaptions(PatternInfo* info, double fontSize) {
    const bool withY = info->input.rows > 1;
    pattern_values::CaptionMeasures measures;
    measures.height = info->margins.captionHeight;
    measures.gap = static_cast<std::int32_t>(std::lround(fontSize * kValueGapInTypeSizes));
    measures.lift = kCaptionLift;
    for (const PatternCell& cell : info->cells) {
        if (cell.outOfRange == 0) {
            measures.widestX = std::max(measures.widestX, captionWidth(cell.xValue, fontSize));
            measures.widestY =
                withY ? std::max(measures.widestY, captionWidth(cell.yValue, fontSize)) : 0;
        }
    }
    const pattern_values::Arrangement arrangement =
        pattern_values::arrangementOf(info->cellWidth, info->cellHeight, measures);
    for (PatternCell& cell : info->cells) {
        cell.caption1 = {};
        cell.caption2 = {};
        if (cell.outOfRange != 0 || cell.image.empty()) {
            continue;
        }
        const pattern_values::CellCaptions places = pattern_values::placeValueCaptions(
            arrangement, cell.image.width, cell.image.height, captionWidth(cell.xValue, fontSize),
            withY ? captionWidth(cell.yValue, fontSize) : 0, measures);
        cell.caption1 = onSheet(cell.image, places.x);
        cell.caption2 = onSheet(cell.image, places.y);
    }
}
