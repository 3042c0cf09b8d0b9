// GIMP's layers counted from the bottom, and the bounds of what shows of a layer.
#include "gimp_layers.h"

#include <algorithm>

namespace gimplayout {

namespace {

constexpr std::size_t kAlpha = 3;

}  // namespace

// GIMP lists layers from the top, so the list is reversed and index 0 is the bottom layer. Callers
// rely on this order: move turns it back into GIMP's positions and mergeLayerDown takes the entry
// before as the layer below. Layers inside groups are not listed.
std::vector<gint32> layersFromBottom(gint32 image) {
    gint count = 0;
    gint32* layers = gimp_image_get_layers(image, &count);
    std::vector<gint32> fromBottom(layers, layers + count);
    g_free(layers);
    std::reverse(fromBottom.begin(), fromBottom.end());
    return fromBottom;
}

// Finds a layer by the form of the reference; a form not handled, or no match, gives nullopt.
std::optional<gint32> layerNamed(gint32 image, const layouthost::ReferenceElement& element) {
    using Form = layouthost::ReferenceElement::Form;
    const std::vector<gint32> layers = layersFromBottom(image);
    switch (element.form) {
        case Form::Enumerated: {
            if (element.enumerated.value != layouthost::fourCC("Trgt")) {
                return std::nullopt;
            }
            const gint32 active = gimp_image_get_active_layer(image);
            return active > 0 ? std::optional(active) : std::nullopt;
        }
        // Counted from 0 at the bottom; a number past the top finds nothing.
        case Form::Index:
            return element.number < layers.size() ? std::optional(layers[element.number])
                                                  : std::nullopt;
        case Form::Name:
        case Form::Identifier:
            // Searched from the top, so of several layers with one name the topmost is found. An
            // identifier is GIMP's own item id, and going through the list makes sure it belongs
            // to this image.
            for (auto layer = layers.rbegin(); layer != layers.rend(); ++layer) {
                gchar* name = gimp_item_get_name(*layer);
                const bool found = element.form == Form::Name
                                       ? element.name == name
                                       : *layer == static_cast<gint32>(element.number);
                // The name is a copy the caller owns, so it is freed on each pass, after the
                // comparison and before the return.
                g_free(name);
                if (found) {
                    return *layer;
                }
            }
            return std::nullopt;
        default:
            return std::nullopt;
    }
}

// A background is known by its place and its lack of alpha, not by its name: once the bottom layer
// gains an alpha channel it counts as an ordinary one.
bool isBackground(gint32 image, gint32 layer) {
    const std::vector<gint32> layers = layersFromBottom(image);
    return !layers.empty() && layers.front() == layer && !gimp_drawable_has_alpha(layer);
}

// Answers canvas coordinates, with right and bottom just past the last pixel. Without alpha
// everything shows, so no pixels are read.
PixelBounds contentBounds(gint32 layer) {
    gint x = 0;
    gint y = 0;
    gimp_drawable_offsets(layer, &x, &y);
    const int width = gimp_drawable_width(layer);
    const int height = gimp_drawable_height(layer);
    if (!gimp_drawable_has_alpha(layer)) {
        return {x, y, x + width, y + height};
    }
    GeglBuffer* buffer = gimp_drawable_get_buffer(layer);
    std::vector<guint8> pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) *
                               kRgbaChannels);
    const GeglRectangle whole{0, 0, width, height};
    gegl_buffer_get(buffer, &whole, 1.0, babl_format("R'G'B'A u8"), pixels.data(),
                    GEGL_AUTO_ROWSTRIDE, GEGL_ABYSS_NONE);
    g_object_unref(buffer);
    // Starts inside out, so that the first visible pixel sets all four edges. A single one at
    // column 4, row 2 gives 4, 2, 5, 3; in a layer at 10,20 the answer is 14, 22, 15, 23.
    PixelBounds found{width, height, 0, 0};
    for (int row = 0; row < height; ++row) {
        for (int column = 0; column < width; ++column) {
            const std::size_t pixel =
                static_cast<std::size_t>(row) * static_cast<std::size_t>(width) +
                static_cast<std::size_t>(column);
            // Even the faintest alpha counts as visible.
            if (pixels[pixel * kRgbaChannels + kAlpha] != 0) {
                found.left = std::min(found.left, column);
                found.right = std::max(found.right, column + 1);
                found.top = std::min(found.top, row);
                found.bottom = std::max(found.bottom, row + 1);
            }
        }
    }
    // Tested before the offsets are added, so a fully transparent layer answers default bounds and
    // not the shifted starting values.
    if (found.empty()) {
        return {};
    }
    return {found.left + x, found.top + y, found.right + x, found.bottom + y};
}

}  // namespace gimplayout
