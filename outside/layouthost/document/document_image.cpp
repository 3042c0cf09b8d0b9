// Image size and colour mode: edits of the whole image.
#include <cmath>

#include "document_codes.h"
#include "document_edits.h"
#include "resample.h"

namespace layouthost {

namespace {

// Works out the target of an image size change and applies it to every layer. imageSizeTarget
// turns the optional, possibly constrained sides into whole pixels, at least one for a side that
// was asked for; resizeImage then scales layer bounds and pixels to that size. Colour mode
// conversion only relabels the document.
int roundedAtLeastOne(double value) {
    return std::max(1, static_cast<int>(std::lround(value)));
}

// A layer edge at `edge` pixels of the old canvas, on the new one.
int scaledEdge(int edge, double factor) {
    return static_cast<int>(std::lround(edge * factor));
}

}  // namespace

ImageSize imageSizeTarget(const Document& document, std::optional<double> width,
                          std::optional<double> height, bool constrain) {
    return imageSizeTarget(document.width, document.height, width, height, constrain);
}

ImageSize imageSizeTarget(int currentWidth, int currentHeight, std::optional<double> width,
                          std::optional<double> height, bool constrain) {
    const double w = currentWidth;
    const double h = currentHeight;
    // For a 400 x 200 image asked to fit 200 x 50, the factors are 0.5 and 0.25, so the width is
    // dropped and the result is 100 x 50.
    if (constrain && width && height) {
        // Fit within both: the side with the smaller factor takes its size exactly.
        if (*width / w <= *height / h) {
            height.reset();
        } else {
            width.reset();
        }
    }
    if (constrain && width && !height) {
        return {roundedAtLeastOne(*width), roundedAtLeastOne(h * *width / w)};
    }
    if (constrain && height && !width) {
        return {roundedAtLeastOne(w * *height / h), roundedAtLeastOne(*height)};
    }
    return {width ? roundedAtLeastOne(*width) : currentWidth,
            height ? roundedAtLeastOne(*height) : currentHeight};
}

// Both size checks come before the first edit, so a refused size leaves the document as it was.
HostError resizeImage(Document& document, int width, int height, Interpolation interpolation) {
    if (width <= 0 || height <= 0) {
        return kHostErrorParameter;
    }
    if (!fitsLimits(width, height)) {
        return kHostErrorOutOfMemory;
    }
    const double factorX = static_cast<double>(width) / document.width;
    const double factorY = static_cast<double>(height) / document.height;
    for (Layer& layer : document.layers) {
        if (layer.bounds.empty()) {
            continue;
        }
        // Edges are scaled, not widths, so layers that shared an edge still share it after
        // rounding.
        const PixelRect scaled{
            scaledEdge(layer.bounds.left, factorX), scaledEdge(layer.bounds.top, factorY),
            scaledEdge(layer.bounds.right, factorX), scaledEdge(layer.bounds.bottom, factorY)};
        // A thin layer can vanish: edges 1 and 2 at factor 0.2 both round to 0. The layer stays in
        // the list, without pixels.
        if (scaled.empty()) {
            layer.bounds = {};
            layer.pixels.clear();
            continue;
        }
        layer.pixels = resample(layer.pixels, layer.bounds.width(), layer.bounds.height(),
                                scaled.width(), scaled.height(), interpolation);
        layer.bounds = scaled;
    }
    document.width = width;
    document.height = height;
    // The mask has one entry per pixel of the old canvas and would not fit the new one.
    document.selection.clear();
    return kHostOk;
}

// Pixels are held as Rgba in every mode, so only the label changes.
HostError convertToRgb(Document& document) {
    document.mode = kModeRgb;
    return kHostOk;
}

}  // namespace layouthost
