// The preview's mouse editing: moving and resizing the image in the layout preview and drawing a
// crop selection in the image preview, the values they write into the settings model and the
// notifications that let the panels follow at once.
#include "preview/preview_interaction.h"

#include <algorithm>
#include <cmath>

#include "cf/notification_center.h"
#include "dialogs/dialog_notifications.h"
#include "preview/preview_geometry.h"
#include "preview/preview_geometry_internal.h"
#include "preview/preview_image_view.h"
#include "preview/preview_rect.h"
#include "preview/preview_settings.h"

namespace preview {

using namespace geometry_detail;

namespace {

/// An offset made from a stored position comes back only up to the rounding of its divisions:
/// a value this close to a whole tenth of a millimetre is that tenth, so that truncation keeps it.
constexpr double kWholeTenthTolerance = 1e-6;

void post(const char* name) {
    cf::NotificationCenter::defaultCenter().post(name);
}

// The later conversion to stored values truncates, so 119.9999999 has to become 120 here or a
// position would come back a tenth lower than it was stored. A real fraction such as 119.9 differs
// by far more than the tolerance and passes through unchanged.
double settledTenths(double tenths) {
    const double whole = std::round(tenths);
    return std::abs(tenths - whole) < kWholeTenthTolerance ? whole : tenths;
}

// The two left corners have the values 3 and 5, so a range test would take in the upper-right
// corner as well. Whatever is not a left corner counts as the right edge, which is why the callers
// pass corner drags.
bool leftEdgeDragged(std::int32_t drag) {
    return drag == kDragTopLeft || drag == kDragBottomLeft;
}

/// The refresh after a crop selection was made or cleared: a fresh pass over the settings, the
/// strip and the page setup panel told, a centred image's position stored again.
void refreshAfterRangeChange(PreviewImageView& view) {
    // Callers write the flag, the rectangle and the range to both the state and the settings model
    // before coming here, because this pass starts again from the settings.
    view.setValues();
    view.updatePreview();
    view.terminateCoreCommonTable();
    post(dialogs::kChangeRangePrintNotification);
    post(dialogs::kChangeImageSizeNotification);
    // changeSize stores the position without touching the print layout; changePosition would turn
    // the centred layout into a custom one.
    if (view.state().m_printLayout == kLayoutCentre) {
        view.changeSize();
    }
}

}  // namespace

// Pure steps

bool isResize(std::int32_t drag) {
    // Relies on the corner values being contiguous, 3 to 6. A new drag kind numbered between them
    // would be taken for a resize.
    return drag >= kDragTopLeft && drag <= kDragBottomRight;
}

std::int32_t layoutDragAt(const PreviewState& state, ui::Point point) {
    const bool magnifying = enlarged(state) && state.m_fitType == kFitMagnification;
    if (borderless(state) || (enlarged(state) && !magnifying)) {
        return kDragNone;
    }
    // The image is tested before the handles, so where a handle overlaps the image the press moves
    // it.
    if (previewPointInRect(point, state.m_imageRect_layoutPV)) {
        return kDragMove;
    }
    if (!magnifying) {
        return kDragNone;
    }
    // Upper-left is a starting value that the chain below may replace: a point in both the
    // upper-left and the lower-right area gives the lower-right drag.
    std::int32_t drag =
        previewPointInRect(point, state.m_mouse_corner_TL) ? kDragTopLeft : kDragNone;
    if (previewPointInRect(point, state.m_mouse_corner_TR)) {
        drag = kDragTopRight;
    } else if (previewPointInRect(point, state.m_mouse_corner_BL)) {
        drag = kDragBottomLeft;
    } else if (previewPointInRect(point, state.m_mouse_corner_BR)) {
        drag = kDragBottomRight;
    }
    return drag;
}

// The result is signed. With an image from x 100 to 300, a right corner caught at 304 gives 4 and
// a left corner caught at 97 gives -3. mouseDown keeps it for the whole drag.
double cornerGrab(const PreviewState& state, std::int32_t drag, ui::Point point) {
    const ui::Rect& image = state.m_imageRect_layoutPV;
    const double edge = leftEdgeDragged(drag) ? image.x : image.x + image.width;
    return point.x - edge;
}

// With the image from 100 to 300 and a grab of 4, a right corner dragged to 354 puts the edge at
// 350 and gives a width of 250. For a left corner with a grab of -3, a pointer at 77 puts the edge
// at 80 and gives 220.
double resizedWidth(const PreviewState& state, std::int32_t drag, ui::Point point, double grab) {
    const ui::Rect& image = state.m_imageRect_layoutPV;
    const double edge = point.x - grab;
    return leftEdgeDragged(drag) ? image.x + image.width - edge : edge - image.x;
}

// With y upward, the rectangle's own corner is the lower-left one. An image at (100, 50) of 200 ×
// 100 resized to 250 × 125 starts at (50, 50) from the upper-left handle, at (100, 50) from the
// upper-right and at (50, 25) from the lower-left.
std::optional<ui::Point> resizedOrigin(const ui::Rect& image, std::int32_t drag, double width,
                                       double height) {
    const double right = image.x + image.width;
    const double top = image.y + image.height;
    switch (drag) {
        case kDragTopLeft:
            return ui::Point{right - width, image.y};
        case kDragTopRight:
            return ui::Point{image.x, image.y};
        case kDragBottomLeft:
            return ui::Point{right - width, top - height};
        default:
            return std::nullopt;
    }
}

ui::Point heldInsideImage(const PreviewState& state, ui::Point point) {
    const ui::Rect& image = state.m_imageRect_imagePV;
    // A negative size is treated as zero, because std::clamp needs its lower bound not to exceed
    // the upper one.
    return {std::clamp(point.x, image.x, image.x + std::max(image.width, 0.0)),
            std::clamp(point.y, image.y, image.y + std::max(image.height, 0.0))};
}

ui::Rect cropSelection(const PreviewState& state, ui::Point anchor, ui::Point pointer) {
    const ui::Rect& origin = state.m_originImageRect_imagePV;
    // Minimum and absolute difference give the same rectangle whichever way the pointer went.
    // Anchor (50, 80), pointer (20, 100) and origin (10, 10) give x 10, y 70, width 30, height 20.
    return PreviewMakeRect(std::min(anchor.x, pointer.x) - origin.x,
                           std::min(anchor.y, pointer.y) - origin.y, std::abs(anchor.x - pointer.x),
                           std::abs(anchor.y - pointer.y));
}

std::optional<ui::Rect> baseCropRect(const PreviewState& state, const ui::Rect& selection) {
    const double fitted = state.m_originImageRect_imagePV.width;
    // Written as a negation so that a NaN width is turned away along with zero and negative ones,
    // before the division.
    if (!(fitted > 0)) {
        return std::nullopt;
    }
    const double baseWidth = state.m_base_image_width;
    const double pixelsPerPoint = baseWidth / fitted;
    // At 3000 base pixels over 300 points the scale is 10, used on both axes. A selection at x 20
    // with width 50 starts at pixel 200, or mirrored at 3000 - 700 = 2300, since its right end
    // becomes the left one.
    const double x = state.m_mirror == 1
                         ? baseWidth - (selection.x + selection.width) * pixelsPerPoint
                         : selection.x * pixelsPerPoint;
    return PreviewMakeRect(x, selection.y * pixelsPerPoint, selection.width * pixelsPerPoint,
                           selection.height * pixelsPerPoint);
}

double limitedPosition(double tenths, bool* limited) {
    const double held = std::clamp(tenths, -kCustomPositionLimitTenths, kCustomPositionLimitTenths);
    // The flag is set but not cleared here, so one variable can collect the result of both axes;
    // the caller starts it at false.
    if (held != tenths) {
        *limited = true;
    }
    return held;
}

// The view's mouse handling

void PreviewImageView::mouseDown(ui::Point point) {
    PreviewState& s = m_state;
    if (s.m_previewSelect == kPreviewImage) {
        // The frame may be hit outside the image; beginCropSelection then pulls the point to the
        // image's nearest edge.
        if (previewPointInRect(point, s.m_frameRect)) {
            beginCropSelection(point);
        }
        return;
    }
    if (s.m_previewSelect != kPreviewLayout) {
        return;
    }
    const std::int32_t drag = layoutDragAt(s, point);
    if (drag == kDragMove) {
        // For a move the differences run from the image's lower-left corner to the pointer. For a
        // resize, m_diff_x holds the grab from the corner's vertical edge instead, and m_diff_y is
        // not set.
        s.m_diff_x = point.x - s.m_imageRect_layoutPV.x;
        s.m_diff_y = point.y - s.m_imageRect_layoutPV.y;
        setHandCursor(true);
    } else if (isResize(drag)) {
        s.m_diff_x = cornerGrab(s, drag, point);
    } else {
        return;
    }
    s.m_oldPoint = point;
    s.m_dragging = drag;
}

void PreviewImageView::mouseDragged(ui::Point point) {
    PreviewState& s = m_state;
    // The crop drag is recognised before the layout test, which would otherwise turn it away, as
    // it begins in the image preview.
    if (s.m_dragging == kDragCrop) {
        extendCropSelection(point);
        return;
    }
    // An event at the same point is dropped, since each step stores values again and notifies the
    // panels.
    if (s.m_previewSelect != kPreviewLayout || s.m_dragging == kDragNone || point == s.m_oldPoint) {
        return;
    }
    if (s.m_dragging == kDragMove) {
        moveImage(point);
    } else {
        resizeImage(point);
    }
    s.m_oldPoint = point;
}

void PreviewImageView::mouseUp(ui::Point point) {
    PreviewState& s = m_state;
    if (s.m_dragging == kDragCrop) {
        // The release point still counts for a crop selection, whereas a layout drag ends at the
        // last point mouseDragged handled.
        extendCropSelection(point);
        endCropSelection();
        return;
    }
    if (s.m_previewSelect != kPreviewLayout || s.m_dragging == kDragNone) {
        return;
    }
    if (isResize(s.m_dragging)) {
        m_port.restoreCursor();  // the corner's arrow set for the drag
    }
    s.m_diff_x = s.m_diff_y = 0;
    s.m_dragging = kDragNone;
    setHandCursor(false);
    setNeedsDisplay();
}

void PreviewImageView::moveImage(ui::Point point) {
    PreviewState& s = m_state;
    const GeometryInputs inputs = geometryInputs();
    // Moving the image by hand makes any other layout a custom one, and the paper rectangle is
    // worked out for it before the margins and offsets that follow.
    if (s.m_printLayout != kLayoutCustom) {
        s.m_printLayout = kLayoutCustom;
        getPreviewPaperRect(s, inputs);
    }
    setHandCursor(true);
    getMarginAndPosition(s, inputs);
    getOffsetFromMousePt(s, point);
    // Stores the offset as a position, limited and cut to whole tenths. The steps after it run the
    // other way, from the stored position back to the offset and the rectangle, so the image is
    // shown where the model has it and not exactly under the pointer.
    changePosition();
    // The image snaps to the position as stored, in whole tenths of a millimetre.
    s.m_layout_Top = cData->printLayoutTop() / kHundredthsPerMm;
    s.m_layout_Left = cData->printLayoutLeft() / kHundredthsPerMm;
    getMarginAndPosition(s, inputs);
    getOffsetFromPositionValue(s);
    getLayoutPVImageRect(s);
    placeCaption();
    setNeedsDisplay();
}

void PreviewImageView::resizeImage(ui::Point point) {
    PreviewState& s = m_state;
    const std::int32_t drag = s.m_dragging;
    // Opposite corners lie on the same diagonal and share one arrow cursor.
    const bool firstDiagonal = drag == kDragTopLeft || drag == kDragBottomRight;
    m_port.setCursor(firstDiagonal ? s.m_arrowCursorA : s.m_arrowCursorB);

    // A copy, so that resizedOrigin measures the kept corner from the rectangle as it was before
    // this step.
    const ui::Rect image = s.m_imageRect_layoutPV;
    // The size follows the pointer's horizontal movement alone; resizedWidth does not read its y.
    double width = resizedWidth(s, drag, point, s.m_diff_x);
    double height = image.height;
    calcMagnification(s, width, height);
    if (const std::optional<ui::Point> origin = resizedOrigin(image, drag, width, height)) {
        getOffset(s, origin->x, origin->y, height);
    }
    getLayoutPVImageRect(s);
    setNeedsDisplay();
    // The lower-right corner keeps the offsets, and a centred image should stay centred, so these
    // cases go through changeSize, which leaves the layout setting as it is. The others need a
    // custom position.
    if (drag != kDragBottomRight && s.m_printLayout != kLayoutCentre) {
        changePosition();
    } else {
        changeSize();
    }
    changeMagnification();
}

void PreviewImageView::beginCropSelection(ui::Point point) {
    PreviewState& s = m_state;
    if (s.m_clopFlag == 1) {
        // The earlier selection goes first; its base rectangle stays for the host's range.
        s.m_clopFlag = 0;
        cData->setClopFlag(0);
        cData->setFirstSelect(0);
        s.m_selRangePrint = 0;
        cData->setSelRangePrint(0);
        s.m_clopRect = {};
        cData->setClopRect(plgRect(s.m_clopRect));
        cData->setSelectBox(plgRect({}));
        refreshAfterRangeChange(*this);
    }
    // The anchor is taken after the earlier selection's refresh, so it is held inside the image
    // rectangle as that refresh left it. Both corners start equal, which makes the selection empty
    // until the pointer moves.
    s.m_clopStartPoint = heldInsideImage(s, point);
    s.m_clopRect = cropSelection(s, s.m_clopStartPoint, s.m_clopStartPoint);
    s.m_dragging = kDragCrop;
}

void PreviewImageView::extendCropSelection(ui::Point point) {
    PreviewState& s = m_state;
    // Each step rebuilds the selection from the fixed anchor, so nothing accumulates. The settings
    // model is not written until the button is released.
    s.m_clopRect = cropSelection(s, s.m_clopStartPoint, heldInsideImage(s, point));
    setNeedsDisplay();
}

void PreviewImageView::endCropSelection() {
    PreviewState& s = m_state;
    // The drag is ended before the checks, so a selection that is turned down leaves none in
    // progress either.
    s.m_diff_x = s.m_diff_y = 0;
    s.m_dragging = kDragNone;
    const std::optional<ui::Rect> base = baseCropRect(s, s.m_clopRect);
    // One zero side is enough: a straight vertical drag has no width and selects nothing.
    if (s.m_clopRect.width == 0 || s.m_clopRect.height == 0 || !base) {
        setNeedsDisplay();  // a click without movement leaves no selection
        return;
    }
    s.m_clopFlag = 1;
    cData->setClopFlag(1);
    // The model receives the selection twice: here in image-preview points, and below as the
    // select box in base-image pixels.
    cData->setClopRect(plgRect(s.m_clopRect));
    s.m_baseClopRect = *base;
    cData->setSelectBox(plgRect(*base));
    s.m_selRangePrint = 1;
    cData->setSelRangePrint(1);
    refreshAfterRangeChange(*this);
}

// Writing the position and the magnification

void PreviewImageView::changeMagnification() {
    cData->setMagnification(m_state.m_magnification);
    post(dialogs::kSetMagnificationValueNotification);
}

// The results are tenths of a millimetre, despite the name. An offset of 300 at a resolution of
// 600 is half an inch, hence 127 tenths or 12.7 mm. A resolution of zero or less gives 0 in place
// of a division.
void PreviewImageView::getPositionMMValue(double* x, double* y) const {
    const auto tenths = [](double offset, double resolution) {
        return resolution > 0 ? settledTenths(offset / resolution * kTenthsPerInch) : 0.0;
    };
    *x = tenths(m_state.m_imgOffset_x, m_state.m_inputHRes);
    *y = tenths(m_state.m_imgOffset_y, m_state.m_inputVRes);
}

void PreviewImageView::changePosition() {
    double x = 0;
    double y = 0;
    getPositionMMValue(&x, &y);
    // Storing a position this way always makes the layout custom; changeSize is the counterpart
    // that keeps it.
    cData->setPrintLayout(kLayoutCustom);
    bool limited = false;
    y = limitedPosition(y, &limited);
    x = limitedPosition(x, &limited);
    // Cut to whole tenths but stored in hundredths of a millimetre: 127.6 tenths become 127 and
    // are stored as 1270.
    cData->setPrintLayoutTop(wholeTenthsInHundredths(y));
    cData->setPrintLayoutLeft(wholeTenthsInHundredths(x));
    post(dialogs::kSetPositionValueNotification);
    if (limited) {
        // Show the image where the limited position puts it.
        setValues();
        // The offsets in the state still describe the position beyond the limit, so the preview is
        // worked out again from the stored settings.
        updatePreview();
        terminateCoreCommonTable();
    }
}

void PreviewImageView::changeSize() {
    // The same condition layoutDragAt applies to the state, asked here of the settings model.
    // Borderless printing and other enlargements leave the stored position untouched.
    const bool magnifying =
        cData->expansionReduction() == 1 && cData->fitType() == kFitMagnification;
    if (cData->noFrame() != 0 || (cData->expansionReduction() != 0 && !magnifying)) {
        return;
    }
    double x = 0;
    double y = 0;
    getPositionMMValue(&x, &y);
    cData->setPrintLayoutTop(wholeTenthsInHundredths(y));
    cData->setPrintLayoutLeft(wholeTenthsInHundredths(x));
    post(dialogs::kSetPositionValueNotification);
}

}  // namespace preview
