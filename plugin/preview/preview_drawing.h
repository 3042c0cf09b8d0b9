// How the preview paints itself and where the pointer changes its shape, as a drawing with no
// toolkit type, from the preview's state alone: the grey ground, the paper or the roll with the
// sheet cut from it, the image (dimmed where it runs outside the printable area), outlines,
// shadow, handles, the crop rectangle while one is drawn, the roll's labels and the caption.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "preview/caption_overlay.h"
#include "preview/preview_state.h"
#include "ui/drawing.h"

namespace preview {

/// What the drawing reads of the settings model besides the preview's state.
struct PreviewDrawingInputs {
    std::optional<std::string> paperSizeName;  ///< the roll preview's left label
    std::optional<std::string> rollWidthName;  ///< the roll preview's right label
    bool firstSelect = false;                  ///< the host handed over a selection
    CaptionSettings caption;                   ///< what the caption overlay reads
};

/// The preview's whole drawing with its cursor regions: paintPreview, then the caption, then
/// previewCursorRegions.
ui::Drawing previewDrawing(const PreviewState& state, const PreviewDrawingInputs& inputs);

/// The preview painted in the order of its layers, without the caption. Before an image exists
/// only the ground and the paper or roll are drawn.
void paintPreview(ui::Drawing& drawing, const PreviewState& state,
                  const std::optional<std::string>& paperSizeName,
                  const std::optional<std::string>& rollWidthName);

/// A rectangle stroked as an alternating black and white dashed line, visible on any image.
void drawCropRect(ui::Drawing& drawing, const ui::Rect& rect);

/// Where the pointer changes its shape, by preview mode: the open hand over a movable image and
/// the diagonal arrows over its handles (layout preview), the crosshair while a crop may be
/// drawn and the zoom-out cursor once there is one (image preview), none in the roll preview.
std::vector<ui::CursorRegion> previewCursorRegions(const PreviewState& state, bool firstSelect);

/// The closed (held) or open hand while the image can be moved in the layout preview; none
/// where it cannot be moved. A released hand is the open hand until the view's regions take over
/// again.
std::optional<ui::Cursor> handCursor(const PreviewState& state, bool held);

}  // namespace preview
