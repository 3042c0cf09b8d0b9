// What the stand-in's events do to a document. Each edit answers a host error (kHostOk when it
// took effect) and leaves the document unchanged when it fails.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "document.h"

namespace layouthost {

// ---- canvas (document_canvas.cpp) ----

/// Where the old canvas sits in a resized one, along one axis.
enum class Anchor { start, centre, end };

/// Where the old canvas starts in a new one `growth` pixels larger (negative: smaller).
int anchorOffset(int growth, Anchor anchor);

/// The canvas becomes width x height around the old one placed at the anchors; a centred odd
/// growth puts its odd pixel on the right or bottom. The background layer grows with white;
/// pixels outside the new canvas are deleted; the selection is removed.
HostError resizeCanvas(Document& document, int width, int height, Anchor horizontal,
                       Anchor vertical);
/// The canvas becomes the bounds of the selection (deleting what lies outside); the selection
/// is removed. Unavailable without a selection.
HostError cropToSelection(Document& document);

// ---- the whole image (document_image.cpp) ----

enum class Interpolation { nearest, bilinear, bicubic };

/// The pixel size an image-size event asks for, from the sizes it gives (none: keep) and its
/// constrain flag. With constrain on and one size, the other follows the proportions (rounded);
/// with both, the image fits within both. Without constrain, a missing size is kept.
struct ImageSize {
    int width = 0;
    int height = 0;
};
ImageSize imageSizeTarget(const Document& document, std::optional<double> width,
                          std::optional<double> height, bool constrain);
/// The same for an image of `currentWidth` x `currentHeight` pixels.
ImageSize imageSizeTarget(int currentWidth, int currentHeight, std::optional<double> width,
                          std::optional<double> height, bool constrain);
/// Resamples every layer so that the canvas becomes width x height; each layer's block and
/// place scale with it. The selection is removed.
HostError resizeImage(Document& document, int width, int height, Interpolation interpolation);
/// The document's colour mode becomes RGB (the pixels are RGB already).
HostError convertToRgb(Document& document);

// ---- layers (document_layers.cpp) ----

/// All visible layers laid over white become one background layer.
HostError flatten(Document& document);
/// The background layer becomes an ordinary layer, named `name` or "Layer 0".
HostError backgroundToLayer(Document& document, const std::optional<std::string>& name);
/// Moves the current layer by whole pixels (the background cannot move).
HostError moveLayer(Document& document, int dx, int dy);
/// A new layer above the current one holds the current layer's pixels inside the selection (all
/// of them without one) and becomes current.
HostError copyToLayer(Document& document);
/// Mirrors the current layer's pixels within the bounds of its non-transparent pixels,
/// left to right (`horizontal`) or top to bottom.
HostError flipLayer(Document& document, bool horizontal);
/// Lays the current layer over the one below, which keeps its name and becomes current.
HostError mergeDown(Document& document);
HostError renameLayer(Document& document, const std::string& name);
/// A new empty layer above the current one, made current.
HostError makeLayer(Document& document, const std::string& name);
/// Moves the layer at `index` to `position` (both counted from the bottom, 0 the lowest); a
/// position past the top means the top. Nothing goes below a background layer.
HostError moveLayerTo(Document& document, std::size_t index, std::size_t position);

// ---- selection (document_selection.cpp) ----

/// Selects the rectangle's pixels on the canvas; a rectangle off the canvas selects nothing.
void selectRectangle(Document& document, const PixelRect& rect);
void selectNone(Document& document);
/// Unavailable without a selection.
HostError invertSelection(Document& document);
/// The bounds of the selected pixels; empty without a selection.
PixelRect selectionBounds(const Document& document);

// ---- painting (document_paint.cpp) ----

struct FillRequest {
    int x = 0;  ///< start point in canvas pixels
    int y = 0;
    int tolerance = 0;          ///< largest difference of a sample to the start pixel's
    bool sampleMerged = false;  ///< compare the composite instead of the current layer
    double opacityPercent = 100;
    bool contiguous = true;  ///< only pixels reached from the start point
};
/// The paint bucket on the current layer with `colour`, inside the selection.
HostError fill(Document& document, const FillRequest& request, Rgba colour);
/// Whether the centre (x, y) of a pixel lies on the line of `width` from (x1, y1) to (x2, y2):
/// within half the width across it and between its ends along it (square ends).
bool onLine(double x, double y, double x1, double y1, double x2, double y2, double width);
/// A new layer "Shape <n>" above the current one holding a straight line of `width` pixels
/// between two points in pixels, in `colour`; it becomes current.
HostError drawLine(Document& document, double x1, double y1, double x2, double y2, double width,
                   Rgba colour);

// ---- filters (gaussian_blur.cpp) ----

/// Blurs the current layer inside the selection with a Gaussian of standard deviation `radius`
/// pixels; the layer's edge pixels repeat beyond its block.
HostError gaussianBlur(Document& document, double radius);

}  // namespace layouthost
