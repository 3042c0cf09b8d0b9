// The web export's JPEG of a GIMP image, through the stand-in host's JPEG writer.
#include "gimp_web_jpeg.h"

#include <cstdint>
#include <vector>

#include "gimp_session.h"
#include "image_export.h"

namespace gimplayout {

namespace {

// Flattens a duplicate of the image over the matte, reads its pixels as 8-bit RGB through GEGL and
// passes them to the host's JPEG writer. Once the duplicate exists it is deleted whether or not
// the writing succeeded.
constexpr int kRgbSamples = 3;

// The flattened layer's pixels as 8-bit RGB samples in the image's own encoding.
std::vector<std::uint8_t> rgbSamples(gint32 layer, int width, int height) {
    // Widened before multiplying: 30000 by 30000 pixels need 2,700,000,000 samples, more than a
    // 32-bit int can hold.
    std::vector<std::uint8_t> rgb(static_cast<std::size_t>(width) *
                                  static_cast<std::size_t>(height) * kRgbSamples);
    GeglBuffer* buffer = gimp_drawable_get_buffer(layer);
    const GeglRectangle whole{0, 0, width, height};
    // The format is asked for in the layer's own colour space, so the samples are repacked without
    // being converted to sRGB.
    gegl_buffer_get(buffer, &whole, 1.0,
                    babl_format_with_space("R'G'B' u8", gimp_drawable_get_format(layer)),
                    rgb.data(), GEGL_AUTO_ROWSTRIDE, GEGL_ABYSS_NONE);
    g_object_unref(buffer);
    return rgb;
}

}  // namespace

HostError writeWebJpeg(gint32 image, const GimpRGB& matte, int quality, const std::string& path) {
    const gint32 copy = gimp_image_duplicate(image);
    if (copy < 0) {
        return layouthost::kHostErrorOutOfMemory;
    }
    // Flattening fills transparent areas with the context's background colour, so the matte must
    // be set before it.
    gimp_context_set_background(&matte);
    const gint32 flat = gimp_image_flatten(copy);
    bool written = false;
    if (flat > 0) {
        const int width = gimp_drawable_width(flat);
        const int height = gimp_drawable_height(flat);
        written = layouthost::writeRgbJpeg(rgbSamples(flat, width, height), width, height,
                                           GimpSession::resolution(copy), quality, path);
    }
    gimp_image_delete(copy);
    return written ? layouthost::kHostOk : layouthost::kHostErrorWriteFailed;
}

}  // namespace gimplayout
