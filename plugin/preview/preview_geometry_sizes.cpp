// The preview geometry's lengths: margins and print position, the sheet in pixels, the image's
// size at a scale, the offsets of the image on the sheet and the magnification of a resized image.
#include <algorithm>
#include <cmath>
#include <utility>

#include "paper/paper_source.h"
#include "preview/preview_geometry.h"
#include "preview/preview_geometry_internal.h"

namespace preview {

using namespace geometry_detail;

namespace {

// An unknown layout code keeps the position already in force.
std::int32_t positionOfLayout(std::int32_t layout, std::int32_t previous) {
    switch (layout) {
        case kLayoutLeft:
            return kPositionUpperLeft;
        case kLayoutCentre:
            return kPositionCentred;
        case kLayoutCustom:
            return kPositionCustom;
        default:
            return previous;
    }
}

// Chooses from the layout when the image is not resized or is resized by percentage, and from the
// fit otherwise.
std::int32_t printPositionCode(const PreviewState& state) {
    std::int32_t code = state.m_layout_printPosition;
    if (!enlarged(state)) {
        code = positionOfLayout(state.m_printLayout, code);
    } else if (state.m_fitType == kFitToPaper) {
        code = kPositionCentred;
    } else if (state.m_fitType == kFitToRoll) {
        code = kPositionAcrossRoll;
    } else if (state.m_fitType == kFitMagnification) {
        code = positionOfLayout(state.m_printLayout, code);
    }
    // Borderless printing overrides every other choice, so it goes through the geometry of an
    // image fitted to the roll in both previews.
    return borderless(state) ? kPositionAcrossRoll : code;
}

// Turns millimetres into tenths and holds them to 9999 mm either way: 12.5 becomes 125, and 10000
// becomes 99990.
double heldCustomPosition(double millimetres) {
    if (millimetres > kCustomPositionLimitMm) {
        return kCustomPositionLimitTenths;
    }
    if (millimetres < -kCustomPositionLimitMm) {
        return -kCustomPositionLimitTenths;
    }
    return kTenthsPerMm * millimetres;
}

// The image stretched over an area axis by axis, in whole image pixels: borderless printing and
// fitting to the roll.
ui::Size stretchedOver(const PreviewState& state, double areaWidth, double areaHeight,
                       double scale) {
    // Rounds down to whole image pixels before converting back. With 600 dpi input and a 300 dpi
    // image the factor is 2, so an area of 4001 gives 2000 image pixels, or 4000 input pixels. The
    // aspect is not kept here; it has to come from the area.
    const double fx = inputPerImagePixel(state.m_inputHRes, state.m_imageHRes);
    const double fy = inputPerImagePixel(state.m_inputVRes, state.m_imageVRes);
    const double width = std::trunc(atLeastOne(std::trunc(areaWidth)) / fx);
    const double height = std::trunc(atLeastOne(std::trunc(areaHeight)) / fy);
    return {width * fx / scale, height * fy / scale};
}

// The image fitted into the printable part of the sheet, keeping its aspect. The layout preview
// shows the sheet turned for direction 1, and a manual feed's long bottom margin then lies on
// the left; for direction 0 the page is centred between the bottom margin and itself.
ui::Size fittedToSheet(const PreviewState& state, PreviewKind kind, double scale, double paperWidth,
                       double paperHeight) {
    double left = state.m_LMargin;
    double top = state.m_TMargin;
    double right = state.m_RMargin;
    double bottom = state.m_BMargin;
    const bool manualFeed = SelectManualFeed(state.m_paperSource);
    if (turned(state)) {
        // The sheet changes its sides for both previews, but the margins are rearranged only for a
        // manual feed in the layout preview.
        std::swap(paperWidth, paperHeight);
        if (kind == PreviewKind::layout && manualFeed) {
            left = state.m_BMargin;
            right = state.m_BMargin;
            top = state.m_LMargin;
            bottom = state.m_RMargin;
        }
    } else if (kind == PreviewKind::layout && manualFeed) {
        top = bottom;
    }
    const double fx = inputPerImagePixel(state.m_inputHRes, state.m_imageHRes);
    const double fy = inputPerImagePixel(state.m_inputVRes, state.m_imageVRes);
    const double areaWidth = atLeastOne(std::trunc(paperWidth - (left + right)));
    const double areaHeight = atLeastOne(std::trunc(paperHeight - (top + bottom)));
    const double imageWidth = countOf(state.m_image_width);
    const double imageHeight = countOf(state.m_image_height);
    // The smaller ratio is the larger enlargement that still fits both ways. For an area of 4000
    // by 6000 and an image of 1000 by 1200 with factors of 2, the ratios are 2.5 and 2, so 2 is
    // used and the image covers 4000 by 4800.
    const double k = std::min(areaHeight / (imageHeight * fy), areaWidth / (imageWidth * fx));
    return {std::trunc(k * imageWidth) * fx / scale, std::trunc(k * imageHeight) * fy / scale};
}

}  // namespace

// Comes before the other geometry: the print position chosen here selects the branch in both
// previews, and the margins are read by every fit. Positions are stored in tenths of a millimetre,
// margins in input pixels without rounding.
void getMarginAndPosition(PreviewState& state, const GeometryInputs& inputs) {
    state.m_layout_printPosition = printPositionCode(state);
    state.m_TopPosition = heldCustomPosition(state.m_layout_Top);
    state.m_LeftPosition = heldCustomPosition(state.m_layout_Left);
    if (state.m_layout_printPosition == kPositionUpperLeft) {
        const bool captionAbove =
            state.m_showCaption == 1 && inputs.infoPosition == kInfoAboveImage;
        // The custom position is replaced by the printer's margins. With a top margin of 50 and a
        // caption above, the image starts at 150 tenths.
        state.m_TopPosition = inputs.printerMargins.top + (captionAbove ? kCaptionBandTenths : 0);
        state.m_LeftPosition = inputs.printerMargins.left;
    }
    // All eight margins at the horizontal resolution, as the printer's tables give them.
    const double dpi = state.m_inputHRes;
    state.m_TMargin = pixelsOfTenths(inputs.printerMargins.top, dpi);
    state.m_LMargin = pixelsOfTenths(inputs.printerMargins.left, dpi);
    state.m_BMargin = pixelsOfTenths(inputs.printerMargins.bottom, dpi);
    state.m_RMargin = pixelsOfTenths(inputs.printerMargins.right, dpi);
    state.m_TBorderlessMargin = pixelsOfTenths(inputs.borderlessMargins.top, dpi);
    state.m_LBorderlessMargin = pixelsOfTenths(inputs.borderlessMargins.left, dpi);
    state.m_BBorderlessMargin = pixelsOfTenths(inputs.borderlessMargins.bottom, dpi);
    state.m_RBorderlessMargin = pixelsOfTenths(inputs.borderlessMargins.right, dpi);
}

// The lengths are taken as tenths of a millimetre: 2970 by 2100 at 600 dpi gives 7015 by 4960
// pixels, fractions dropped.
void getPixelPaperSize(PreviewState& state) {
    state.m_paperHeight = truncatedInt32(pixelsOfTenths(state.m_paperHeight_mm, state.m_inputVRes));
    state.m_paperWidth = truncatedInt32(pixelsOfTenths(state.m_paperWidth_mm, state.m_inputHRes));
}

// The resolution sets the unit of the result: input pixels for the scale, or points when 72 is
// passed for the caption text.
double getRollPaperWidth(const PreviewState& state, double dpi) {
    return pixelsOfTenths(state.m_rollWidth.rollPaperWidth, dpi);
}

// Takes the paper in input pixels and gives the image in preview points. Borderless printing is
// handled first, whatever resizing is set.
void calcImageSize(const PreviewState& state, PreviewKind kind, ui::Size& size, double scale,
                   std::int32_t paperWidth, std::int32_t paperHeight) {
    if (borderless(state)) {
        size = stretchedOver(
            state, paperWidth - (state.m_LBorderlessMargin + state.m_RBorderlessMargin),
            paperHeight - (state.m_TBorderlessMargin + state.m_BBorderlessMargin), scale);
        return;
    }
    const double fx = inputPerImagePixel(state.m_inputHRes, state.m_imageHRes);
    const double fy = inputPerImagePixel(state.m_inputVRes, state.m_imageVRes);
    // The size at 100 percent: 3000 image pixels at 300 dpi are 6000 input pixels at 600 dpi, or
    // 600 points at scale 10.
    const double actualWidth = state.m_image_width * fx / scale;
    const double actualHeight = state.m_image_height * fy / scale;
    if (!enlarged(state)) {
        size = {actualWidth, actualHeight};
        return;
    }
    switch (state.m_fitType) {
        case kFitToPaper:
            size = fittedToSheet(state, kind, scale, paperWidth, paperHeight);
            return;
        case kFitToRoll:
            size = stretchedOver(state, paperWidth - (state.m_LMargin + state.m_RMargin),
                                 paperHeight - (state.m_TMargin + state.m_BMargin), scale);
            return;
        case kFitMagnification:
            size = {actualWidth * state.m_magnification / 100,
                    actualHeight * state.m_magnification / 100};
            return;
        default:
            // An unknown fit leaves the caller's size as it was, so callers have to initialise it.
            return;
    }
}

// Uses the positions from getMarginAndPosition, so that has to run first. For a centred image the
// layout preview overwrites the result.
void getOffsetFromPositionValue(PreviewState& state) {
    state.m_imgOffset_x = pixelsOfTenths(state.m_LeftPosition, state.m_inputHRes);
    state.m_imgOffset_y = pixelsOfTenths(state.m_TopPosition, state.m_inputVRes);
}

// The inverse of the placement in getLayoutPVImageRect: x and y are the image's lower left corner
// in points. For a sheet ending at 320, y = 170, h = 100 and scale 10, the vertical offset is (320
// - 270) * 10 = 500.
void getOffset(PreviewState& state, double x, double y, double h) {
    const double scale = getPaperSizeAndRatio(state).scale;
    const ui::Rect& sheet = state.m_paperRect_layoutPV;
    state.m_imgOffset_x = (x - sheet.x) * scale;
    state.m_imgOffset_y = (sheet.y + sheet.height - (y + h)) * scale;
}

void getCenterOffset(PreviewState& state, double h, double w) {
    const ui::Rect& sheet = state.m_paperRect_layoutPV;
    getOffset(state, sheet.x + sheet.width / 2 - w / 2, sheet.y + sheet.height / 2 - h / 2, h);
}

void getOffsetFromMousePt(PreviewState& state, const ui::Point& point) {
    // Subtracting the stored differences turns the pointer into the image's lower left corner. The
    // height is that of the image as last laid out, and the result is not held to the sheet, so an
    // offset can be negative.
    getOffset(state, point.x - state.m_diff_x, point.y - state.m_diff_y,
              state.m_imageRect_layoutPV.height);
}

void calcMagnification(PreviewState& state, double& width, double& height) {
    constexpr double kMinimumPercent = 5;
    constexpr double kMaximumPercent = 600;
    // The incoming height is ignored and rebuilt from the width and the image's aspect, even when
    // the function returns early below.
    height = width * countOf(state.m_image_height) / countOf(state.m_image_width);
    if (state.m_save_image_width <= 0) {
        return;  // no image laid out yet: nothing to measure the width against
    }
    // With 200 points at 100 percent, a width of 300 means 150 percent. A width of 1500 would be
    // 750 and is held at 600.
    state.m_magnification = width / state.m_save_image_width * 100;
    const double held = std::clamp(state.m_magnification, kMinimumPercent, kMaximumPercent);
    if (held != state.m_magnification) {
        // Must be stored before the call below, which reads the percentage from the state when the
        // fit is by magnification; width and height then follow the held value. The size starts
        // from the current values in case the fit leaves it untouched.
        state.m_magnification = held;
        ui::Size size{width, height};
        calcImageSize(state, PreviewKind::layout, size, getPaperSizeAndRatio(state).scale,
                      state.m_paperWidth, state.m_paperHeight);
        width = size.width;
        height = size.height;
    }
}

}  // namespace preview
