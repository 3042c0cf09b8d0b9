/*
 * Turns the colour settings stored in a history entry into the rows of its detail list.
 * makeColorSettingRows chooses between two row sets by the entry's ColorMode, and both write
 * through one RowWriter, whose rows are moved out at the end. The stored settings supply the
 * values, except that the image mode comes from the context and decides whether saturation
 * applies.
 */
#include <algorithm>

#include "subdialogs/print_history_rows_internal.h"

namespace subdialogs {
namespace {

using history_rows::RowWriter;

/// Grey images (image modes 1 and 10) have no saturation.
constexpr std::uint16_t kGreyImageMode = 1;
constexpr std::uint16_t kGreyImageMode16 = 10;

/// One row per stored point of a curve, "(x,y)", the first named by `nameKey`, the others " ".
/// A stored count beyond the curve's slots shows only the slots.
void addCurve(RowWriter& rows, const char* nameKey, std::int32_t pointCount, const UISaveCurve& x,
              const UISaveCurve& y) {
    // The clamp also keeps a negative count out of the cast to size_t below: -3 becomes 0, so the
    // loop does not run and even the named row is missing.
    const std::int32_t points = std::clamp(pointCount, 0, kUISaveCurveSlots);
    for (std::int32_t i = 0; i < points; ++i) {
        const auto slot = static_cast<std::size_t>(i);
        const std::string point = std::string("(")
                                      .append(RowWriter::number(x[slot]))
                                      .append(",")
                                      .append(RowWriter::number(y[slot]))
                                      .append(")");
        // With three points, point 0 goes through add, which looks up the key's text, while points
        // 1 and 2 go through addNamed, which takes " " as it stands.
        if (i == 0) {
            rows.add(nameKey, point);
        } else {
            rows.addNamed(" ", point);
        }
    }
}

void addMonochrome(RowWriter& rows, const UISave& s) {
    // A stored value that no visible menu row has gives no text, and add then leaves the row out,
    // so the list can be shorter than the calls here suggest.
    rows.add("HIST_ITEM_GRAY_PRESET", rows.menu(s.ColorBalance, GRAYPRESET_MENU));
    rows.add("HIST_ITEM_GRAY_X", RowWriter::number(s.Point_X));
    rows.add("HIST_ITEM_GRAY_Y", RowWriter::number(s.Point_Y));
    rows.add("HIST_ITEM_GRADATION_TONE", rows.menu(s.Gradation, TONE_MENU));
    // The gamma and contrast rows share their keys with addColor but read the Mono_ fields;
    // swapping the fields would show the other mode's values.
    rows.add("HIST_ITEM_GAMMA", RowWriter::number(s.Mono_Brightness));
    rows.add("HIST_ITEM_CONTRAST", RowWriter::number(s.Mono_Contrast));
    rows.add("HIST_ITEM_HIGHLIGHT", RowWriter::number(s.Mono_Highlight));
    rows.add("HIST_ITEM_SHADOW", RowWriter::number(s.Mono_Shadow));
    rows.add("HIST_ITEM_WHITEFOG", RowWriter::number(s.Mono_WhiteFog));
    addCurve(rows, "HIST_ITEM_TONECURVE_GRAY", s.Curves_Gray_PointNum, s.Curves_Gray_X,
             s.Curves_Gray_Y);
}

void addColor(RowWriter& rows, std::uint16_t imageMode, const UISave& s) {
    rows.add("HIST_ITEM_CYAN", RowWriter::number(s.Cyan));
    rows.add("HIST_ITEM_MAGENTA", RowWriter::number(s.Magenta));
    rows.add("HIST_ITEM_YELLOW", RowWriter::number(s.Yellow));
    rows.add("HIST_ITEM_GRAY", RowWriter::number(s.GrayTone));
    rows.add("HIST_ITEM_GAMMA", RowWriter::number(s.Brightness));
    rows.add("HIST_ITEM_CONTRAST", RowWriter::number(s.Contrast));
    const bool grey = imageMode == kGreyImageMode || imageMode == kGreyImageMode16;
    // In image modes 1 and 10 the row stays in the list with the invalid text, whatever saturation
    // the entry holds.
    rows.add("HIST_ITEM_VIVID", grey ? rows.invalid() : RowWriter::number(s.Saturation));
    addCurve(rows, "HIST_ITEM_TONECURVE_RGB", s.Curves_RGB_PointNum, s.Curves_RGB_X,
             s.Curves_RGB_Y);
    addCurve(rows, "HIST_ITEM_TONECURVE_R", s.Curves_R_PointNum, s.Curves_R_X, s.Curves_R_Y);
    addCurve(rows, "HIST_ITEM_TONECURVE_G", s.Curves_G_PointNum, s.Curves_G_X, s.Curves_G_Y);
    addCurve(rows, "HIST_ITEM_TONECURVE_B", s.Curves_B_PointNum, s.Curves_B_X, s.Curves_B_Y);
}

}  // namespace

DetailRows makeColorSettingRows(const DetailContext& context, SetDataList entry) {
    if (!entry.settings) {
        return {};
    }
    RowWriter rows(context.strings);
    if (entry.settings->ColorMode == color_modes::kMonochromePhoto) {
        addMonochrome(rows, *entry.settings);
    } else {
        // The mode is the context's, not the entry's, so one entry can show its saturation or the
        // invalid text depending on the current export mode.
        addColor(rows, context.cData.getExportImageMode(), *entry.settings);
    }
    return rows.take();
}

}  // namespace subdialogs
