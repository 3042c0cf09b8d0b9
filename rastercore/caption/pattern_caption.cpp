// The captions of a test-pattern sheet.
#include "caption/pattern_caption.h"

#include <algorithm>
#include <type_traits>

#include "caption/caption_text.h"
#include "caption/pattern_caption_areas.h"
#include "caption/pattern_caption_data.h"
#include "cf/value.h"
#include "rastercore/core_common_info_tbl.h"
#include "rastercore/pattern_value_layout.h"
#include "rastercore/result_codes.h"
#include "record/color_info.h"
#include "record/job_context.h"
#include "util/memory.h"

namespace {

using rastercore::kResultFailure;
using rastercore::kResultNoMemory;
using rastercore::kResultOk;

// Font sizes at 300 dpi.
constexpr double kTitleSize = 35.0;
constexpr double kOutsideSize = 60.0;

constexpr std::uint8_t kWhiteFill = 255;
// The cells' values and the outside cells' text are shown on the sheet's value grey.
constexpr std::uint8_t kGreyFill = pattern_values::kCaptionGrey;

// Titles: their left edge and baseline; scale values: their gap under the top edge.
constexpr double kTitleLeft = 5.0;
// Measured upwards from the bottom of the grey bitmap, because the drawing space has its origin at
// the bottom left.
constexpr double kTitleBaseline = 20.0;
constexpr double kScaleValueTopGap = 10.0;

// Sheet orientation codes of the job record: up to 1 upright, 2 turned, above refused.
constexpr std::int32_t kSheetTurned = 2;

// Adjustment item indices: 1 to 7 for colour output, 8 to 15 for grey output.
constexpr std::int32_t kFirstColorItem = 1;
// Colour items end at 7 and grey items start at 8, so one index names an item and its set. An axis
// index from the other set therefore matches nothing when the settings lines are filtered.
constexpr std::int32_t kFirstGreyItem = 8;

// Background kinds of the sheet, and the spacing value that puts a background behind the cells.
constexpr std::int32_t kBackgroundBlack = 1;
constexpr std::int32_t kSpacingWithBackground = 1;

// The renderers treat an empty area as nothing to draw and carry on with success, so a sheet may
// leave out single captions.
bool isEmpty(const PatternCaptionArea& area) {
    return area.width <= 0 || area.height <= 0 || area.bitmap == nullptr;
}

// A null context and a context without areas look the same to the callers, and both end in success
// with nothing drawn.
const PatternCaptionAreas* areasOf(const PLGContext* context) {
    return context != nullptr ? context->patternCaptionAreas : nullptr;
}

// The result points into the value's own string, so it is usable only while that value lives
// unchanged. It is null when there is no value or the value yields no string.
const char* stringOf(const cf::Value* value) {
    const std::string* text = value != nullptr ? value->string() : nullptr;
    return text != nullptr ? text->c_str() : nullptr;
}

double widthOf(double size, std::uint16_t style, const char* text) {
    return GetTextWidthORHeight(size, style, text, kTextMeasureWidth);
}

double ascentOf(double size, std::uint16_t style, const char* text) {
    return GetTextWidthORHeight(size, style, text, kTextMeasureAscent);
}

// Whether the sheet is turned; -1 for an orientation code above 2 or no job record.
std::int32_t sheetTurned(const PLGContext& context, bool* turned) {
    if (context.jobRecord == nullptr || context.jobRecord->patternRotation > kSheetTurned) {
        return kResultFailure;
    }
    *turned = context.jobRecord->patternRotation == kSheetTurned;
    return kResultOk;
}

// The grey bitmap's size for an area: the area's own, exchanged for a turned area.
struct GreySize {
    std::int32_t width;
    std::int32_t height;
};

// Text is always drawn horizontally and turned during conversion. A turned area of 40 by 200
// therefore gets a grey bitmap of 200 by 40, and every layout calculation must use this size and
// not the area's own.
GreySize greySize(const PatternCaptionArea& area, std::int16_t turn) {
    return turn == kPatternTurnDown ? GreySize{area.height, area.width}
                                    : GreySize{area.width, area.height};
}

// The list keeps the pointer and not a copy of the characters, so the text must outlive the
// rendering call that receives the list.
PatternTextList oneText(const gfx::Rect& rect, const char* text, std::int16_t color) {
    PatternTextList list{};
    list.count = 1;
    list.rects[0] = rect;
    list.strings[0] = text;
    list.colors[0] = color;
    return list;
}

// Renders `texts` into a fresh grey bitmap of the area's grey size and converts it into the
// area's bitmap.
std::int32_t renderArea(PLGContext& context, const PatternCaptionArea& area, std::int16_t turn,
                        double fontSize, std::uint16_t style, const PatternTextList& texts,
                        std::uint8_t fill, bool truncate) {
    const GreySize size = greySize(area, turn);
    std::uint8_t* grey = nullptr;
    // The grey bitmap takes one byte a pixel with rows packed at size.width, which is also the row
    // length given to the conversion below.
    if (Get_MemoryClear(static_cast<std::size_t>(size.width), static_cast<std::size_t>(size.height),
                        kUnusedKind, &grey) != kResultOk) {
        return kResultNoMemory;
    }
    std::int32_t result = PLG_PatternCreateCaption_getCaptionData(
        grey, size.width, size.height, fontSize, style, texts.count, texts.rects, texts.strings,
        texts.colors, fill, truncate);
    // The area's bitmap is written only after the text has been drawn successfully. The grey
    // bitmap is released on both paths.
    if (result == kResultOk) {
        result = PLG_PatternCreateCaption_setCaptionData(&context, grey, size.width, area.bitmap,
                                                         area.width, area.height, turn);
    }
    Dispose_MemoryClear(&grey, kUnusedKind);
    return result;
}

// An axis title: left at (5, 20) or right-aligned at y 20, cut to the area.
std::int32_t renderTitle(PLGContext& context, const PatternCaptionArea& area,
                         const cf::Value* title, bool rightAligned, std::int16_t turn) {
    const char* text = stringOf(title);
    // By this point the area is known to be wanted, so a missing title is an error here, unlike a
    // missing area.
    if (text == nullptr) {
        return kResultFailure;
    }
    const double fontSize = PLG_PatternCreateCaption_getFontSize(&context, kTitleSize);
    const GreySize size = greySize(area, turn);
    double x = kTitleLeft;
    // In a bitmap 200 wide, a title 150 wide starts at 50 and ends on the right edge. A title
    // wider than the bitmap falls back to the left margin of 5, so that its beginning stays
    // readable and its end is cut.
    if (rightAligned) {
        const double width = widthOf(fontSize, kTextStyleBold, text);
        x = width > size.width ? kTitleLeft : size.width - width;
    }
    // The rectangle's width is the room left from x to the edge, and the truncation uses it as its
    // limit.
    const gfx::Rect rect{x, kTitleBaseline, size.width - x,
                         ascentOf(fontSize, kTextStyleBold, text)};
    return renderArea(context, area, turn, fontSize, kTextStyleBold,
                      oneText(rect, text, kTextColorBlack), kWhiteFill, true);
}

// The X title (`xAxis`) or the Y title; the Y title takes the turn the X title does not.
std::int32_t renderAxisTitle(PLGContext* context, bool xAxis) {
    const PatternCaptionAreas* areas = areasOf(context);
    if (areas == nullptr) {
        return kResultOk;
    }
    const PatternCaptionArea& area = xAxis ? areas->xTitle : areas->yTitle;
    // Tested before the orientation, so a sheet without this title succeeds even if it has no job
    // record.
    if (isEmpty(area)) {
        return kResultOk;
    }
    bool turned = false;
    if (sheetTurned(*context, &turned) != kResultOk) {
        return kResultFailure;
    }
    // The comparison covers both axes: the X title is turned on a turned sheet and the Y title on
    // an upright one, while the other two cases stay horizontal. A turned title is also the
    // right-aligned one. The job record can be read below because sheetTurned has already refused
    // a missing one.
    const bool turnDown = xAxis == turned;
    return renderTitle(
        *context, area,
        xAxis ? context->jobRecord->patternXTitle : context->jobRecord->patternYTitle, turnDown,
        turnDown ? kPatternTurnDown : kPatternTurnNone);
}

// The scale values of the X axis (`xAxis`) or the Y axis, centred under the top of each area.
std::int32_t renderScaleValues(PLGContext* context, bool xAxis) {
    const PatternCaptionAreas* areas = areasOf(context);
    if (areas == nullptr) {
        return kResultOk;
    }
    const PatternScaleArea* scales = xAxis ? areas->xScales : areas->yScales;
    // A missing scale list counts as empty whatever its stored count says, so the loop never
    // indexes a null pointer.
    const std::int32_t count =
        scales != nullptr ? (xAxis ? areas->xScaleCount : areas->yScaleCount) : 0;
    bool turned = false;
    // The orientation is needed only if there are values to draw; with a count of 0 a missing job
    // record or a refused code does not fail the sheet.
    if (count > 0 && sheetTurned(*context, &turned) != kResultOk) {
        return kResultFailure;
    }
    const std::int16_t turn = xAxis == turned ? kPatternTurnDown : kPatternTurnNone;
    const double fontSize = PLG_PatternCreateCaption_getFontSize(context, kTitleSize);
    for (std::int32_t i = 0; i < count; ++i) {
        const PatternCaptionArea& area = scales[i].area;
        if (isEmpty(area)) {
            continue;
        }
        // The text buffer belongs to this pass of the loop. The list made from it holds only a
        // pointer, which is enough because renderArea finishes within the same pass.
        const PatternValueText text = patternValueText(scales[i].value);
        const GreySize size = greySize(area, turn);
        const double width = widthOf(fontSize, kTextStyleBold, text.data());
        const double ascent = ascentOf(fontSize, kTextStyleBold, text.data());
        // For a 100 by 60 bitmap, a value 40 wide with ascent 20 starts at x 30 with its baseline
        // at y 30, which leaves 10 above the text. Both positions are held at 0, so a value that
        // is too wide starts at the left edge.
        const gfx::Rect rect{std::max(size.width / 2.0 - width / 2.0, 0.0),
                             std::max(size.height - ascent - kScaleValueTopGap, 0.0), width,
                             ascent};
        const std::int32_t result =
            renderArea(*context, area, turn, fontSize, kTextStyleBold,
                       oneText(rect, text.data(), kTextColorBlack), kWhiteFill, false);
        if (result != kResultOk) {
            return result;
        }
    }
    return kResultOk;
}

// A block of lines stacked from the top of the area.
std::int32_t renderStack(PLGContext& context, const PatternCaptionArea& area,
                         const char* const* lines, std::int32_t count) {
    const double fontSize = PLG_PatternCreateCaption_getFontSize(&context, kTitleSize);
    PatternTextList list{};
    for (std::int32_t i = 0; i < count; ++i) {
        // Each call extends the same list, so the order of `lines` decides the order on the sheet.
        // If one line is refused, the function returns before rendering and the area's bitmap
        // stays as it was.
        if (PLG_PatternCreateCaption_Setting_Color_SetSetting(&list, fontSize, area.width,
                                                              area.height, lines[i]) != kResultOk) {
            return kResultFailure;
        }
    }
    return renderArea(context, area, kPatternTurnNone, fontSize, kTextStyleBold, list, kWhiteFill,
                      true);
}

// Each cell's X value (`xAxis`) or Y value, centred, drawn in black and again in white one
// pixel left and up, on grey.
std::int32_t renderCellValues(PLGContext* context, bool xAxis) {
    const PatternCaptionAreas* areas = areasOf(context);
    if (areas == nullptr || areas->cells == nullptr) {
        return kResultOk;
    }
    // Measuring and drawing must use the same size and style, since the centring below relies on
    // the measured width and ascent.
    const double fontSize = PLG_PatternCreateCaption_getFontSize(context, kPatternCellValueSize);
    for (std::int32_t i = 0; i < areas->cellCount; ++i) {
        const PatternCellCaptions& cell = areas->cells[i];
        const PatternCaptionArea& area = xAxis ? cell.xValue : cell.yValue;
        if (isEmpty(area)) {
            continue;
        }
        const PatternValueText text =
            patternValueText(xAxis ? cell.xAdjustValue : cell.yAdjustValue);
        const double width = widthOf(fontSize, kPatternCellValueStyle, text.data());
        const double ascent = ascentOf(fontSize, kPatternCellValueStyle, text.data());
        // In a 100 by 40 area, a value 30 wide with ascent 10 has its centred start at (35, 15).
        // The black copy goes one pixel right and down, to (36, 14).
        const double x = area.width / 2.0 - width / 2.0 + 1.0;
        const double y = area.height / 2.0 - ascent / 2.0 - 1.0;
        PatternTextList list = oneText({x, y, width, ascent}, text.data(), kTextColorBlack);
        // The white copy undoes the black one's offset and so sits exactly on the centred
        // position, (35, 15) in the same example. Adding to y moves up because the origin is at
        // the bottom. The two tones keep the value legible on the grey fill.
        list.rects[1] = {x - 1.0, y + 1.0, width, ascent};
        list.strings[1] = text.data();
        list.colors[1] = kTextColorWhite;
        list.count = 2;
        const std::int32_t result = renderArea(*context, area, kPatternTurnNone, fontSize,
                                               kPatternCellValueStyle, list, kGreyFill, false);
        // The first failure ends the pass; cells already converted keep their new captions.
        if (result != kResultOk) {
            return result;
        }
    }
    return kResultOk;
}

// The outside label's colour: black, or from the background behind the cells when there is one.
std::int16_t outsideColor(const CoreCommonInfoTbl& record) {
    // White needs both conditions. With any other spacing value a black background does not count,
    // and the label stays black.
    if (record.patternSpacing == kSpacingWithBackground &&
        record.patternBackgroundColor == kBackgroundBlack) {
        return kTextColorWhite;
    }
    return kTextColorBlack;
}

}  // namespace

std::int32_t PLG_PatternCreateCaption(PLGContext* context) {
    using Member = std::int32_t (*)(PLGContext*);
    // All members share one signature and run in this order. Each treats absent areas as success,
    // so a null context or a sheet without captions passes through the whole table and gives
    // success.
    constexpr Member kMembers[] = {
        PLG_PatternCreateCaption_ScaleX,         PLG_PatternCreateCaption_ScaleXValue,
        PLG_PatternCreateCaption_ScaleY,         PLG_PatternCreateCaption_ScaleYValue,
        PLG_PatternCreateCaption_Setting_Basic,  PLG_PatternCreateCaption_Setting_Color,
        PLG_PatternCreateCaption_SettingValue_X, PLG_PatternCreateCaption_SettingValue_Y,
        PLG_PatternCreateCaption_Outside,
    };
    for (const Member member : kMembers) {
        // A failing member stops the rest, and its code is returned as it is. Captions rendered by
        // earlier members remain in their bitmaps.
        if (const std::int32_t result = member(context); result != kResultOk) {
            return result;
        }
    }
    return kResultOk;
}

std::int32_t PLG_PatternCreateCaption_ScaleX(PLGContext* context) {
    return renderAxisTitle(context, true);
}

std::int32_t PLG_PatternCreateCaption_ScaleXValue(PLGContext* context) {
    return renderScaleValues(context, true);
}

std::int32_t PLG_PatternCreateCaption_ScaleY(PLGContext* context) {
    return renderAxisTitle(context, false);
}

std::int32_t PLG_PatternCreateCaption_ScaleYValue(PLGContext* context) {
    return renderScaleValues(context, false);
}

std::int32_t PLG_PatternCreateCaption_Setting_Basic(PLGContext* context) {
    const PatternCaptionAreas* areas = areasOf(context);
    // The area is checked before the job record, so the record is required only when there is a
    // block to fill.
    if (areas == nullptr || isEmpty(areas->basicSettings)) {
        return kResultOk;
    }
    if (context->jobRecord == nullptr) {
        return kResultFailure;
    }
    const CoreCommonInfoTbl& record = *context->jobRecord;
    const char* lines[] = {stringOf(record.patternMediumLine),
                           stringOf(record.patternPrintModeLine),
                           stringOf(record.patternProfileLine)};
    return renderStack(*context, areas->basicSettings, lines, std::size(lines));
}

std::int32_t PLG_PatternCreateCaption_Setting_Color(PLGContext* context) {
    const PatternCaptionAreas* areas = areasOf(context);
    if (areas == nullptr || isEmpty(areas->colorSettings)) {
        return kResultOk;
    }
    // The colour record is required as well, because its mode decides which set of adjustment
    // items is listed.
    if (context->jobRecord == nullptr || context->colorInfo == nullptr) {
        return kResultFailure;
    }
    const CoreCommonInfoTbl& record = *context->jobRecord;
    const bool grey = context->colorInfo->colorMode == kColorModeMonochromePhoto;
    // The counts come from the record's own array sizes, so they follow any change to those
    // arrays. The index ranges at the top of the file do not, and must be changed with them.
    constexpr auto kGreyItems = std::extent_v<decltype(CoreCommonInfoTbl::patternGrayItems)>;
    constexpr auto kColorItems = std::extent_v<decltype(CoreCommonInfoTbl::patternColorItems)>;
    const std::int32_t count = grey ? kGreyItems : kColorItems;
    const std::int32_t firstIndex = grey ? kFirstGreyItem : kFirstColorItem;
    // The array has room for kPatternTextsMax names and the loop does not check it, so neither
    // item set may keep more names than that.
    const char* lines[kPatternTextsMax] = {};
    std::int32_t kept = 0;
    for (std::int32_t i = 0; i < count; ++i) {
        // Element by element: the packed record's arrays are not aligned for a pointer to them.
        const char* name =
            stringOf(grey ? record.patternGrayItems[i] : record.patternColorItems[i]);
        // The name is checked before the axis test, so a missing name fails the block even for an
        // item that would have been left out.
        if (name == nullptr) {
            return kResultFailure;  // the set must be complete
        }
        const std::int32_t index = firstIndex + i;
        // Items on the X or Y axis are left out of the list. For grey output, i = 2 gives index
        // 10, so an X item of 10 drops the third name. `kept` advances only for names that stay,
        // which keeps the lines free of gaps.
        if (index != record.patternXItem && index != record.patternYItem) {
            lines[kept++] = name;
        }
    }
    return renderStack(*context, areas->colorSettings, lines, kept);
}

std::int32_t PLG_PatternCreateCaption_SettingValue_X(PLGContext* context) {
    return renderCellValues(context, true);
}

std::int32_t PLG_PatternCreateCaption_SettingValue_Y(PLGContext* context) {
    return renderCellValues(context, false);
}

std::int32_t PLG_PatternCreateCaption_Outside(PLGContext* context) {
    const PatternCaptionAreas* areas = areasOf(context);
    if (areas == nullptr || areas->cells == nullptr) {
        return kResultOk;
    }
    const double fontSize = PLG_PatternCreateCaption_getFontSize(context, kOutsideSize);
    for (std::int32_t i = 0; i < areas->cellCount; ++i) {
        const PatternCellCaptions& cell = areas->cells[i];
        // Cells without the flag are skipped before the label is looked up, so a missing label is
        // an error only when some cell has to show it.
        if (cell.outsideFlag == 0 || isEmpty(cell.outside)) {
            continue;
        }
        const char* text = context->jobRecord != nullptr
                               ? stringOf(context->jobRecord->patternOutOfRange)
                               : nullptr;
        if (text == nullptr) {
            return kResultFailure;
        }
        const PatternCaptionArea& area = cell.outside;
        // In a 300 by 100 area, a label 200 wide with ascent 40 starts at (50, 30). A label 400
        // wide would start at -50 and is held at 0, so its beginning is shown and the truncation
        // cuts its end.
        const double x =
            std::max(area.width / 2.0 - widthOf(fontSize, kTextStyleBold, text) / 2.0, 0.0);
        const double y =
            std::max(area.height / 2.0 - ascentOf(fontSize, kTextStyleBold, text) / 2.0, 0.0);
        // The rectangle reaches exactly to the area's right and top edges: with x at 50 in a 300
        // wide area, 250 is left for the text.
        const gfx::Rect rect{x, y, area.width - x, area.height - y};
        // The job record can be dereferenced for the colour because a null one has already given a
        // null text and returned above. The fill stays grey whichever text colour is chosen.
        const std::int32_t result =
            renderArea(*context, area, kPatternTurnNone, fontSize, kTextStyleBold,
                       oneText(rect, text, outsideColor(*context->jobRecord)), kGreyFill, true);
        if (result != kResultOk) {
            return result;
        }
    }
    return kResultOk;
}
