// The layers GIMP shows of an image.
#include "shown_layers.h"

#include <algorithm>

namespace gimpshell {

gint32 showingLayer(gint32 image) {
    gint count = 0;
    gint* layers = gimp_image_get_layers(image, &count);
    // The id is copied out before the list is freed; an empty list is never indexed.
    const gint32 layer = count == 1 ? layers[0] : -1;
    g_free(layers);
    // The test for -1 stands first, so that GIMP is not asked about a layer that does not exist.
    if (layer == -1 || !gimp_item_get_visible(layer) ||
        gimp_layer_get_mode(layer) != GIMP_LAYER_MODE_NORMAL ||
        gimp_layer_get_opacity(layer) != kFullOpacityPercent || gimp_drawable_has_alpha(layer) ||
        gimp_layer_get_mask(layer) != -1) {
        return -1;
    }
    gint x = 0, y = 0;
    gimp_drawable_offsets(layer, &x, &y);
    // Size alone is not enough: an 800 × 600 layer at x = 10 leaves ten columns of an 800 × 600
    // image bare.
    const bool covers = x == 0 && y == 0 && gimp_drawable_width(layer) == gimp_image_width(image) &&
                        gimp_drawable_height(layer) == gimp_image_height(image);
    return covers ? layer : -1;
}

bool showsNothing(gint32 image) {
    gint count = 0;
    gint* layers = gimp_image_get_layers(image, &count);
    // An image without layers gives false here, and so counts as showing nothing.
    const bool visible = std::any_of(layers, layers + count,
                                     [](gint32 layer) { return gimp_item_get_visible(layer); });
    g_free(layers);
    return !visible;
}

}  // namespace gimpshell
