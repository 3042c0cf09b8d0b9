// The caption overlay: the caption line over the preview, inside the overlay's frame. In the
// layout preview it stands at the top left of the frame, mirrored with the print; in the roll
// preview it is placed in the caption area, turned with a turned print and mirrored with the
// print, drawn at half strength across its band and at full strength inside the enable rectangle.
//
// The overlay's own coordinates have their origin at its frame's lower-left corner, y upward;
// the transformation, clip and drawing point below are in them. The caption is set as a text
// container sets it, in the transformed coordinates: the container stands 5 points before the
// drawing point and half the line's height below it, and sets its line 5 points in from its edge,
// so that the line begins at the drawing point across (captionLineOrigin).
#pragma once

#include <cstdint>
#include <string>

#include "preview/preview_state.h"
#include "ui/drawing.h"

namespace preview {

/// What the overlay reads of the settings model at each drawing.
struct CaptionSettings {
    std::int32_t previewSelect = 0;   ///< 0 layout, 1 image, 2 roll preview
    std::uint8_t mirror = 0;          ///< 1 mirrored
    std::int32_t printDirection = 0;  ///< 1 turned by 90 degrees on the roll
    std::int32_t infoPosition = 0;    ///< 1 the caption stands above the image, else below
};

/// The overlay's geometry for one drawing, in its own coordinates.
struct CaptionPlacement {
    ui::AffineTransform transform;  ///< concatenated before the caption is drawn
    ui::Rect clip;                  ///< roll preview: where the caption shows at full strength
    ui::Point point;                ///< the drawing point the caption's line is set from
};

/// The caption's placement in the layout preview for a frame of `frame` size; the clip is the
/// frame's bounds. `textHeight` is the caption line's height at the overlay's text size.
CaptionPlacement layoutCaptionPlacement(const CaptionSettings& settings, ui::Size frame,
                                        double textHeight);

/// The caption's placement in the roll preview: the transformation from the caption area
/// (`m_pageRect`), the clip from the enable rectangle, the point by the caption's position.
CaptionPlacement rollCaptionPlacement(const CaptionViewState& caption,
                                      const CaptionSettings& settings, double textHeight);

/// The lower-left corner of the caption's line box for the drawing point `point`: at the point
/// across, and half the line's height `textHeight` below it.
ui::Point captionLineOrigin(ui::Point point, double textHeight);

/// The height of the caption line `text` at the text size in the interface font: its ascent,
/// descent and leading; 0 when the font cannot be measured.
double captionTextHeight(const std::string& text, double textSize);

/// Appends the overlay's operations to `drawing`: nothing without a text, while it is hidden,
/// or in the image preview.
void appendCaption(ui::Drawing& drawing, const CaptionViewState& caption,
                   const CaptionSettings& settings);

}  // namespace preview
