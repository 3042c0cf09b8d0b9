// The roll preview's geometry: the visible roll section, the sheet hanging from its top edge with
// the page and caption area, the sheet of an image fitted to the roll width, and the image.
#include <algorithm>
#include <cmath>
#include <utility>

#include "preview/preview_geometry.h"
#include "preview/preview_geometry_internal.h"

namespace preview {

using namespace geometry_detail;

namespace {

constexpr std::int32_t kSectionLengthParts = 9;  // the section is 9 long to 8 wide
constexpr std::int32_t kSectionWidthParts = 8;
constexpr double kSectionTopRoom = 44;          // points of the frame kept free above the section
constexpr double kSectionSideRoom = 15;         // points of the frame kept free beside it
constexpr double kScrollRoom = 25;              // points added below a sheet longer than the frame
constexpr double kLongestSheetTenths = 180000;  // 18 m

// Centred across the frame and resting on its bottom edge; callers may lengthen it upwards for
// scrolling, but its width stays fixed, and the scale depends on that width.
ui::Rect rollSectionRect(const PreviewState& state) {
    const RollSection section = getRollPaperSize(state);
    const ui::Rect& frame = state.m_frameRect;
    return PreviewMakeRect(frame.x + (frame.width - section.width) / 2, frame.y, section.width,
                           section.length);
}

// A margin in whole input pixels shown in whole points; a positive one at least one point.
double wholePointMargin(double pixels, double scale) {
    // At scale 20, 118 pixels become 5.9 and then 5 points, while 10 pixels become 0 and are
    // raised to 1. Zero stays zero and a negative margin is only truncated towards zero.
    const double whole = std::trunc(std::trunc(pixels) / scale);
    return pixels > 0 && whole < 1 ? 1 : whole;
}

}  // namespace

// Tries the frame's shorter side first and derives the other from the 9 to 8 shape, going back to
// the other side if the result does not fit.
RollSection getRollPaperSize(const PreviewState& state) {
    // Whole points throughout, as the section is measured for the scroll area.
    const double frameWidth = state.m_frameRect.width;
    const double frameHeight = state.m_frameRect.height;
    const auto widthOf = [](std::int32_t length) {
        return length * kSectionWidthParts / kSectionLengthParts;
    };
    const auto lengthOf = [](std::int32_t width) {
        return width * kSectionLengthParts / kSectionWidthParts;
    };
    std::int32_t length = 0;
    std::int32_t width = 0;
    if (frameWidth > frameHeight) {
        // A frame 800 wide and 494 high gives a length of 450 and a width of 450 * 8 / 9 = 400.
        // The integer division drops any fraction.
        length = truncatedInt32(frameHeight - kSectionTopRoom);
        width = widthOf(length);
        if (frameWidth < width) {
            width = truncatedInt32(frameWidth - kSectionSideRoom);
            length = lengthOf(width);
        }
    } else {
        width = truncatedInt32(frameWidth - kSectionSideRoom);
        length = lengthOf(width);
        // A width of 400 asks for a length of 450; in a frame 440 high that is too long, so the
        // length becomes 396 and the width 352.
        if (frameHeight < length) {
            length = truncatedInt32(frameHeight - kSectionTopRoom);
            width = widthOf(length);
        }
    }
    // The length comes first. A frame smaller than the free room gives negative numbers, which end
    // up as 1 here.
    return {length < 1 ? 1 : length, width < 1 ? 1 : width};
}

// Gives input pixels per preview point, from the section's width alone: 14400 pixels over 400
// points make 36. Lengthening the section for scrolling therefore leaves the scale unchanged.
double getRollRatio(const PreviewState& state, const ui::Rect& roll) {
    // At least one pixel across, so that every length divided by the scale stays finite.
    return atLeastOne(getRollPaperWidth(state, state.m_inputHRes)) / atLeastOne(roll.width);
}

// Needs the position, margins and pixel paper size stored beforehand, and leaves behind the roll
// and sheet rectangles that getRollPVImageRect reads.
void getRollPVPaperRect(PreviewState& state, const GeometryInputs& inputs) {
    if (state.m_layout_printPosition == kPositionAcrossRoll) {
        getRollPVPaperAndImageSizeFitRoll(state, inputs);
        // Reads the roll rectangle that the call above has just stored, so the order matters.
        state.m_captionTextSize_rollPV = kCaptionPoints * state.m_rollPaperRect.width /
                                         atLeastOne(getRollPaperWidth(state, kPointsPerInch));
        return;
    }
    ui::Rect roll = rollSectionRect(state);
    const double scale = getRollRatio(state, roll);
    // The y of 0 is only a placeholder: the sheet hangs from the section's top, which is not known
    // until the section has its final length.
    ui::Rect sheet =
        PreviewMakeRect(roll.x, 0, state.m_paperWidth / scale, state.m_paperHeight / scale);
    // A sheet wider than the section keeps to its left edge, as centring would push it out on both
    // sides.
    if (state.m_rollLayout != 0 && roll.width >= sheet.width) {
        sheet.x = roll.x + roll.width / 2 - sheet.width / 2;
    }
    // A sheet longer than the section lengthens it, with room below for the scroll area.
    const double overhang = std::trunc(sheet.height - roll.height);
    state.m_scrollDiff_rollPV = 0;
    if (overhang > 0) {
        state.m_scrollDiff_rollPV = truncatedInt32(overhang + kScrollRoom);
        roll.height += state.m_scrollDiff_rollPV;
    }
    sheet.y = roll.y + roll.height - sheet.height;
    // The margins are not turned, because this preview keeps the sheet's own orientation and turns
    // the image instead.
    const PointMargins margins = sheetMargins(state, scale, false);
    state.m_rollPaperRect = roll;
    state.m_rollPageRect = innerRect(roll, margins);
    state.m_paperRect_rollPV = sheet;
    state.m_pageRect_rollPV = innerRect(sheet, margins);
    state.m_captionRect_rollPV = state.m_pageRect_rollPV;
    const double paperTenths = turned(state) ? state.m_paperHeight_mm : state.m_paperWidth_mm;
    state.m_captionTextSize_rollPV = kCaptionPoints * (turned(state) ? sheet.height : sheet.width) /
                                     atLeastOne(paperTenths * kPointsPerInch / kTenthsPerInch);
}

// Settles the section's length first, then hangs sheet, page, caption area and image from its top
// edge. The margins are whole points here, unlike in the layout preview.
void getRollPVPaperAndImageSizeFitRoll(PreviewState& state, const GeometryInputs& inputs) {
    const double shortest =
        std::trunc(inputs.minCustomLength * state.m_inputVRes / (10 * kTenthsPerInch));
    PointMargins pixels;  // whole input pixels
    if (borderless(state)) {
        pixels = {std::trunc(state.m_LBorderlessMargin), std::trunc(state.m_TBorderlessMargin),
                  std::trunc(state.m_RBorderlessMargin), std::trunc(state.m_BBorderlessMargin)};
    } else {
        pixels = {std::trunc(state.m_LMargin), std::trunc(state.m_TMargin),
                  std::trunc(state.m_RMargin), std::trunc(state.m_BMargin)};
    }
    ui::Rect roll = rollSectionRect(state);
    const double scale = getRollRatio(state, roll);
    const double l = wholePointMargin(pixels.left, scale);
    const double t = wholePointMargin(pixels.top, scale);
    const double r = wholePointMargin(pixels.right, scale);
    const double b = wholePointMargin(pixels.bottom, scale);
    const bool captionBand = !borderless(state) && state.m_showCaption == 1 && !turned(state);
    const double band =
        captionBand ? std::trunc(pixelsOfTenths(kCaptionBandTenths, state.m_inputHRes) / scale) : 0;
    // The 18 m limit in points: at 600 dpi and scale 36 that is about 11811.
    const double longest = pixelsOfTenths(kLongestSheetTenths, state.m_inputHRes) / scale;

    // The image spans the printable width; its length follows its aspect, up to 18 m.
    const double across = atLeastOne(std::trunc(roll.width - (l + r)));
    const double imageWidth = countOf(state.m_image_width);
    const double imageHeight = countOf(state.m_image_height);
    // With 380 points across, a 3000 by 2000 image is 253 points long upright (760000 / 3000,
    // truncated) and 570 turned. Only the pixel counts enter, not the image's resolutions.
    const double along =
        atLeastOne(turned(state) ? std::trunc(std::trunc(across * imageWidth) / imageHeight)
                                 : std::trunc(std::trunc(across * imageHeight) / imageWidth));
    bool limited = along > longest;
    const double length = limited ? std::trunc(longest) : along;
    state.m_scrollDiff_rollPV = 0;
    if (length > roll.height) {
        // Measured against the old section height, so it must precede the next assignment. A
        // length of 570 in a 450-point section without a band gives 145 and a new height of 595.
        state.m_scrollDiff_rollPV = truncatedInt32(length - roll.height + band + kScrollRoom);
        roll.height = length + band + kScrollRoom;
        // The band and scroll room can carry the section past the limit although the image alone
        // is within it; the sheet is then treated as limited too.
        if (roll.height > longest) {
            limited = true;
            roll.height = longest + kScrollRoom;
        }
    }

    // Taken only after the section's height is final, since everything below is placed from this
    // edge.
    const double rollTop = roll.y + roll.height;
    const double shortestPoints = std::trunc(shortest / scale);
    ui::Rect sheet;
    // A limited sheet is exactly the longest length, for borderless and framed printing alike, so
    // the branches below must not compute it again.
    if (limited) {
        state.m_rollPageRect =
            PreviewMakeRect(roll.x + l, rollTop - (longest + b), roll.width - (l + r), longest);
        sheet = PreviewMakeRect(roll.x, rollTop - longest, roll.width, longest);
    }
    if (borderless(state)) {
        if (!limited) {
            state.m_rollPageRect = roll;
            // A short image still gets a sheet of the shortest custom length; the surplus lies
            // below the image because the sheet hangs from the top.
            const double q = std::max(length + t + b, shortestPoints);
            sheet = PreviewMakeRect(roll.x, rollTop - q, std::trunc(roll.width), q);
        }
        state.m_pageRect_rollPV = sheet;
    } else if (limited) {
        state.m_pageRect_rollPV = innerRect(sheet, {l, t, r, b});
        // Reaches one band further down than the page, into the bottom margin, while its top edge
        // stays level with the page's.
        state.m_captionRect_rollPV = PreviewMakeRect(
            sheet.x + l, sheet.y + b - band, sheet.width - (l + r), sheet.height - (t + b) + band);
    } else {
        state.m_rollPageRect = innerRect(roll, {l, t, r, b});
        const double q = std::max(length + t + b + band, shortestPoints);
        sheet = PreviewMakeRect(roll.x, rollTop - q, std::trunc(roll.width), q);
        state.m_pageRect_rollPV = innerRect(sheet, {l, t, r, b});
        const double sheetTop = sheet.y + sheet.height;
        if (turned(state)) {
            // Here the extent is measured from below the top margin, so the margin is subtracted
            // separately when the rectangle is placed.
            const double e =
                std::max(length + band, std::trunc((shortest - pixels.bottom) / scale));
            state.m_captionRect_rollPV =
                PreviewMakeRect(sheet.x + l, sheetTop - e - t, sheet.width - l - r, e);
        } else {
            // Here the extent is measured from the sheet's top and includes the top margin, hence
            // the height of e - t. When the image's length decides, the lower edge coincides with
            // the page's.
            const double e =
                std::max(length + t + band, std::trunc((shortest + pixels.top) / scale));
            state.m_captionRect_rollPV =
                PreviewMakeRect(sheet.x + l, sheetTop - e, sheet.width - l - r, e - t);
        }
    }
    state.m_rollPaperRect = roll;
    state.m_paperRect_rollPV = sheet;

    // The image keeps its whole length, even past a limited sheet.
    const ui::Rect& page = state.m_pageRect_rollPV;
    const double pageTop = page.y + page.height;
    if (borderless(state)) {
        // The image is raised by one point unless the top margin is negative by more than the
        // image's whole length.
        const double nudge = along + t < 0 ? 0 : 1;
        state.m_ioImageRect_rollPV =
            PreviewMakeRect(page.x + l, pageTop - along - t + nudge, across, along);
    } else if (!turned(state) && inputs.infoPosition == kInfoAboveImage) {
        // Leaves the band free above the image. The band is 0 without a caption, and the result
        // then equals the other branch.
        state.m_ioImageRect_rollPV = PreviewMakeRect(page.x, pageTop - along - band, across, along);
    } else {
        state.m_ioImageRect_rollPV = PreviewMakeRect(page.x, pageTop - along, across, along);
    }
}

// Call after getRollPVPaperRect, with the image offsets already stored. An image across the roll
// has its rectangle from there.
void getRollPVImageRect(PreviewState& state) {
    if (state.m_layout_printPosition == kPositionAcrossRoll) {
        state.m_imageRect_rollPV = state.m_ioImageRect_rollPV;
        return;
    }
    const double scale = getRollRatio(state, state.m_rollPaperRect);
    ui::Size size;
    calcImageSize(state, PreviewKind::roll, size, scale, state.m_paperWidth, state.m_paperHeight);
    double width = atLeastOne(size.width);
    double height = atLeastOne(size.height);
    const ui::Rect& sheet = state.m_paperRect_rollPV;
    const double sheetTop = sheet.y + sheet.height;
    if (turned(state)) {
        // The image is shown turned: its offsets run along the other axes.
        std::swap(width, height);
        // The vertical offset now counts leftwards from the sheet's right edge and the horizontal
        // one downwards from its top. At scale 20, offsets of x = 200 and y = 100 put the image 10
        // points below the top and 5 from the right.
        state.m_imageRect_rollPV =
            PreviewMakeRect(sheet.x + sheet.width - state.m_imgOffset_y / scale - width,
                            sheetTop - state.m_imgOffset_x / scale - height, width, height);
        return;
    }
    state.m_imageRect_rollPV =
        PreviewMakeRect(sheet.x + state.m_imgOffset_x / scale,
                        sheetTop - state.m_imgOffset_y / scale - height, width, height);
}

}  // namespace preview
