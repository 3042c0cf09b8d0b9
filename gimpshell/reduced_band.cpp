// Where a band of GIMP's reduced copy of a drawable lies in the drawable.
#include "reduced_band.h"

#include <algorithm>
#include <cmath>

namespace gimpshell {

namespace {

// A position on the reduced copy's grid as GIMP rounds it.
double gridRow(std::uint32_t sourceRow, double scale) {
    return std::floor(sourceRow * scale + 0.5);
}

}  // namespace

std::optional<SourceRows> reducedBandSource(std::uint32_t sourceWidth, std::uint32_t sourceHeight,
                                            std::uint32_t width, std::uint32_t height,
                                            std::uint32_t top, std::uint32_t rows) {
    if (width == 0 || width >= sourceWidth || sourceHeight == 0 || rows == 0 || top >= height ||
        rows > height - top) {
        return std::nullopt;
    }
    const double scale = static_cast<double>(width) / static_cast<double>(sourceWidth);
    // The drawable's rows step by less than one reduced row, so every reduced row down to the
    // last one the bottom row reaches starts at a row of its own.
    if (gridRow(sourceHeight - 1, scale) < height - 1) {
        return std::nullopt;
    }
    SourceRows band;
    band.top = static_cast<std::uint32_t>(std::max(0.0, std::ceil((top - 0.5) / scale)));
    while (band.top > 0 && gridRow(band.top - 1, scale) >= top) {
        --band.top;
    }
    while (gridRow(band.top, scale) < top) {
        ++band.top;
    }
    // As many rows as keep the band's own scale, rows over its height, from being the smaller.
    band.rows = std::min(static_cast<std::uint32_t>(rows / scale), sourceHeight - band.top);
    while (band.rows > 1 && static_cast<double>(rows) / band.rows < scale) {
        --band.rows;
    }
    band.rows = std::max(band.rows, 1u);
    return band;
}

}  // namespace gimpshell
