// Copies of GIMP images, and their flattening.
#include "gimp_copies.h"

#include "gimp_edit.h"
#include "shown_layers.h"

namespace gimplayout {

namespace {

bool integerSamples(GimpPrecision precision) {
    switch (precision) {
        case GIMP_PRECISION_U8_LINEAR:
        case GIMP_PRECISION_U8_GAMMA:
        case GIMP_PRECISION_U16_LINEAR:
        case GIMP_PRECISION_U16_GAMMA:
            return true;
        default:
            return false;
    }
}

// `copy`, new and empty, takes the precision, colour profile and resolution of `image`, so that a
// layer of `image` comes into it with its pixels unconverted.
bool takeImageProperties(gint32 copy, gint32 image) {
    const GimpPrecision precision = gimp_image_get_precision(image);
    if (gimp_image_get_precision(copy) != precision &&
        !gimp_image_convert_precision(copy, precision)) {
        return false;
    }
    if (GimpColorProfile* profile = gimp_image_get_color_profile(image); profile != nullptr) {
        const bool set = gimp_image_set_color_profile(copy, profile);
        g_object_unref(profile);
        if (!set) {
            return false;
        }
    }
    gdouble x = 0.0;
    gdouble y = 0.0;
    gimp_image_get_resolution(image, &x, &y);
    return gimp_image_set_resolution(copy, x, y) &&
           gimp_image_set_unit(copy, gimp_image_get_unit(image));
}

// The copy of `layer` in `copy`, under its name, scaled to the copy's size with the nearest pixels.
bool placeScaledLayer(gint32 copy, gint32 layer) {
    const gint32 placed = gimp_layer_new_from_drawable(layer, copy);
    if (placed < 0) {
        return false;
    }
    if (!gimp_image_insert_layer(copy, placed, 0, 0)) {
        gimp_item_delete(placed);
        return false;
    }
    gchar* name = gimp_item_get_name(layer);
    const bool named = gimp_item_set_name(placed, name);
    g_free(name);
    gimp_context_set_interpolation(GIMP_INTERPOLATION_NONE);
    return named &&
           gimp_layer_scale(placed, gimp_image_width(copy), gimp_image_height(copy), FALSE);
}

}  // namespace

gint32 duplicateImage(gint32 image, const std::string& title) {
    const gint32 copy = gimp_image_duplicate(image);
    if (copy < 0) {
        return -1;
    }
    gimp_selection_none(copy);
    gimp_image_set_filename(copy, title.c_str());
    gimp_image_clean_all(copy);
    return copy;
}

HostError flattenOverWhite(GimpSession& session, gint32 image) {
    return recordedEdit(session, image, kFlattenState, [&] {
        GimpRGB white;
        gimp_rgba_set(&white, 1.0, 1.0, 1.0, 1.0);
        gimp_context_set_background(&white);
        return succeeded(gimp_image_flatten(image) > 0);
    });
}

bool flattensToItself(gint32 image) {
    return gimpshell::showingLayer(image) != -1 && integerSamples(gimp_image_get_precision(image));
}

gint32 nearestScaledCopy(gint32 image, const std::string& title, int width, int height) {
    const gint32 copy = gimp_image_new(width, height, gimp_image_base_type(image));
    if (copy < 0) {
        return -1;
    }
    // Made as the duplicate is, without steps to undo.
    gimp_image_undo_disable(copy);
    if (!takeImageProperties(copy, image) ||
        !placeScaledLayer(copy, gimpshell::showingLayer(image))) {
        gimp_image_delete(copy);
        return -1;
    }
    gimp_image_set_filename(copy, title.c_str());
    gimp_image_undo_enable(copy);
    gimp_image_clean_all(copy);
    return copy;
}

}  // namespace gimplayout
