// A GIMP image as the shell prints it.
#include "gimp_image.h"

#include "gegl_rows.h"
#include "layered_rows.h"
#include "shell_messages.h"
#include "shown_layers.h"

namespace gimpshell {

namespace {

constexpr int kGreyChannels = 1;
constexpr int kRgbChannels = 3;

// The bits a sample is handed out with, and whether that converts the image's samples: 8- and
// 16-bit integer images keep theirs, any other precision is read as 16-bit samples.
int printedBits(GimpPrecision precision, bool* converted) {
    *converted = false;
    switch (precision) {
        case GIMP_PRECISION_U8_LINEAR:
        case GIMP_PRECISION_U8_GAMMA:
            return kEightBits;
        case GIMP_PRECISION_U16_LINEAR:
        case GIMP_PRECISION_U16_GAMMA:
            return kSixteenBits;
        default:
            *converted = true;
            return kSixteenBits;
    }
}

// The profile the image is in: the one it was given, else GIMP's own sRGB or grey working space
// with the sRGB tone curve, in which the samples are read (also those of an image of linear
// precision, whose own built-in profile would be the linear one).
std::vector<std::uint8_t> imageProfile(gint32 image, GimpImageBaseType type) {
    GimpColorProfile* profile = gimp_image_get_color_profile(image);
    if (profile == nullptr) {
        profile = type == GIMP_GRAY ? gimp_color_profile_new_d65_gray_srgb_trc()
                                    : gimp_color_profile_new_rgb_srgb();
    }
    if (profile == nullptr) {
        return {};
    }
    gsize length = 0;
    const guint8* bytes = gimp_color_profile_get_icc_profile(profile, &length);
    std::vector<std::uint8_t> copy(bytes, bytes + length);
    g_object_unref(profile);
    return copy;
}

}  // namespace

std::string documentName(gint32 image) {
    gchar* file = gimp_image_get_filename(image);
    // GLib's display name of the file, as GIMP shows it: a name that is not UTF-8 (a photo named
    // in Latin-1) in the file-name encoding the desktop sets, else with U+FFFD for its bytes.
    gchar* shown = file != nullptr ? g_filename_display_basename(file) : gimp_image_get_name(image);
    std::string name = shown != nullptr ? shown : "";
    g_free(file);
    g_free(shown);
    return name;
}

std::unique_ptr<PrintedImage> PrintedImage::read(gint32 image, std::string* message) {
    const GimpImageBaseType type = gimp_image_base_type(image);
    if (type == GIMP_INDEXED) {
        *message = kIndexedRefused;
        return nullptr;
    }
    std::unique_ptr<PrintedImage> printed(new PrintedImage);
    host::Image& d = printed->description_;
    d.width = static_cast<std::uint32_t>(gimp_image_width(image));
    d.height = static_cast<std::uint32_t>(gimp_image_height(image));
    d.channels = type == GIMP_GRAY ? kGreyChannels : kRgbChannels;
    d.bits = printedBits(gimp_image_get_precision(image), &printed->converted_);
    gimp_image_get_resolution(image, &d.resolutionX, &d.resolutionY);
    d.iccProfile = imageProfile(image, type);
    printed->name_ = documentName(image);

    const gint32 layer = showingLayer(image);
    if (layer == -1) {
        printed->rows_ = std::make_unique<LayeredRows>(image, d.channels, d.bits);
    } else {
        GeglBuffer* buffer = gimp_drawable_get_buffer(layer);
        if (buffer == nullptr) {
            *message = std::string(kImageUnreadable) + "its pixels cannot be had";
            return nullptr;
        }
        printed->rows_ = std::make_unique<GeglRows>(layer, buffer, d.channels, d.bits);
    }

    gboolean selected = FALSE;
    gint x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    if (gimp_selection_bounds(image, &selected, &x1, &y1, &x2, &y2) && selected) {
        // The host's selection counts its rows from the bottom of the image up.
        printed->selection_ = {double(x1), double(gimp_image_height(image) - y2), double(x2 - x1),
                               double(y2 - y1)};
    }
    return printed;
}

}  // namespace gimpshell
