// Where a band of rows of a drawable reduced by GIMP lies in the drawable. GIMP hands out a part of
// a drawable reduced (gimp_drawable_get_sub_thumbnail_data): for the drawable's rectangle of
// `sourceWidth` × `sourceHeight` pixels from (`sourceLeft`, `sourceTop`) and a reduced size of
// `width` × `height`, it reads the drawable at the scale min(width / sourceWidth, height /
// sourceHeight), from the reduced pixel whose corner is the rectangle's corner at that scale
// rounded (floor(x + 0.5)). Asking for the drawable's whole width, band after band, at the scale
// of the whole width therefore gives the rows of one reduced copy of the drawable.
#pragma once

#include <cstdint>
#include <optional>

namespace gimpshell {

/// The rows of a drawable that GIMP is asked to reduce for one band.
struct SourceRows {
    std::uint32_t top = 0;
    std::uint32_t rows = 0;
};

/// The drawable's rows, at its whole width, for which GIMP hands out rows `top` to `top + rows`
/// of the drawable of `sourceWidth` × `sourceHeight` pixels reduced to `width` × `height` (the
/// scale width / sourceWidth in both directions, width < sourceWidth). None when that reduction
/// does not reach row `height` − 1 within the drawable (an image much taller than wide, whose
/// width rounds to fewer pixels than its height needs), or the band does not lie within it.
std::optional<SourceRows> reducedBandSource(std::uint32_t sourceWidth, std::uint32_t sourceHeight,
                                            std::uint32_t width, std::uint32_t height,
                                            std::uint32_t top, std::uint32_t rows);

}  // namespace gimpshell
