// The rows of a GIMP drawable through GEGL, and GIMP's reduction of it.
#include "gegl_rows.h"

#include <algorithm>
#include <cstring>

#include "reduced_band.h"

namespace gimpshell {

namespace {

// GIMP's preference of previews of layers, which its reductions of drawables follow.
constexpr char kLayerPreviews[] = "layer-previews";
constexpr char kYes[] = "yes";

// One channel gives grey, any other count RGB, and any depth but 16 counts as 8. The primes in
// Babl's names mark samples encoded with the space's tone curve, as opposed to linear light.
const char* formatName(int channels, int bits) {
    if (channels == 1) {
        return bits == kSixteenBits ? "Y' u16" : "Y' u8";
    }
    return bits == kSixteenBits ? "R'G'B' u16" : "R'G'B' u8";
}

// GIMP reduces a drawable into 8-bit samples of its own colour space; of its own encoding too,
// unless the drawable is of linear light.
bool reducedInOwnEncoding(gint32 drawable, int channels) {
    const Babl* reduced = gimp_drawable_get_thumbnail_format(drawable);
    // The encoding's name leaves out the colour space but tells channels, depth and tone curve, so
    // a reduction with an alpha channel does not match either.
    return reduced != nullptr &&
           std::strcmp(babl_format_get_encoding(reduced), formatName(channels, kEightBits)) == 0;
}

bool layerPreviewsShown() {
    // The string is the caller's to free; a preference GIMP does not know comes back null and
    // counts as off.
    gchar* value = gimp_gimprc_query(kLayerPreviews);
    const bool shown = value != nullptr && std::strcmp(value, kYes) == 0;
    g_free(value);
    return shown;
}

}  // namespace

// Whether GIMP's reduction can be used is asked once here, so a preference changed later does not
// alter this object's answers.
GeglRows::GeglRows(gint32 drawable, GeglBuffer* buffer, int channels, int bits)
    : drawable_(drawable),
      buffer_(buffer),
      format_(
          babl_format_with_space(formatName(channels, bits), gimp_drawable_get_format(drawable))),
      channels_(channels),
      bits_(bits),
      reducible_(reducedInOwnEncoding(drawable, channels) && layerPreviewsShown()) {}

GeglRows::~GeglRows() {
    g_object_unref(buffer_);
}

bool GeglRows::read(std::uint32_t left, std::uint32_t top, std::uint32_t width, std::uint32_t rows,
                    std::uint16_t* out) const {
    const GeglRectangle band = {static_cast<gint>(left), static_cast<gint>(top),
                                static_cast<gint>(width), static_cast<gint>(rows)};
    const GeglRectangle* extent = gegl_buffer_get_extent(buffer_);
    // A band reaching even one row past the extent is refused with `out` untouched, instead of
    // being partly filled from outside the buffer.
    if (!gegl_rectangle_contains(extent, &band)) {
        return false;
    }
    if (bits_ == kSixteenBits) {
        gegl_buffer_get(buffer_, &band, 1.0, format_, out, GEGL_AUTO_ROWSTRIDE, GEGL_ABYSS_NONE);
        return true;
    }
    // The scratch memory is kept between calls, so reads on one object must not overlap. A band of
    // 600 × 10 RGB pixels takes 18000 bytes.
    bytes_.resize(std::size_t{width} * rows * static_cast<std::size_t>(channels_));
    gegl_buffer_get(buffer_, &band, 1.0, format_, bytes_.data(), GEGL_AUTO_ROWSTRIDE,
                    GEGL_ABYSS_NONE);
    // Values are widened, not scaled: 255 stays 255.
    std::copy(bytes_.begin(), bytes_.end(), out);
    return true;
}

bool GeglRows::readReduced(std::uint32_t width, std::uint32_t height, std::uint32_t top,
                           std::uint32_t rows, std::uint8_t* out) const {
    const GeglRectangle* extent = gegl_buffer_get_extent(buffer_);
    const std::optional<SourceRows> source =
        reducible_ ? reducedBandSource(static_cast<std::uint32_t>(extent->width),
                                       static_cast<std::uint32_t>(extent->height), width, height,
                                       top, rows)
                   : std::nullopt;
    if (!source) {
        return false;
    }
    gint bandWidth = static_cast<gint>(width);
    gint bandRows = static_cast<gint>(rows);
    gint bytesPerPixel = 0;
    // The sizes go in as the wish and come back as what GIMP made.
    guchar* band = gimp_drawable_get_sub_thumbnail_data(
        drawable_, 0, static_cast<gint>(source->top), extent->width,
        static_cast<gint>(source->rows), &bandWidth, &bandRows, &bytesPerPixel);
    // A band of another size or channel count would not fit the caller's rows, so it is refused
    // whole.
    const bool whole = band != nullptr && bandWidth == static_cast<gint>(width) &&
                       bandRows == static_cast<gint>(rows) && bytesPerPixel == channels_;
    if (whole) {
        std::copy_n(band, std::size_t{width} * rows * static_cast<std::size_t>(channels_), out);
    }
    g_free(band);
    return whole;
}

}  // namespace gimpshell
