// The preview geometry's image preview, its recomputation of all rectangles, the crop rectangle
// in the view and the caption overlay's place.
#include "preview/preview_geometry.h"

#include <algorithm>

#include "preview/preview_geometry_internal.h"

namespace preview {

using namespace geometry_detail;

namespace {

constexpr double kImageInset = 7;       // points between the frame and the image preview's image
constexpr double kCaptionLineRoom = 3;  // points the caption view reaches beyond its text size

}  // namespace

namespace geometry_detail {

// With y upward the bottom margin moves the origin and the top margin only shortens the height.
// Margins of left 5, top 6, right 7 and bottom 8 turn 100 × 150 at (0, 0) into 88 × 136 at (5, 8).
ui::Rect innerRect(const ui::Rect& outer, const PointMargins& margins) {
    return PreviewMakeRect(outer.x + margins.left, outer.y + margins.bottom,
                           outer.width - (margins.left + margins.right),
                           outer.height - (margins.top + margins.bottom));
}

// Dividing by the scale, input pixels per point, gives points: 50 pixels at scale 4 are 12.5,
// while 2 pixels would be 0.5 and are raised to 1 so that the margin stays visible. Borderless
// printing returns before any margin is read.
PointMargins sheetMargins(const PreviewState& state, double scale, bool turnWithSheet) {
    if (borderless(state)) {
        return {};
    }
    const double left = raisedToOnePoint(state.m_LMargin / scale);
    const double top = raisedToOnePoint(state.m_TMargin / scale);
    const double right = raisedToOnePoint(state.m_RMargin / scale);
    const double bottom = raisedToOnePoint(state.m_BMargin / scale);
    // The turned sheet shows its top margin on the left and its left margin on top.
    if (turnWithSheet && turned(state)) {
        return {top, left, bottom, right};
    }
    return {left, top, right, bottom};
}

}  // namespace geometry_detail

// The longer side is fitted first and, if the other then overflows, the fit is redone from that
// one, so the aspect is kept. In a 214 × 114 frame the room is 200 × 100: an image of 300 × 200
// first becomes 200 × 133.3, too high, then 150 × 100, placed 32 points from the left and 7 from
// the bottom.
ui::Rect getImagePVRect(const PreviewState& state, std::uint32_t width, std::uint32_t height) {
    const ui::Rect& frame = state.m_frameRect;
    const double roomWidth = atLeastOne(frame.width - 2 * kImageInset);
    const double roomHeight = atLeastOne(frame.height - 2 * kImageInset);
    const double w = countOf(width);
    const double h = countOf(height);
    double shownWidth = 0;
    double shownHeight = 0;
    if (h < w) {
        shownWidth = roomWidth;
        shownHeight = h * shownWidth / w;
        if (shownHeight > roomHeight) {
            shownHeight = roomHeight;
            shownWidth = w * shownHeight / h;
        }
    } else {
        shownHeight = roomHeight;
        shownWidth = w * shownHeight / h;
        if (shownWidth > roomWidth) {
            shownWidth = roomWidth;
            shownHeight = h * shownWidth / w;
        }
    }
    return PreviewMakeRect(frame.x + (frame.width - shownWidth) / 2,
                           frame.y + (frame.height - shownHeight) / 2, shownWidth, shownHeight);
}

void getPreviewPaperRect(PreviewState& state, const GeometryInputs& inputs) {
    state.m_imageRect_imagePV =
        getImagePVRect(state, state.m_image_width_imagePV, state.m_image_height_imagePV);
    // Fitted from the uncropped size, so it keeps its place while the shown image changes with a
    // crop. getClopRect takes its scale from this rectangle and paintImagePreview its origin, so
    // it must be up to date before either runs.
    state.m_originImageRect_imagePV =
        getImagePVRect(state, state.m_base_image_width, state.m_base_image_height);
    getLayoutPVPaperRect(state, inputs);
    getRollPVPaperRect(state, inputs);
}

void getPreviewImageRect(PreviewState& state) {
    getLayoutPVImageRect(state);
    getRollPVImageRect(state);
}

ui::Rect getClopRect(PreviewState& state) {
    // Once a selection is cleared the model holds no crop, whatever the base rectangle kept.
    const bool selected = state.m_clopFlag == 1 || state.m_selRangePrint == 1;
    const ui::Rect& base = state.m_baseClopRect;
    // A zero base width is caught here because it divides below. On this return m_clopRect keeps
    // its last value; only the returned rectangle is zero.
    if (!selected || base.width == 0 || base.height == 0 || state.m_base_image_width == 0) {
        return {};
    }
    // Kept in the image's own orientation: the print cuts the same part of the unmirrored image.
    const double k = state.m_originImageRect_imagePV.width / state.m_base_image_width;
    state.m_clopRect = PreviewMakeRect(base.x * k, base.y * k, base.width * k, base.height * k);
    return state.m_clopRect;
}

bool croppingApplies(const PreviewState& state) {
    return state.m_previewSelect == kPreviewImage ? state.m_clopFlag == 1
                                                  : state.m_selRangePrint == 1;
}

// Borderless printing hides the caption even when it is switched on. The frame is still computed
// then, so only the hidden flag differs.
void setupCaptionRect(PreviewState& state, const GeometryInputs& inputs) {
    CaptionViewState& caption = state.capTextView;
    const bool hidden = state.m_showCaption != 1 || borderless(state);
    switch (state.m_previewSelect) {
        case kPreviewLayout: {
            caption.m_captionTextSize = state.m_captionTextSize_layoutPV;
            caption.hidden = hidden;
            const ui::Rect& area = state.m_captionRect_layoutPV;
            const double size = caption.m_captionTextSize;
            // Above the image the text hangs from the area's top, otherwise it sits on its bottom.
            // For an area from y = 10 to 30 and size 8 the frame starts at 22 or at 10 and is 11
            // high either way.
            const double y =
                inputs.infoPosition == kInfoAboveImage ? area.y + area.height - size : area.y;
            caption.frame = PreviewMakeRect(area.x, y, area.width, size + kCaptionLineRoom);
            caption.m_enableRect = caption.frame;
            return;
        }
        case kPreviewRoll: {
            caption.m_captionTextSize = state.m_captionTextSize_rollPV;
            caption.hidden = hidden;
            const ui::Rect& visible = state.m_visibleRect;
            // The frame starts at 0 and adds the scroll difference to the visible height, so it
            // covers the scrolled distance as well; the caption's own place is passed separately
            // in m_pageRect.
            caption.frame = PreviewMakeRect(visible.x, 0, visible.width,
                                            visible.height + state.m_scrollDiff_rollPV);
            caption.m_pageRect = state.m_captionRect_rollPV;
            // Across the roll the caption area itself is the limit; otherwise it is the printable
            // overlap that paintRoll also uses for the image.
            caption.m_enableRect =
                state.m_layout_printPosition == kPositionAcrossRoll
                    ? state.m_captionRect_rollPV
                    : previewIntersectRect(state.m_rollPageRect, state.m_pageRect_rollPV);
            return;
        }
        default:
            // The image preview shows no caption; its frame and text size stay as the last mode
            // left them until layout or roll sets them again.
            caption.hidden = true;
            return;
    }
}

}  // namespace preview
