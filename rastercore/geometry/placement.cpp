// The placement of a job's image: source window, scales, fitting, clipping, layout and checks.
#include "geometry/placement.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>
#include <limits>

#include "geometry/placement_internal.h"
#include "rastercore/common_info_table.h"
#include "rastercore/core_common_info_tbl.h"
#include "rastercore/result_codes.h"

using namespace geometry;
using rastercore::kResultFailure;
using rastercore::kResultHostImage;
using rastercore::kResultNothingToPrint;
using rastercore::kResultOk;

namespace {

constexpr double kFixedOne = 65536.0;  // 16.16 fixed point
// Lower limit of the magnification: a job asking for 3 percent is printed at 5.
constexpr double kPercentMin = 5.0;
constexpr double kPercentFull = 100.0;
// Added before a scaled edge is truncated, so that a product just below a whole pixel is not lost:
// 299.9996 becomes 300.0001 and gives 300.
constexpr double kRangeRounding = 0.0005;
constexpr std::int32_t kRangePrint = 1;
constexpr std::uint8_t kCropSelection = 1;
constexpr std::int32_t kRollLayoutCentred = 6;
constexpr std::int32_t kDotAlignment = 8;
constexpr std::int32_t kCentreOnMedium = 1;

// Index of the source rectangle's edges in `PLGContext::sourceRect`.
constexpr int kTop = 0;
constexpr int kLeft = 1;
constexpr int kBottom = 2;
constexpr int kRight = 3;

// A value the dialog truncates to an unsigned integer; negative values count as 0.
double unsignedTrunc(double value) {
    // NaN fails the comparison and gives 0 as well; 3.9 gives 3.
    return value > 0 ? std::trunc(value) : 0.0;
}

// The host image's size: the photo application reports it in the host table, the image editor
// in the image description.
bool imageSize(const PLGContext& context, const CommonInfoTable& host, PlacementWork& work) {
    if (context.hostTypeFlag == 1) {
        work.imageWidth = static_cast<std::int32_t>(host.files.sizes[0]);
        work.imageHeight = static_cast<std::int32_t>(host.files.sizes[1]);
    } else if (context.hostImage != nullptr) {
        work.imageWidth = context.hostImage->width;
        work.imageHeight = context.hostImage->height;
    } else {
        // Without a host image there is no size to work from, and the placement fails before it
        // changes the context.
        return false;
    }
    // Sizes must not be negative: they serve as upper bounds for `std::clamp`, which needs its
    // lower bound not to exceed the upper one, and they are cast to unsigned.
    work.imageWidth = std::max(work.imageWidth, 0);
    work.imageHeight = std::max(work.imageHeight, 0);
    return true;
}

// The part of the image to print: the selected range, or instead the host's crop selection,
// else the whole image; never reaching outside the image. Written back to the record.
SourceWindow sourceWindow(CoreCommonInfoTbl& table, const PLGContext& context,
                          const PlacementWork& work) {
    SourceWindow window{0, 0, work.imageWidth, work.imageHeight};
    // The size of the range is truncated first, so a range 0.8 wide counts as no selection and the
    // whole image is printed.
    if (table.selRangePrint == kRangePrint && std::trunc(table.clopRect[2]) > 0 &&
        std::trunc(table.clopRect[3]) > 0) {
        // The result code can be ignored: when the preview has no size the four edges come back as
        // 0, and the empty window makes the caller report nothing to print.
        PLG_GetPortinPrint_Rec(&table, static_cast<std::uint32_t>(work.imageWidth),
                               static_cast<std::uint32_t>(work.imageHeight), &window.left,
                               &window.top, &window.right, &window.bottom);
        // The host's selection is looked at only inside a valid range print, and then replaces the
        // computed window entirely.
        if (table.firstSelect == kCropSelection && context.hostImage != nullptr) {
            const HostImageRecord& image = *context.hostImage;
            window = {image.selectionLeft, image.selectionTop, image.selectionRight,
                      image.selectionBottom};
        }
    }
    // Left and top are clamped first because they are the lower bounds for right and bottom. With
    // an image width of 1000, left 1200 and right 900 both become 1000: an empty window, never a
    // reversed one.
    window.left = std::clamp(window.left, 0, work.imageWidth);
    window.right = std::clamp(window.right, window.left, work.imageWidth);
    window.top = std::clamp(window.top, 0, work.imageHeight);
    window.bottom = std::clamp(window.bottom, window.top, work.imageHeight);
    // Stored in the order left, top, right, bottom, even for an empty window. The clamping above
    // keeps the casts from wrapping.
    table.cropRange[0] = static_cast<std::uint32_t>(window.left);
    table.cropRange[1] = static_cast<std::uint32_t>(window.top);
    table.cropRange[2] = static_cast<std::uint32_t>(window.right);
    table.cropRange[3] = static_cast<std::uint32_t>(window.bottom);
    return window;
}

// Fits the whole window to the roll width (the page grows to the image) or into the page.
void fitWindow(PLGContext& context, PlacementWork& work, double sw, double sh) {
    const PlacementView view(context);
    double scale = 0;
    if (context.fitType == kFitRollWidth) {
        // A turned image lies with its rows across the roll, so its height has to fill the width.
        // With 6000 dots available and a window of 3000 × 2000, the scale is 2 upright and 3
        // turned.
        scale = work.availableWidth / (view.rotated ? sh : sw);
        const double printedLength = (view.rotated ? sw : sh) * scale;
        // The larger of the two margins is counted at both ends, matching the symmetric area used
        // for fitting. In the example above the image adds 4000 dots upright or 9000 turned.
        context.paperHeightDots =
            trunc32(dots(2.0 * std::max(view.top, view.bottom), view.rv) + printedLength);
    } else {
        // The smaller ratio wins, so the whole window fits. An area of 6000 × 8000 dots and an
        // upright window of 3000 × 2000 give 2 and 4, so the scale is 2 and the image covers 6000
        // × 4000 dots.
        const double kx = (view.rotated ? work.availableHeight : work.availableWidth) / sw;
        const double ky = (view.rotated ? work.availableWidth : work.availableHeight) / sh;
        scale = std::min(kx, ky);
    }
    // Replaces both scales that the caller derived from the magnification and the resolutions.
    context.scale[0] = context.scale[1] = scale;
    // The printed size is kept in source pixels, not dots; fitting never cuts anything off.
    work.printedWidth = sw;
    work.printedHeight = sh;
}

// Without fitting the printed part is what fits the printable area; a caption beside the
// leading edge of a corner layout takes its room first.
void clipWindow(const PLGContext& context, PlacementWork& work, double sw, double sh) {
    const PlacementView view(context);
    const bool captionRoom = view.captionBeside && context.pageLayoutKind == kLayoutCorner;
    if (!view.rotated) {
        if (captionRoom) {
            // The room is taken before the cut below, so the image is shortened rather than pushed
            // over the end of the page.
            work.availableHeight -= context.captionHeight;
        }
        // The scaled size is compared in dots, but the result is in source pixels. With 4000 dots
        // available, scale 2 and 3000 columns, 6000 dots would be needed, so 2000 columns are
        // printed.
        work.printedWidth =
            work.availableWidth >= sw * view.sx ? sw : work.availableWidth / view.sx;
        work.printedHeight =
            sh * view.sy <= work.availableHeight ? sh : work.availableHeight / view.sy;
    } else {
        if (captionRoom) {
            work.availableWidth -= context.captionWidth;
        }
        // Turned by a quarter, the rows are limited by the available width and the columns by the
        // available length.
        work.printedHeight =
            sh * view.sy <= work.availableWidth ? sh : work.availableWidth / view.sy;
        work.printedWidth =
            work.availableHeight >= view.sx * sw ? sw : work.availableHeight / view.sx;
    }
}

// The corner layout: the image at the top left, below a caption beside its leading edge; a
// turned image at the right of the printable area.
void placeInCorner(PLGContext& context, const PlacementWork& work) {
    const PlacementView view(context);
    TARNRect& rect = context.imageRect;
    if (!view.rotated) {
        // The top edge moves down by the caption's height, the same amount `clipWindow` took from
        // the available height, so the bottom edge stays inside the area.
        rect.top = view.captionBeside ? context.captionHeight : 0;
        rect.bottom = trunc32(work.printedHeight * view.sy + rect.top);
        rect.left = 0;
        rect.right = trunc32(work.printedWidth * view.sx);
    } else {
        // The caption's room is already out of the available width.
        rect.right = trunc32(work.availableWidth);
        // The available width is truncated before the subtraction so that both edges count from
        // the same whole dot: 5000.7 available and 3000 printed give left 2000 and right 5000.
        rect.left = trunc32(std::trunc(work.availableWidth) - work.printedHeight * view.sy);
        rect.top = 0;
        rect.bottom = trunc32(work.printedWidth * view.sx);
    }
}

void placeBorderless(PLGContext& context, double sw, double sh) {
    const PlacementView view(context);
    // The third value is the extent down the page, the fourth the extent across it; a turned image
    // has its columns running down the page.
    context.imageRect = {0, 0, trunc32((view.rotated ? sw : sh) * view.sy),
                         trunc32((view.rotated ? sh : sw) * view.sx)};
}

// The source edges are compared as whole pixels, so a part from 10.2 to 10.9 counts as empty.
bool usable(const PLGContext& context) {
    const TARNRect& rect = context.imageRect;
    const double* source = context.sourceRect;
    return rect.left < rect.right && rect.top < rect.bottom &&
           trunc32(source[kLeft]) < trunc32(source[kRight]) &&
           trunc32(source[kTop]) < trunc32(source[kBottom]);
}

void setCentreOnMedium(const CoreCommonInfoTbl& table, PLGContext& context) {
    // The record is only ever set here, never reset; any other layout leaves its centring value as
    // it was.
    if (!context.borderless && table.rollLayout == kRollLayoutCentred) {
        context.cmdInfo->centering = kCentreOnMedium;
    }
}

// Clears the rectangles and the source size so that no values of an earlier placement remain. The
// scales and the crop range in the record keep what was computed so far.
std::int32_t nothingToPrint(const CoreCommonInfoTbl& table, PLGContext& context) {
    context.imageRect = {0, 0, 0, 0};
    std::fill(std::begin(context.sourceRect), std::end(context.sourceRect), 0.0);
    context.sourceWidth = context.sourceHeight = 0;
    setCentreOnMedium(table, context);
    return kResultNothingToPrint;
}

}  // namespace

// Works in a fixed order: image size, printable area and scales, source window, fitting or
// clipping, layout, mirroring, check, dot alignment. The steps hand their values on through `work`
// and the context. The four output pointers may be null and are written only on success, so a
// caller must not read them after any other result.
std::int32_t PLG_Get_Management_Rec(CoreCommonInfoTbl* table, PLGContext* context,
                                    std::uint32_t* width, std::uint32_t* height, double* scaleX,
                                    double* scaleY) {
    if (table == nullptr || context == nullptr || context->cmdInfo == nullptr ||
        table->commonInfo == nullptr) {
        return kResultFailure;
    }
    const CommonInfoTable& host = *table->commonInfo;
    PlacementWork work{};
    if (!imageSize(*context, host, work)) {
        return kResultFailure;
    }
    // A resolution of 0 would divide by zero in every scale below.
    const double imageResolutionH =
        static_cast<std::uint32_t>(host.horizontalResolution) / kFixedOne;
    // In 16.16 fixed point a stored 19660800 means 300 dpi.
    const double imageResolutionV = static_cast<std::uint32_t>(host.verticalResolution) / kFixedOne;
    const double rh = context->outputResolution[0];
    const double rv = context->outputResolution[1];
    // Written as a negated test so that a NaN resolution is rejected too.
    if (!(imageResolutionH > 0 && imageResolutionV > 0 && rh > 0 && rv > 0)) {
        return kResultHostImage;
    }

    // Printable area and magnification: fitting keeps the larger margins on both sides.
    const PlacementView margins(*context);
    // Any fit type below `kNoFit` counts as fitting, but only while the view's scaling is on.
    const bool fitting = margins.scaling && context->fitType < kNoFit;
    work.availableWidth = fitting ? margins.symmetricWidth() : margins.marginWidth();
    work.availableHeight = fitting ? margins.symmetricLength() : margins.marginLength();
    const double percent = margins.scaling
                               ? std::max(kPercentMin, static_cast<double>(context->magnification))
                               : kPercentFull;
    // The scales are dots per source pixel: 600 dpi output, a 300 dpi image and 50 percent give
    // 1.0.
    context->scale[0] = rh * (percent / kPercentFull) / imageResolutionH;
    context->scale[1] = (percent / kPercentFull) * rv / imageResolutionV;

    work.window = sourceWindow(*table, *context, work);
    const double sw = work.window.right - work.window.left;
    const double sh = work.window.bottom - work.window.top;
    // Must come before fitting, which divides by both sizes.
    if (sw <= 0 || sh <= 0) {
        return nothingToPrint(*table, *context);
    }
    if (fitting) {
        fitWindow(*context, work, sw, sh);
    } else {
        clipWindow(*context, work, sw, sh);
    }
    // Fitting into an area without positive width or length gives a scale of 0 or less; it is
    // caught here before the layouts use it, as are NaN and infinity.
    if (!(context->scale[0] > 0 && context->scale[1] > 0 && std::isfinite(context->scale[0]) &&
          std::isfinite(context->scale[1]))) {
        return nothingToPrint(*table, *context);
    }

    // The printed part starts at the window's top left corner, so whatever clipping removed is
    // missing at the right and bottom. The edges may be fractional.
    context->sourceRect[kTop] = work.window.top;
    context->sourceRect[kLeft] = work.window.left;
    context->sourceRect[kBottom] = work.window.top + work.printedHeight;
    context->sourceRect[kRight] = work.window.left + work.printedWidth;
    // An unknown layout kind keeps this empty rectangle, which `usable` then rejects.
    context->imageRect = {0, 0, 0, 0};
    if (context->borderless) {
        placeBorderless(*context, sw, sh);
    } else {
        switch (context->pageLayoutKind) {
            case kLayoutCorner:
                placeInCorner(*context, work);
                break;
            case kLayoutCentre:
                PLG_Get_Center_Position(context, work);
                break;
            case kLayoutUser:
                PLG_Get_User_Position(context, work);
                break;
            case kLayoutCentreRollFit:
                PLG_Get_Center_Position(context, work);
                PLG_Get_FitRoll_Position(context);
                break;
            default:
                break;  // no placement: nothing is printed
        }
    }
    // A negative printed size, possible when margins or a caption use up the page, would wrap to a
    // huge unsigned number without the limit at 0.
    context->sourceWidth = static_cast<std::uint32_t>(std::max(trunc32(work.printedWidth), 0));
    context->sourceHeight = static_cast<std::uint32_t>(std::max(trunc32(work.printedHeight), 0));
    // Mirroring reflects the source columns, so it has to follow the filling of `sourceRect`.
    if (context->cmdInfo->mirror == kMirrorOn) {
        PLG_Get_Mirror_Position(context, work);
    }
    if (!usable(*context)) {
        return nothingToPrint(*table, *context);
    }

    // The image starts on a multiple of 8 dots.
    const std::int32_t remainder = context->imageRect.left % kDotAlignment;
    // Both edges move by the same amount, so the width stays: left 13 has remainder 5 and moves by
    // 3 to 16. A negative left edge has a remainder of 0 or less and is not moved.
    if (remainder > 0) {
        context->imageRect.left += kDotAlignment - remainder;
        context->imageRect.right += kDotAlignment - remainder;
    }
    setCentreOnMedium(*table, *context);
    // The reported size is in source pixels; the caller gets dots by multiplying with the scales.
    if (width != nullptr) {
        *width = context->sourceWidth;
    }
    if (height != nullptr) {
        *height = context->sourceHeight;
    }
    if (scaleX != nullptr) {
        *scaleX = context->scale[0];
    }
    if (scaleY != nullptr) {
        *scaleY = context->scale[1];
    }
    return kResultOk;
}

// Converts the range marked in the preview to image pixels. Right and bottom are the converted
// size added to the converted left and top, summed in 64 bits so that two large values cannot
// overflow before they are cut to the image.
std::int32_t PLG_GetPortinPrint_Rec(CoreCommonInfoTbl* table, std::uint32_t imageWidth,
                                    std::uint32_t imageHeight, std::int32_t* left,
                                    std::int32_t* top, std::int32_t* right, std::int32_t* bottom) {
    *left = *top = *right = *bottom = 0;
    // The record is byte-packed: its doubles are copied out, never read in place.
    double frame[4];  // x, y, width, height
    // Same order as the frame: x, y, width, height, in preview points.
    double range[4];
    std::memcpy(frame, table->imagePreviewRect, sizeof frame);
    std::memcpy(range, table->clopRect, sizeof range);
    // The preview's origin is set to 0 in the record itself, and this stays so even when the
    // function then finds nothing to print.
    frame[0] = frame[1] = 0;
    std::memcpy(table->imagePreviewRect, frame, sizeof frame);
    const double frameWidth = unsignedTrunc(frame[2]);
    const double frameHeight = unsignedTrunc(frame[3]);
    // A preview less than one point wide or high would mean dividing by zero below; the four edges
    // are already 0 at this point.
    if (frameWidth == 0 || frameHeight == 0) {
        return kResultNothingToPrint;
    }
    // Image pixels per preview point: 3000 pixels over 300 points give 10.
    const double cx = imageWidth / frameWidth;
    const double cy = imageHeight / frameHeight;
    // The range's y is measured from the bottom of the preview; rows count from the top.
    const double fromTop = frame[3] - (range[1] + range[3]);
    // Points are truncated before scaling and pixels after it. For a preview 300 points high at 10
    // pixels a point, a range with y 50 and height 100 starts 150 points from the top: top 1500,
    // bottom 2500. A negative distance gives 0.
    const auto edge = [](double points, double pixelsPerPoint, std::uint32_t limit) {
        // The limit also stays within the signed 32-bit range, so the cast of the result is always
        // defined.
        const double bound =
            std::min<std::uint32_t>(limit, std::numeric_limits<std::int32_t>::max());
        return static_cast<std::int32_t>(std::min(
            unsignedTrunc(unsignedTrunc(points) * pixelsPerPoint + kRangeRounding), bound));
    };
    *left = edge(range[0], cx, imageWidth);
    *top = edge(fromTop, cy, imageHeight);
    *right = static_cast<std::int32_t>(
        std::min<std::int64_t>(std::int64_t{edge(range[2], cx, imageWidth)} + *left, imageWidth));
    *bottom = static_cast<std::int32_t>(
        std::min<std::int64_t>(std::int64_t{edge(range[3], cy, imageHeight)} + *top, imageHeight));
    return kResultOk;
}

// Changes only which source columns are printed, so that a clipped image shows the part from the
// window's other side.
void PLG_Get_Mirror_Position(PLGContext* context, const PlacementWork& work) {
    double* source = context->sourceRect;
    const double printed = source[kRight] - source[kLeft];
    const double windowWidth = work.window.right - work.window.left;
    // When the full window width is printed, the reflection would give the same columns again.
    if (printed == windowWidth) {
        return;
    }
    // Reflect the printed columns within the window.
    const double right = work.window.left + work.window.right - source[kLeft];
    // For a window from 100 to 1100 with columns 100 to 600 printed, right becomes 1100 and left
    // 600. The new right edge is computed from the old left one, so it has to be taken before
    // `source[kLeft]` is overwritten.
    source[kRight] = right;
    source[kLeft] = right - printed;
}
