// The rows of a GIMP drawable through GEGL.
#include "gegl_rows.h"

#include <algorithm>

namespace gimpshell {

namespace {

const char* formatName(int channels, int bits) {
    if (channels == 1) {
        return bits == kSixteenBits ? "Y' u16" : "Y' u8";
    }
    return bits == kSixteenBits ? "R'G'B' u16" : "R'G'B' u8";
}

}  // namespace

GeglRows::GeglRows(GeglBuffer* buffer, int channels, int bits, const Babl* space)
    : buffer_(buffer),
      format_(babl_format_with_space(formatName(channels, bits), space)),
      channels_(channels),
      bits_(bits) {}

GeglRows::~GeglRows() {
    g_object_unref(buffer_);
}

bool GeglRows::read(std::uint32_t left, std::uint32_t top, std::uint32_t width, std::uint32_t rows,
                    std::uint16_t* out) const {
    const GeglRectangle band = {static_cast<gint>(left), static_cast<gint>(top),
                                static_cast<gint>(width), static_cast<gint>(rows)};
    const GeglRectangle* extent = gegl_buffer_get_extent(buffer_);
    if (!gegl_rectangle_contains(extent, &band)) {
        return false;
    }
    if (bits_ == kSixteenBits) {
        gegl_buffer_get(buffer_, &band, 1.0, format_, out, GEGL_AUTO_ROWSTRIDE, GEGL_ABYSS_NONE);
        return true;
    }
    bytes_.resize(std::size_t{width} * rows * static_cast<std::size_t>(channels_));
    gegl_buffer_get(buffer_, &band, 1.0, format_, bytes_.data(), GEGL_AUTO_ROWSTRIDE,
                    GEGL_ABYSS_NONE);
    std::copy(bytes_.begin(), bytes_.end(), out);
    return true;
}

}  // namespace gimpshell
