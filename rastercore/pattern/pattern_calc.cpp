// The test-pattern layout's run: its input from the job record, the margins, the steps in order
// and the range check.
#include <algorithm>
#include <cmath>
#include <limits>
#include <new>

#include "caption/pattern_caption.h"
#include "caption/pattern_caption_data.h"
#include "pattern/pattern_layout.h"
#include "pattern/pattern_ranges.h"
#include "pattern/pattern_units.h"
#include "rastercore/core_common_info_tbl.h"
#include "rastercore/result_codes.h"
#include "record/job_context.h"

namespace {

using namespace patternunits;
using rastercore::kResultFailure;
using rastercore::kResultNoMemory;
using rastercore::kResultOk;

// Lays out a sheet of test-pattern cells in dots. PatternCalc reads the job record into a
// PatternInput, derives the margins and the room inside them, allocates one cell per column and
// row, and runs the layout steps, which share one PatternInfo and build on what earlier steps left
// there. The first failing step ends the run and the unfinished record is released. After a good
// layout the values are clamped to their ranges, and then either the preview is shifted or the
// value captions are placed.
constexpr std::int32_t kLowResolutionChoice = 1;
constexpr std::int32_t kLowResolution = 300;
constexpr std::int32_t kHighResolution = 600;
constexpr std::uint32_t kAxisCountMask = 0xFF;  // the counts are kept in bytes

// Vertical and trailing margins, in tenths of a millimetre, of the model's margin sizes.
constexpr std::int32_t kMarginSizeWide = 3;
constexpr std::int32_t kMarginSizeNarrow = 4;
constexpr std::int32_t kWideMargin = 50;
constexpr std::int32_t kNarrowMargin = 30;
constexpr std::int32_t kLongTrailingMargin = 230;

// Paper sources that leave the sheet with a long trailing margin.
bool longTrailingSource(std::int32_t source) {
    return source == 16 || source == 128 || source == 8192;
}

// The nearest whole dots per inch of a 16.16 resolution.
std::int64_t wholeDpi(std::int32_t fixed) {
    // Adding half before the shift rounds to the nearest: 72.5 dpi is held as 4751360 and gives
    // 73, while 72.4 gives 72.
    constexpr std::int64_t kHalf = 0x8000;
    constexpr int kFractionBits = 16;
    return (static_cast<std::int64_t>(fixed) + kHalf) >> kFractionBits;
}

// `pixels` of an image at `dpi` in dots at `resolution`, rounded; 0 for a resolution of 0.
std::int32_t imageDots(double pixels, std::int64_t dpi, std::int32_t resolution) {
    if (dpi <= 0 || !(pixels > 0)) {
        return 0;
    }
    // At 600 dots per inch, 101 pixels of a 72 dpi image come to 841.67 and round to 842. A result
    // too large for 32 bits becomes 0, which readInput reports as an empty rectangle.
    const double dotCount = std::trunc(pixels * (static_cast<double>(resolution) / dpi) + 0.5);
    return dotCount < std::numeric_limits<std::int32_t>::max() ? static_cast<std::int32_t>(dotCount)
                                                               : 0;
}

// A missing job record or host table gives kResultFailure; an image, sheet or grid without extent
// gives kPatternEmptyRect, tested only after the input is filled.
std::int32_t readInput(const PLGContext& context, bool preview, PatternInput* in) {
    const CoreCommonInfoTbl* record = context.jobRecord;
    const CommonInfoTable* host = record != nullptr ? record->commonInfo : nullptr;
    if (host == nullptr) {
        return kResultFailure;
    }
    in->preview = preview;
    // The resolution is set first because the paper and image sizes below are converted to dots
    // with it. Only choice 1 means 300; any other value means 600.
    in->resolution =
        record->inputResolution == kLowResolutionChoice ? kLowResolution : kHighResolution;
    in->paperWidth = static_cast<std::uint32_t>(record->patternPaperWidth);
    in->paperLength = static_cast<std::uint32_t>(record->patternPaperLength);
    in->paperWidthDots = dots(in->paperWidth, in->resolution);
    in->paperLengthDots = dots(in->paperLength, in->resolution);
    const bool selection = record->patternUseSelection == 1;
    const double width =
        selection ? static_cast<std::uint32_t>(record->patternSelectionWidth) : host->imageWidth;
    const double height =
        selection ? static_cast<std::uint32_t>(record->patternSelectionHeight) : host->imageHeight;
    in->imageWidth = imageDots(width, wholeDpi(host->horizontalResolution), in->resolution);
    in->imageHeight = imageDots(height, wholeDpi(host->verticalResolution), in->resolution);
    in->paperSource = record->patternPaperSource;
    in->savePaper = record->patternConservePaper;
    in->xType = record->patternXItem;
    // Only the low byte counts, so a stored count of 256 becomes 0 and is refused below as an
    // empty grid.
    in->columns = static_cast<std::int32_t>(record->patternXCount & kAxisCountMask);
    in->xInterval = record->patternXInterval;
    in->yType = record->patternYItem;
    // Without a y axis the grid still needs one row, because the number of cells is columns times
    // rows.
    in->rows = in->yType == kPatternNoAxis
                   ? 1
                   : static_cast<std::int32_t>(record->patternYCount & kAxisCountMask);
    in->yInterval = record->patternYInterval;
    in->turn = record->patternRotation;
    in->fullSize = record->patternFullSize;
    in->spacing = record->patternSpacing;
    in->xCenter = record->patternCenterX;
    in->yCenter = record->patternCenterY;
    in->colorMode = record->colorMode;
    in->marginSize = record->modelAtlas.MarginSize;
    in->settingWidth = preview ? 0 : context.patternCaptionWidth;
    // A grid without cells has no room for any: it is as empty as a zero-sized image.
    if (in->imageWidth <= 0 || in->imageHeight <= 0 || in->paperWidthDots <= 0 ||
        in->paperLengthDots <= 0 || in->columns == 0 || in->rows == 0) {
        return kPatternEmptyRect;
    }
    return kResultOk;
}

// The steps after the grid: the frame, the labels, the boxes, the printed area and the paper.
std::int32_t layOutFrame(PatternInfo* info) {
    std::int32_t status = getPattern_BackGroundRect(info);
    // A preview skips the scales, just as checkOutsideRange leaves its labels alone. Only a turned
    // layout takes the rotated variants; turned cells use the plain ones.
    if (status == kResultOk && !info->input.preview) {
        const bool turned = info->input.turn == kPatternTurnLayout;
        status = turned ? get_RotatePattern_Scale_X(info) : getPattern_Scale_X(info);
        if (status == kResultOk) {
            status = turned ? get_RotatePattern_Scale_Y(info) : getPattern_Scale_Y(info);
        }
    }
    if (status == kResultOk) {
        status = getPattern_SetingRect(info);
    }
    if (status != kResultOk) {
        return status;
    }
    const PatternRect& box = info->settingBox1;
    // The printed area ends k10Mm below the first setting box, so it can be set only after
    // getPattern_SetingRect has succeeded.
    info->printedArea = {0, 0, info->availableWidth,
                         box.y + box.height + dots(k10Mm, info->input.resolution)};
    return getPattern_PaperRect(info);
}

// Clamps one label's value; true when it lay outside.
bool clampLabel(const PatternInfo& info, std::int32_t type, PatternLabel& label) {
    // The label takes the value checkValue writes back whether or not it lay outside, narrowed to
    // the label's 16 bits.
    std::int32_t clamped = 0;
    const bool outside = checkValue(info.colorMode, type, label.value, &clamped) != 0;
    label.value = static_cast<std::int16_t>(clamped);
    return outside;
}

}  // namespace

void set_MarginInfo(PatternMargins* margins, std::int32_t marginSize, std::int32_t paperSource,
                    std::int32_t resolution, std::int32_t spacing) {
    std::int32_t vertical = kNarrowMargin;
    std::int32_t trailing = kNarrowMargin;
    // Size 3 gives 5 mm and size 4 gives 3 mm; a long trailing source then raises only the
    // trailing margin, to 23 mm. With any other size both stay at 3 mm, whatever the paper source.
    if (marginSize == kMarginSizeWide || marginSize == kMarginSizeNarrow) {
        vertical = marginSize == kMarginSizeWide ? kWideMargin : kNarrowMargin;
        trailing = longTrailingSource(paperSource) ? kLongTrailingMargin : vertical;
    }
    const auto mm = [resolution](std::int32_t tenthsOfMm) { return dots(tenthsOfMm, resolution); };
    // A tenth of the resolution is a tenth of an inch, so at 600 dpi the label band is 60 dots
    // plus k10Mm.
    constexpr std::int32_t kLabelBandDivisor = 10;
    *margins = PatternMargins{
        .top = mm(vertical),
        .trailing = mm(trailing),
        .left = mm(vertical),
        .right = mm(vertical),
        .outerTop = mm(k10Mm),
        .labelBand = resolution / kLabelBandDivisor + mm(k10Mm),
        .belowLabels = mm(k10Mm),
        .outerLeft = mm(k10Mm),
        .innerGap = mm(k5Mm),
        .captionHeight = mm(k5Mm),
        .labelHeight = mm(k10Mm),
        .settingHeight = mm(k30Mm),
        .cellGap = spacing == kSpacingOn ? mm(k5Mm) : 0,
        .titleLimit = mm(k200Mm),
    };
}

std::int32_t calcPatternCount(PatternInfo* info) {
    const PatternInput& in = info->input;
    // Turned cells exchange the image's sides before the rectangles are worked out. A turned
    // layout starts from the plain sides and is rotated afterwards by its own step.
    const bool cellsTurned = in.turn == kPatternTurnCells;
    const std::int32_t width = cellsTurned ? in.imageHeight : in.imageWidth;
    const std::int32_t height = cellsTurned ? in.imageWidth : in.imageHeight;
    const bool full = in.fullSize == 1;
    std::int32_t status = full ? getPattern_ImageRect_FULL(info, width, height)
                               : getPattern_ImageRect_AUTO(info, width, height);
    if (status != kResultOk) {
        return status;
    }
    // Colour values are set between the rectangles and the rotation, so for a turned layout the
    // cells already hold them when the rotated step runs.
    getPattern_ColorValue(info);
    if (in.turn == kPatternTurnLayout) {
        status = full ? get_RotatePatternRect_FULL(info) : get_RotatePatternRect_AUTO(info);
        if (status != kResultOk) {
            return status;
        }
    }
    return layOutFrame(info);
}

void checkOutsideRange(PatternInfo* info) {
    const std::int32_t mode = info->colorMode;
    const std::int32_t xType = info->input.xType;
    const std::int32_t yType = info->input.yType;
    for (PatternCell& cell : info->cells) {
        std::int32_t x = 0;
        std::int32_t y = 0;
        // The single | makes both checks run. With || an outside x value would skip the y check,
        // and the cell's y value would be overwritten with the initial 0.
        const bool outside = (checkValue(mode, xType, cell.xValue, &x) |
                              checkValue(mode, yType, cell.yValue, &y)) != 0;
        cell.xValue = x;
        cell.yValue = y;
        cell.outOfRange = outside ? 1 : 0;
    }
    if (info->input.preview) {
        return;
    }
    const bool noYAxis = yType == kPatternNoAxis;
    for (PatternLabel& label : info->yLabels) {
        // clampLabel stands first in the condition so that the value is clamped even when the
        // label loses its rectangle for another reason, such as a wrapped layout.
        if (clampLabel(*info, yType, label) || noYAxis || info->wrapped != 0) {
            label.rect = {};
        }
    }
    if (noYAxis) {
        info->yTitle = {};
    }
    for (PatternLabel& label : info->xLabels) {
        if (clampLabel(*info, xType, label) || info->wrapped != 0) {
            label.rect = {};
        }
    }
    // The background rectangle survives only when spacing is on, the same setting that gives the
    // cells a gap.
    if (info->input.spacing != kSpacingOn) {
        info->background = {};
    }
}

// The caller owns the returned record and must pass it to releasePatternInfo. On failure the
// result is null and the reason is in status, which is written at once and so must not be null.
PatternInfo* PatternCalc(PLGContext* context, bool preview, std::int32_t* status) {
    *status = kResultOk;
    if (context == nullptr) {
        *status = kResultFailure;
        return nullptr;
    }
    auto* info = new (std::nothrow) PatternInfo{};
    if (info == nullptr) {
        *status = kResultNoMemory;
        return nullptr;
    }
    PatternInput& in = info->input;
    *status = readInput(*context, preview, &in);
    // Each stage runs only while the status is still kResultOk, so the single release below serves
    // the input, allocation and layout failures alike.
    if (*status == kResultOk) {
        set_MarginInfo(&info->margins, in.marginSize, in.paperSource, in.resolution, in.spacing);
        const PatternMargins& m = info->margins;
        // The margins must be filled in by now: left and right narrow the sheet, top and trailing
        // shorten it.
        info->availableWidth = in.paperWidthDots - m.left - m.right;
        info->availableLength = in.paperLengthDots - m.top - m.trailing;
        *status = info->cells.allocate(static_cast<std::size_t>(in.columns) * in.rows);
    }
    if (*status == kResultOk) {
        *status = calcPatternCount(info);
    }
    if (*status != kResultOk) {
        releasePatternInfo(info);
        return nullptr;
    }
    // The colour mode must be in place before checkOutsideRange, which passes it to each range
    // check.
    info->turn = in.turn;
    info->colorMode = in.colorMode;
    info->fullSize = in.fullSize;
    checkOutsideRange(info);
    if (preview) {
        // The preview draws inside the outer offsets.
        for (PatternCell& cell : info->cells) {
            // Only the cell images move: with an outer left offset of 200, a cell at x 500 goes to
            // 300.
            cell.image.x -= info->margins.outerLeft;
            cell.image.y -= info->margins.outerTop;
        }
    } else {
        // Captions come after the range check, so the cells already hold their clamped values and
        // outOfRange marks.
        placeValueCaptions(info,
                           PLG_PatternCreateCaption_getFontSize(context, kPatternCellValueSize));
    }
    return info;
}

// A null record is allowed, since delete ignores it.
void releasePatternInfo(PatternInfo* info) {
    delete info;
}
