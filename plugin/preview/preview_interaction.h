// How the preview turns the mouse into edits, on the preview's points with y upward: which drag a
// press starts in the layout preview (a move inside the image, a resize on a corner handle), the
// size a corner drag gives while the opposite corner stays, the crop selection of the image
// preview held inside the image and carried into base-image pixels, and the positions the
// settings model keeps. The view (preview_interaction.cpp) applies them to its state and the
// settings model and tells the panels.
#pragma once

#include <cstdint>
#include <optional>

#include "preview/preview_state.h"
#include "ui/pictures.h"

namespace preview {

/// The drag in progress, as `PreviewState::m_dragging` keeps it.
enum DragKind : std::int32_t {
    kDragNone = 0,
    kDragCrop = 1,     ///< a crop selection in the image preview
    kDragMove = 2,     ///< the image moved in the layout preview
    kDragTopLeft = 3,  ///< resized from a corner handle, the opposite corner kept
    kDragTopRight = 4,
    kDragBottomLeft = 5,
    kDragBottomRight = 6,
};

/// True for the four corner drags.
bool isResize(std::int32_t drag);

/// The drag a press at `point` starts in the layout preview. None while editing is off
/// (borderless printing, or an enlargement other than by magnification). Inside the image a
/// move, also on the inner part of a handle; otherwise, only when enlarging by magnification, a
/// resize from the handle whose hit area holds the point (where areas of a tiny image overlap,
/// upper-right, then lower-left, then lower-right win over upper-left).
std::int32_t layoutDragAt(const PreviewState& state, ui::Point point);

/// The pointer's distance from the vertical edge of the grabbed corner when a resize starts, so
/// that the width follows the pointer's movement and not where in the handle it was caught.
double cornerGrab(const PreviewState& state, std::int32_t drag, ui::Point point);

/// The image's new width (layout points) for the corner drag `drag` with the pointer at `point`,
/// `grab` being what cornerGrab gave: the dragged corner's edge follows the pointer, the opposite
/// edge stays. May be zero or negative; the magnification's limits then hold the size.
double resizedWidth(const PreviewState& state, std::int32_t drag, ui::Point point, double grab);

/// The lower-left corner of an image of `width` × `height` points resized from the corner `drag`
/// of `image` with the opposite corner kept; none for the lower-right corner, which keeps the
/// upper-left corner and so the offsets from the sheet's upper-left corner.
std::optional<ui::Point> resizedOrigin(const ui::Rect& image, std::int32_t drag, double width,
                                       double height);

/// The point held inside the image as the image preview shows it.
ui::Point heldInsideImage(const PreviewState& state, ui::Point point);

/// The selection between the anchor and the pointer (both already held inside the image),
/// relative to the origin of the fitted base image `m_originImageRect_imagePV`.
ui::Rect cropSelection(const PreviewState& state, ui::Point anchor, ui::Point pointer);

/// The selection `selection` (image-preview points) in pixels of the base image, y from its
/// bottom edge, x measured from the right edge when the print is mirrored (the preview shows the
/// mirrored image); not rounded. None when the fitted base image has no width.
std::optional<ui::Rect> baseCropRect(const PreviewState& state, const ui::Rect& selection);

/// A position in tenths of a millimetre held within ±99990 (±9999 mm); `limited` is set when it
/// lay beyond.
double limitedPosition(double tenths, bool* limited);

}  // namespace preview
