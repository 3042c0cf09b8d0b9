// The layout preview's geometry: the sheet fitted into the frame with its page and caption area,
// the sheet of an image fitted to the roll width, and the image with its corner handles.
#include <cmath>
#include <utility>

#include "paper/paper_source.h"
#include "preview/preview_geometry.h"
#include "preview/preview_geometry_internal.h"

namespace preview {

using namespace geometry_detail;

namespace {

constexpr double kSheetInset = 7;       // points between the frame and the fitted sheet
constexpr double kRollSheetInset = 8;   // the same for a sheet fitted to the roll
constexpr double kHandleSize = 3;       // points
constexpr double kHandleHitGrowth = 2;  // a handle's hit area reaches this far beyond it

// The sheet fitted to the roll: its extents across and along in input pixels, as shown
// (turned for direction 1), before and after the roll's length limits.
struct RollSheet {
    double shownWidth = 1;
    double shownHeight = 1;
    double imageAreaWidth = 1;  // what the image is fitted into, before the limits
    double imageAreaHeight = 1;
};

// Adds the margins to both extents because calcImageSize takes margins off the area it is handed.
// The roll's width runs across the shown sheet when upright and along its height when turned, so
// every result field swaps its source with the direction.
RollSheet rollSheet(const PreviewState& state, const GeometryInputs& inputs,
                    const PointMargins& margins, double captionBand) {
    // The image in input pixels (at least one pixel each way, whatever its resolution).
    const double imageWidth = atLeastOne(
        std::trunc(inputPixelsOf(state.m_image_width, state.m_inputVRes, state.m_imageHRes)));
    // Height uses the same pair of resolutions as width, so apart from truncation the ratio of the
    // two stays that of the image's pixel counts. The minimum of 1 matters because each of them
    // can be the divisor of the length below.
    const double imageHeight = atLeastOne(
        std::trunc(inputPixelsOf(state.m_image_height, state.m_inputVRes, state.m_imageHRes)));
    const double across = std::trunc(getRollPaperWidth(state, state.m_inputHRes));
    // The top and bottom margins that the length bounds add are taken off the image's length
    // again by the fit, so the image keeps its exact scaled length.
    const double allowance = margins.top + margins.bottom;
    const double width = across + margins.left + margins.right;
    // For an image of 3000 by 2000 input pixels and 6000 across, the upright length is 2000 * 6000
    // / 3000 = 4000 and the turned one 3000 * 6000 / 2000 = 9000, each before the allowance. Only
    // the upright sheet makes room for the caption band.
    const double length =
        turned(state) ? std::trunc(imageWidth * across / imageHeight + allowance)
                      : std::trunc(imageHeight * across / imageWidth + allowance + captionBand);
    double bounded = length;
    if (inputs.customPaperSizeKnown) {
        const double dpi = state.m_inputVRes;
        // The custom lengths are in hundredths of a millimetre, 2540 to the inch: 20000 at 600 dpi
        // gives 4724 pixels. The margins go on top, as they do in the length being compared.
        const double shortest = std::trunc(inputs.minCustomLength * dpi / (10 * kTenthsPerInch)) +
                                margins.top + margins.bottom;
        const double longest = std::trunc(inputs.maxCustomLength * dpi / (10 * kTenthsPerInch)) +
                               margins.top + margins.bottom;
        // The minimum is tested first, so it wins if the two bounds ever cross.
        if (bounded < shortest) {
            bounded = shortest;
        } else if (bounded > longest) {
            bounded = longest;
        }
    }
    RollSheet sheet;
    // An extent of at least 1 keeps the scale that fitIntoFrame derives from it above zero; the
    // margins and the band are later divided by that scale.
    sheet.shownWidth = atLeastOne(turned(state) ? bounded : width);
    sheet.shownHeight = atLeastOne(turned(state) ? width : bounded);
    // The image area takes the unbounded length. A sheet cut to the longest length or stretched to
    // the shortest therefore leaves the image's own size unchanged.
    sheet.imageAreaWidth = turned(state) ? length : width;
    sheet.imageAreaHeight = turned(state) ? width : length;
    return sheet;
}

// Fits a sheet of width × height input pixels into the frame less the inset; the first try
// fits the longer side, the second the other when the first overflows.
ui::Rect fitIntoFrame(const ui::Rect& frame, double width, double height, double& scale) {
    const double x = frame.x + kRollSheetInset;
    const double y = frame.y + kRollSheetInset;
    const double w = atLeastOne(frame.width - 2 * kRollSheetInset);
    const double h = atLeastOne(frame.height - 2 * kRollSheetInset);
    // Both fits write the caller's scale as a side effect, so the one that runs last must be the
    // one whose rectangle is returned. The scale is input pixels per preview point.
    const auto acrossFits = [&] {
        scale = width / w;
        return PreviewMakeRect(x, y + h / 2 - (height / scale) / 2, w, height / scale);
    };
    const auto lengthFits = [&] {
        scale = height / h;
        return PreviewMakeRect(x + w / 2 - (width / scale) / 2, y, width / scale, h);
    };
    // With 400 by 300 points available, a sheet of 4000 by 3500 pixels first gets scale 10 and a
    // height of 350. That overflows, so the second fit replaces it with scale 3500 / 300 = 11.67
    // and a width of about 343.
    if (height < width) {
        const ui::Rect sheet = acrossFits();
        return sheet.height > h ? lengthFits() : sheet;
    }
    const ui::Rect sheet = lengthFits();
    return sheet.width > w ? acrossFits() : sheet;
}

// Reads the image rectangle, so it has to run after that has been stored. The y axis points up
// here: the bottom handles sit at y and the top ones at y plus the height.
void placeHandles(PreviewState& state) {
    const ui::Rect& image = state.m_imageRect_layoutPV;
    // Each handle starts one point before its corner and so straddles the edge: for an image from
    // x = 100 to 150, the left handles cover 99 to 102 and the right ones 149 to 152.
    const double left = image.x - 1;
    const double right = image.x + image.width - 1;
    const double bottom = image.y - 1;
    const double top = image.y + image.height - 1;
    state.m_corner_TL = PreviewMakeRect(left, top, kHandleSize, kHandleSize);
    state.m_corner_TR = PreviewMakeRect(right, top, kHandleSize, kHandleSize);
    state.m_corner_BL = PreviewMakeRect(left, bottom, kHandleSize, kHandleSize);
    state.m_corner_BR = PreviewMakeRect(right, bottom, kHandleSize, kHandleSize);
    const auto hitArea = [](const ui::Rect& handle) {
        // A negative inset enlarges the rectangle on all sides.
        return previewInsetRect(handle, -kHandleHitGrowth, -kHandleHitGrowth);
    };
    state.m_mouse_corner_TL = hitArea(state.m_corner_TL);
    state.m_mouse_corner_TR = hitArea(state.m_corner_TR);
    state.m_mouse_corner_BL = hitArea(state.m_corner_BL);
    state.m_mouse_corner_BR = hitArea(state.m_corner_BR);
}

}  // namespace

// Needs the sheet's pixel size from getPixelPaperSize and the frame. The scale it returns is input
// pixels per point; the layout code calls it again wherever it needs that scale, so paper, image
// and offsets agree as long as frame, paper size and direction stay unchanged.
PaperFit getPaperSizeAndRatio(const PreviewState& state) {
    double paperWidth = atLeastOne(state.m_paperWidth);
    double paperHeight = atLeastOne(state.m_paperHeight);
    if (turned(state)) {
        std::swap(paperWidth, paperHeight);
    }
    const ui::Rect& frame = state.m_frameRect;
    double width = 0;
    double height = 0;
    double scale = 1;
    // Compares the aspects by cross-multiplying, which avoids a division. With a 400 by 300 frame
    // and an upright 2100 by 2970 sheet the frame is the wider one, so the height decides: 300 -
    // 14 = 286 points, width 202.2 and scale 2970 / 286 = 10.38.
    if ((frame.width - kSheetInset) * paperHeight > (frame.height - kSheetInset) * paperWidth) {
        height = atLeastOne(frame.height - 2 * kSheetInset);
        width = height * paperWidth / paperHeight;
        scale = paperHeight / height;
    } else {
        width = atLeastOne(frame.width - 2 * kSheetInset);
        height = width * paperHeight / paperWidth;
        scale = paperWidth / width;
    }
    // The height comes first in the result. Both sizes are cut to whole points, while the scale
    // keeps the value from before that cut.
    return {truncatedInt32(atLeastOne(std::trunc(height))),
            truncatedInt32(atLeastOne(std::trunc(width))), scale};
}

// Relies on the print position and margins that getMarginAndPosition stores, and must run before
// getLayoutPVImageRect, which places the image against the sheet stored here.
void getLayoutPVPaperRect(PreviewState& state, const GeometryInputs& inputs) {
    state.m_capMargin_layoutPV = 0;
    if (state.m_layout_printPosition == kPositionAcrossRoll) {
        getLayoutPVPaperAndImageSizeFitRoll(state, inputs);
        const ui::Rect& sheet = state.m_paperRect_layoutPV;
        // Caption text shrinks with the sheet: a 1728-point roll shown 432 points wide gives 9 *
        // 432 / 1728 = 2.25. On a turned sheet the roll's width runs vertically, hence the height.
        state.m_captionTextSize_layoutPV = kCaptionPoints *
                                           (turned(state) ? sheet.height : sheet.width) /
                                           atLeastOne(getRollPaperWidth(state, kPointsPerInch));
        return;
    }
    const PaperFit fit = getPaperSizeAndRatio(state);
    const ui::Rect& frame = state.m_frameRect;
    const ui::Rect sheet =
        PreviewMakeRect(frame.x + (frame.width - fit.width) / 2,
                        frame.y + (frame.height - fit.height) / 2, fit.width, fit.height);
    PointMargins margins = sheetMargins(state, fit.scale, true);
    state.m_paperRect_layoutPV = sheet;
    // Taken before the top margin may change below, so the caption area keeps the printer's own
    // top margin even when the page is centred.
    state.m_captionRect_layoutPV = innerRect(sheet, margins);
    // A manual feed's page is centred between its long bottom margin and a top margin as long.
    const bool centring =
        state.m_printLayout == kLayoutCentre || (enlarged(state) && state.m_fitType == kFitToPaper);
    // Has to match fittedToSheet, which also sets the top margin equal to the bottom one for an
    // upright manual feed in the layout preview; otherwise the page and the fitted image would
    // disagree.
    if (!borderless(state) && SelectManualFeed(state.m_paperSource) && centring && !turned(state)) {
        margins.top = state.m_BMargin / fit.scale;
    }
    state.m_pageRect_layoutPV = innerRect(sheet, margins);
    // The paper lengths are in tenths of a millimetre, as the division by 254 requires. The shown
    // width of a turned sheet is the paper's height.
    const double paperTenths = turned(state) ? state.m_paperHeight_mm : state.m_paperWidth_mm;
    state.m_captionTextSize_layoutPV =
        kCaptionPoints * sheet.width / atLeastOne(paperTenths * kPointsPerInch / kTenthsPerInch);
}

// Also computes the image rectangle, which getLayoutPVImageRect later just copies. The work is
// done in input pixels until the fit yields a scale, and in points afterwards.
void getLayoutPVPaperAndImageSizeFitRoll(PreviewState& state, const GeometryInputs& inputs) {
    PointMargins pixels;  // the margins in input pixels, before the sheet is turned
    if (borderless(state)) {
        pixels = {state.m_LBorderlessMargin, state.m_TBorderlessMargin, state.m_RBorderlessMargin,
                  state.m_BBorderlessMargin};
    } else {
        pixels = {state.m_LMargin, state.m_TMargin, state.m_RMargin, state.m_BMargin};
    }
    const bool captionBand = !borderless(state) && state.m_showCaption == 1 && !turned(state);
    const double band =
        captionBand ? std::trunc(pixelsOfTenths(kCaptionBandTenths, state.m_inputHRes)) : 0;
    const RollSheet extents = rollSheet(state, inputs, pixels, band);

    double scale = 1;
    const ui::Rect sheet =
        fitIntoFrame(state.m_frameRect, extents.shownWidth, extents.shownHeight, scale);
    // Turning the sheet moves each margin one side round: the top margin lands on the left, the
    // left on top, the bottom on the right and the right at the bottom.
    const PointMargins margins = turned(state)
                                     ? PointMargins{pixels.top / scale, pixels.left / scale,
                                                    pixels.bottom / scale, pixels.right / scale}
                                     : PointMargins{pixels.left / scale, pixels.top / scale,
                                                    pixels.right / scale, pixels.bottom / scale};
    const double bandPoints = band / scale;
    state.m_paperRect_layoutPV = sheet;
    // The caption area is left as it was for borderless printing, where the band is 0.
    if (borderless(state)) {
        state.m_pageRect_layoutPV = sheet;
    } else {
        state.m_pageRect_layoutPV = innerRect(sheet, margins);
        state.m_captionRect_layoutPV = state.m_pageRect_layoutPV;
    }

    ui::Size size;
    // Gets the area with margins and band still included; calcImageSize removes the margins, and
    // the band comes off the height further down.
    calcImageSize(state, PreviewKind::layout, size, scale, truncatedInt32(extents.imageAreaWidth),
                  truncatedInt32(extents.imageAreaHeight));
    const ui::Rect& page = state.m_pageRect_layoutPV;
    const double width = atLeastOne(size.width);
    if (borderless(state)) {
        const double height = atLeastOne(size.height);
        state.m_ioImageRect_layoutPV = PreviewMakeRect(
            page.x + margins.left, page.y + page.height - height - margins.top, width, height);
        return;
    }
    const double height = atLeastOne(size.height - bandPoints);
    const double top = page.y + page.height;
    // With the caption above, the band stays free between the page's top and the image. Otherwise
    // the image touches the page's top and the band is left beneath it.
    state.m_ioImageRect_layoutPV =
        inputs.infoPosition == kInfoAboveImage
            ? PreviewMakeRect(page.x, top - (height + bandPoints), width, height)
            : PreviewMakeRect(page.x, top - height, width, height);
}

// Call after getLayoutPVPaperRect. For an image across the roll the rectangle is already known,
// and neither the corner handles nor the saved sizes are updated.
void getLayoutPVImageRect(PreviewState& state) {
    if (state.m_layout_printPosition == kPositionAcrossRoll) {
        state.m_imageRect_layoutPV = state.m_ioImageRect_layoutPV;
        return;
    }
    const double scale = getPaperSizeAndRatio(state).scale;
    ui::Size size;
    calcImageSize(state, PreviewKind::layout, size, scale, state.m_paperWidth, state.m_paperHeight);
    const double width = atLeastOne(size.width);
    const double height = atLeastOne(size.height);
    // The size at 100 percent in points, whatever the current fit. calcMagnification divides a
    // dragged width by it to get the percentage.
    state.m_save_image_width =
        inputPixelsOf(state.m_image_width, state.m_inputHRes, state.m_imageHRes) / scale;
    state.m_save_image_height =
        inputPixelsOf(state.m_image_height, state.m_inputVRes, state.m_imageVRes) / scale;
    // Replaces the stored offsets with centred ones, so it must come before they are read below.
    // The height is passed before the width.
    if (state.m_layout_printPosition == kPositionCentred) {
        getCenterOffset(state, height, width);
    }
    const ui::Rect& sheet = state.m_paperRect_layoutPV;
    // The vertical offset runs down from the sheet's top to the image's top. With scale 10, a
    // sheet from y = 20 to 320, an offset of 500 and a height of 100, y is 320 - 50 - 100 = 170.
    state.m_imageRect_layoutPV = PreviewMakeRect(
        sheet.x + state.m_imgOffset_x / scale,
        sheet.y + sheet.height - state.m_imgOffset_y / scale - height, width, height);
    placeHandles(state);
}

}  // namespace preview
