// The rows of an image held in memory; a host reduces its image itself only where it says so.
#include "image_rows.h"

#include <algorithm>
#include <cstddef>

namespace host {

bool ImageRows::readReduced(std::uint32_t, std::uint32_t, std::uint32_t, std::uint32_t,
                            std::uint8_t*) const {
    return false;
}

bool HeldRows::read(std::uint32_t left, std::uint32_t top, std::uint32_t width, std::uint32_t rows,
                    std::uint16_t* out) const {
    const auto channels = static_cast<std::size_t>(channels_);
    const std::size_t rowSamples = std::size_t{width} * channels;
    for (std::uint32_t y = top; y < top + rows; ++y) {
        const std::uint16_t* first = samples_ + (std::size_t{y} * width_ + left) * channels;
        out = std::copy(first, first + rowSamples, out);
    }
    return true;
}

}  // namespace host
