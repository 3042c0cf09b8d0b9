// GIMP's layers as the layout plug-in counts them: from the bottom up, 0 the lowest, and the
// pixels that show.
#pragma once

#include <libgimp/gimp.h>

#include <optional>
#include <vector>

#include "layouthost/descriptor.h"
#include "shown_layers.h"

namespace gimplayout {

/// The 8-bit RGBA pixels the events read and write: their samples, the largest sample (as a
/// double, for fractions of it) and an opaque alpha.
inline constexpr int kRgbaChannels = 4;
inline constexpr double kLargestSample = 255.0;
inline constexpr guchar kOpaque = 255;
/// A fully opaque layer's opacity, in GIMP's percent.
using gimpshell::kFullOpacityPercent;

/// The image's layers from the bottom up.
std::vector<gint32> layersFromBottom(gint32 image);
/// The layer a reference element names: by name (the uppermost of that name), by index from the
/// bottom, by identifier, or the target (the active layer).
std::optional<gint32> layerNamed(gint32 image, const layouthost::ReferenceElement& element);
/// Whether the layer is the image's background: the bottom layer without an alpha channel.
bool isBackground(gint32 image, gint32 layer);

/// Canvas pixels from `left`, `top` up to `right`, `bottom` (exclusive).
struct PixelBounds {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    bool empty() const { return right <= left || bottom <= top; }
};
/// The bounds, in canvas pixels, of the layer's pixels that are not fully transparent (not
/// clipped to the canvas); empty when there are none.
PixelBounds contentBounds(gint32 layer);

}  // namespace gimplayout
