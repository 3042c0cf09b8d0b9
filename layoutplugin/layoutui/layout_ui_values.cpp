// The layout dialog's values: read from the controls into the settings record with their checks,
// and shown from the record in the display unit.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>
#include <optional>
#include <string>
#include <utility>

#include "actions/unit_conversion.h"
#include "builder/layout_tools.h"
#include "dialogs/layout_alert.h"
#include "dialogs/layout_strings.h"
#include "dialogs/number_text.h"
#include "layoutui/display_text.h"
#include "layoutui/layout_ui.h"
#include "page_geometry/image_size.h"
#include "page_geometry/length_texts.h"

namespace layout {
namespace {

// What the user may type: the stretcher thickness and the bleed, millimetres.
constexpr double kLeastLengthMillimetres = 0.0;
constexpr double kMostThicknessMillimetres = 76.2;
constexpr double kMostBleedMillimetres = 25.4;

// Typed lengths carry no minus sign.
constexpr int32_t kNoMinusSign = 0;
constexpr double kOnePixel = 1.0;

// A fit below this percentage places nothing.
constexpr double kLeastFitPercent = 0.001;
constexpr double kPercent = 0.01;
constexpr double kHalfRounding = 0.005;

// `value` rounded to a whole number within 0 and the largest 32-bit one; 0 when it is no number.
int32_t saturatedWhole(double value) {
    constexpr double kLargest = std::numeric_limits<int32_t>::max();
    return std::isnan(value) ? 0
                             : static_cast<int32_t>(std::clamp(std::round(value), 0.0, kLargest));
}

double millimetresToPixels(double millimetres, double resolution) {
    return UnitConversion(kUnitMillimetres, millimetres, resolution, kUnitPixels);
}

const char* numberFormatKey(uint32_t unit) {
    switch (unit) {
        case kDisplayInches:
            return "STR_INCHPOINT";
        case kDisplayPixels:
            return "STR_PIXPOINT";
        default:
            return "STR_MMPOINT";
    }
}

// "(N pixels)", said beside a length shown as it was given.
std::string wholePixelsText(const ui::Strings& strings, double whole) {
    if (whole == kOnePixel) {
        return strings.text("STR_ONE_PIXEL");
    }
    return formatTexts(strings.text("STR_WHOLE_PIXELS"),
                       {formatTableNumber(strings, "STR_PIXPOINT", whole)});
}

}  // namespace

struct LayoutUI_v200::LengthRule {
    double leastMillimetres;
    double mostMillimetres;
    const char* typedMessageKey;  // the limits
    const char* keptMessageKey;   // the kept length, the limits and what it became
};
const LayoutUI_v200::LengthRule LayoutUI_v200::kThicknessRule{
    kLeastLengthMillimetres, kMostThicknessMillimetres, "STR_ERR_THICKNESS1",
    "STR_ERR_THICKNESS_KEPT"};
const LayoutUI_v200::LengthRule LayoutUI_v200::kBleedRule{
    kLeastLengthMillimetres, kMostBleedMillimetres, "STR_ERR_BLEED1", "STR_ERR_BLEED_KEPT"};

std::string LayoutUI_v200::toolDToString(double pixels) const {
    const double shown =
        UnitConversion(kUnitPixels, pixels, cvuiSet.RESOLUTION_EDIT, unitnameUItoPS(cvuiSet.unit));
    return formatTableNumber(context.strings, numberFormatKey(cvuiSet.unit), shown);
}

std::string LayoutUI_v200::printLengthToString(double pixels) const {
    if (cvuiSet.unit == kDisplayPixels) {
        return toolDToString(pixels);
    }
    // The canvas as the print dialog takes it: whole pixels at a whole resolution.
    const int32_t whole = saturatedWhole(pixels);
    const int32_t resolution = saturatedWhole(cvuiSet.RESOLUTION_EDIT);
    const int32_t unit =
        cvuiSet.unit == kDisplayInches ? page_geometry::kUnitInch : page_geometry::kUnitMillimetre;
    const page_geometry::ImageSize size =
        page_geometry::calcInputImageSize({whole, whole, resolution, resolution}, unit);
    return page_geometry::lengthText(size.width, unit, context.strings.text(kDecimalMarkKey));
}

// One typed length of the field `field` within `rule`'s limits, in the unit shown, into `pixels`
// and `asGiven`: a number out of range is replaced by the nearer limit, a text that is no number
// keeps the old value; either is told with the rule's message and counts as one error. The length
// is checked as it was given, not as the whole pixels it becomes: on a photograph of few pixels
// per inch a length past a limit rounds onto the limit's pixels. A length kept as it was given is
// checked alike: given beside a photograph of another resolution in pixels, it may lie past the
// limits here; the user is told what it was and what it became.
int32_t LayoutUI_v200::readLength(const char* field, const std::string& shown,
                                  const LengthRule& rule, double& pixels, double& asGiven) {
    const std::string text = context.port.text(kWindow, field);
    const bool typed = text != shown;
    bool valid = true;
    if (typed) {
        double value = 0.0;
        valid = numberText::rtnDoubleValue(&value, text, context.strings.text(kDecimalMarkKey),
                                           kNoMinusSign);
        if (valid) {
            keepGivenLength(cvuiSet, unitnameUItoPS(cvuiSet.unit), value, pixels, asGiven);
        }
    }
    const double least = millimetresToPixels(rule.leastMillimetres, cvuiSet.RESOLUTION_EDIT);
    const double most = millimetresToPixels(rule.mostMillimetres, cvuiSet.RESOLUTION_EDIT);
    if (const std::optional<double> limit = valid ? passedLimit(asGiven, rule) : std::nullopt) {
        keepGivenLength(cvuiSet, kUnitMillimetres, *limit, pixels, asGiven);
        if (!typed) {
            // Appended: GCC's optimiser mistakes " " + text for an overlap.
            std::string unit(" ");
            unit += context.strings.text(unitNameKey(cvuiSet.unit));
            tellKeptLength(formatTexts(context.strings.text(rule.keptMessageKey),
                                       {shown + unit, toolDToString(least),
                                        toolDToString(most) + unit, toolDToString(pixels) + unit}));
            return 1;
        }
        valid = false;
    }
    if (valid) {
        return 0;
    }
    const std::string message = formatTexts(context.strings.text(rule.typedMessageKey),
                                            {toolDToString(least), toolDToString(most)});
    cAlert::showAlert(context.port, context.strings, message, kAlertInputError);
    return 1;
}

std::optional<double> LayoutUI_v200::passedLimit(double asGiven, const LengthRule& rule) const {
    // Millimetres to the digits that survive the conversions: a limit typed in inches or in
    // pixels comes back from millimetres a last bit past it.
    const double millimetres = withoutConversionError(
        UnitConversionUnrounded(kUnitPixels, asGiven, cvuiSet.RESOLUTION_EDIT, kUnitMillimetres));
    if (millimetres < rule.leastMillimetres) {
        return rule.leastMillimetres;
    }
    if (millimetres > rule.mostMillimetres) {
        return rule.mostMillimetres;
    }
    return std::nullopt;
}

void LayoutUI_v200::tellKeptLength(const std::string& message) {
    if (opening_) {
        heldKeptLengths_.push_back(message);
        return;
    }
    // What changed is only told: the notice offers OK alone, where an input error's Cancel would
    // promise to take something back.
    cAlert::showCostomAlert(context.port, context.strings, message, ui::AlertStyle::informational,
                            1, {context.strings.text("STR_MAIN_OK")});
}

void LayoutUI_v200::tellHeldKeptLengths() {
    for (const std::string& message : std::exchange(heldKeptLengths_, {})) {
        tellKeptLength(message);
    }
}

void LayoutUI_v200::showLength(const char* field, const char* wholePixelsLabel, double whole,
                               double asGiven, std::string& shown) {
    std::string wholeText;
    if (cvuiSet.unit == kDisplayPixels) {
        shown = toolDToString(whole);
    } else {
        shown =
            formatTableNumber(context.strings, numberFormatKey(cvuiSet.unit),
                              withoutConversionError(givenLengthInDisplayUnit(cvuiSet, asGiven)));
        wholeText = wholePixelsText(context.strings, whole);
    }
    context.port.setText(kWindow, field, shown);
    context.port.setText(kWindow, wholePixelsLabel, wholeText);
}

int32_t LayoutUI_v200::GetUpdata() {
    ui::Port& port = context.port;
    int32_t errors = 0;
    cvuiSet.CANVAS_SIZE_LIST = port.selectedMenuIndex(kWindow, kCanvasSizeList);
    cvuiSet.SELECT_LAYOUT_LIST = port.selectedMenuIndex(kWindow, kCanvasTypeOfEdge);
    cvuiSet.RESOLUTION_EDIT = CurrentDocInfo.Resolution;
    cvuiSet.CANVAS_THICKNESS_LIST = port.selectedMenuIndex(kWindow, kCanvasEdgeList);
    if (cvuiSet.CANVAS_THICKNESS_LIST >= kThicknessUserValue) {
        errors += readLength(kCanvasEdgeStr, shownThickness_, kThicknessRule,
                             cvuiSet.CANVAS_THICKNESS_EDIT, cvuiSet.thicknessAsGiven);
    }
    cvuiSet.CANVAS_BLEED_CHECK = port.isChecked(kWindow, kCanvasBleedtBtn);
    // Checked also while the bleed is off: an invalid text is never kept for later.
    errors += readLength(kCanvasBleedStr, shownBleed_, kBleedRule, cvuiSet.CANVAS_BLEED_EDIT,
                         cvuiSet.bleedAsGiven);
    cvuiSet.REGISTRATION_MARK_CHECK = port.isChecked(kWindow, kCanvasRegistrationMark);
    // Last: the lengths above were typed in the unit shown until now.
    if (const int unit = port.selectedMenuIndex(kWindow, kUnitList); unit >= 0) {
        cvuiSet.unit = static_cast<uint32_t>(unit);
    }
    return errors;
}

int32_t LayoutUI_v200::SetUpdata() {
    ui::Port& port = context.port;
    const ui::Strings& strings = context.strings;

    port.selectMenuIndex(kWindow, kUnitList, static_cast<int>(cvuiSet.unit));
    const std::string unitText = strings.text(unitNameKey(cvuiSet.unit));
    port.setText(kWindow, kCanvasEdgeUnit, unitText);
    port.setText(kWindow, kCanvasBleedUnit, unitText);

    port.selectMenuIndex(kWindow, kCanvasSizeList, cvuiSet.CANVAS_SIZE_LIST);
    port.setEnabled(kWindow, kCanvasTypeOfEdge, true);
    const double resolution = cvuiSet.RESOLUTION_EDIT;
    const double documentWidth =
        UnitConversion(CurrentDocInfo.sizeUnit, CurrentDocInfo.Width, resolution, kUnitPixels);
    const double documentHeight =
        UnitConversion(CurrentDocInfo.sizeUnit, CurrentDocInfo.Height, resolution, kUnitPixels);
    if (cvuiSet.CANVAS_SIZE_LIST == 0) {
        cvuiSet.CANVAS_SIZEV_EDIT = documentHeight;
        cvuiSet.CANVAS_SIZEH_EDIT = documentWidth;
    } else {
        GetCanvasSizeFromList(cvuiSet.CANVAS_SIZE_LIST, cvuiSet.CANVAS_SIZEH_EDIT,
                              cvuiSet.CANVAS_SIZEV_EDIT);
    }
    port.setText(kWindow, kCanvasSizeStr,
                 formatTexts("%@ %@ %@ %@", {toolDToString(cvuiSet.CANVAS_SIZEH_EDIT), "x",
                                             toolDToString(cvuiSet.CANVAS_SIZEV_EDIT), unitText}));

    port.setEnabled(kWindow, kCanvasColorOfEdge, cvuiSet.SELECT_LAYOUT_LIST == kEdgeSolidColor);
    port.selectMenuIndex(kWindow, kCanvasTypeOfEdge, cvuiSet.SELECT_LAYOUT_LIST);

    // A preset thickness (also when the menu has no selection, which reads as the first).
    const bool preset = cvuiSet.CANVAS_THICKNESS_LIST < kThicknessUserValue;
    if (preset) {
        const auto item = static_cast<std::size_t>(std::max(cvuiSet.CANVAS_THICKNESS_LIST, 0));
        keepGivenLength(cvuiSet, kUnitMillimetres, CVTHICKNESS_SIZE[item],
                        cvuiSet.CANVAS_THICKNESS_EDIT, cvuiSet.thicknessAsGiven);
    }
    port.setEnabled(kWindow, kCanvasEdgeStr, !preset);
    port.selectMenuIndex(kWindow, kCanvasEdgeList, cvuiSet.CANVAS_THICKNESS_LIST);
    showLength(kCanvasEdgeStr, kCanvasEdgePixels, cvuiSet.CANVAS_THICKNESS_EDIT,
               cvuiSet.thicknessAsGiven, shownThickness_);

    port.setChecked(kWindow, kCanvasBleedtBtn, cvuiSet.CANVAS_BLEED_CHECK);
    port.setEnabled(kWindow, kCanvasBleedStr, cvuiSet.CANVAS_BLEED_CHECK);
    showLength(kCanvasBleedStr, kCanvasBleedPixels, cvuiSet.CANVAS_BLEED_EDIT, cvuiSet.bleedAsGiven,
               shownBleed_);

    fitImageToCanvas(documentWidth, documentHeight);
    port.setChecked(kWindow, kCanvasRegistrationMark, cvuiSet.REGISTRATION_MARK_CHECK);
    return 0;
}

// The image's scale and offset that cover the target (the front face, and for the image wraps the
// sides and the bleed too), centred on the axis that overflows.
void LayoutUI_v200::fitImageToCanvas(double documentWidth, double documentHeight) {
    double targetWidth = cvuiSet.CANVAS_SIZEH_EDIT;
    double targetHeight = cvuiSet.CANVAS_SIZEV_EDIT;
    if (cvuiSet.SELECT_LAYOUT_LIST == kEdgeGalleryWrap ||
        cvuiSet.SELECT_LAYOUT_LIST == kEdgeGalleryWrapBlur) {
        double around = 2 * cvuiSet.CANVAS_THICKNESS_EDIT;
        if (cvuiSet.CANVAS_BLEED_CHECK) {
            around += 2 * cvuiSet.CANVAS_BLEED_EDIT;
        }
        targetWidth += around;
        targetHeight += around;
    }
    int32_t took = 0;
    cvuiSet.IMAGEOFFSET_PERSENT =
        SelectFitVH(documentWidth, documentHeight, targetWidth, targetHeight, kFitCover, &took);
    cvuiSet.IMAGEOFFSET_WH = took;
    const double scale = cvuiSet.IMAGEOFFSET_PERSENT * kPercent;
    if (cvuiSet.IMAGEOFFSET_PERSENT <= kLeastFitPercent) {
        cvuiSet.IMAGEOFFSETH_EDIT = 0;
        cvuiSet.IMAGEOFFSETV_EDIT = 0;
        cvuiSet.IMAGEOFFSET_PERSENT = 0;
    } else if (took == kFitTookHeight) {
        cvuiSet.IMAGEOFFSETH_EDIT = -((documentWidth * scale + kHalfRounding) - targetWidth) / 2;
        cvuiSet.IMAGEOFFSETV_EDIT = 0;
    } else {
        cvuiSet.IMAGEOFFSETV_EDIT = -((documentHeight * scale + kHalfRounding) - targetHeight) / 2;
        cvuiSet.IMAGEOFFSETH_EDIT = 0;
    }
}

}  // namespace layout
