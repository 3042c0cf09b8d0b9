// Whole 8-bit RGB images mirrored, turned and sharpened row by row.
#include "imaging/buffer/rgb_rows.h"

#include <cstring>

namespace imaging {

namespace {

// Copies packed 3-byte pixels between images by computed offsets, or hands row pointers to a
// caller's sharpener. The inputs are read without a size check, so rgb must hold at least width x
// height x 3 bytes.
constexpr std::size_t kRgbBytes = 3;

}  // namespace

std::vector<std::uint8_t> mirrorRgbRows(std::span<const std::uint8_t> rgb, std::uint32_t width,
                                        std::uint32_t height) {
    std::vector<std::uint8_t> mirrored(rgb.size());
    const std::size_t rowBytes = std::size_t{width} * kRgbBytes;
    for (std::uint32_t row = 0; row < height; ++row) {
        const std::uint8_t* source = rgb.data() + row * rowBytes;
        std::uint8_t* destination = mirrored.data() + row * rowBytes;
        for (std::uint32_t column = 0; column < width; ++column) {
            // Whole pixels move, so the channel order inside them stays. In a row of 4, column 0
            // takes pixel 3.
            std::memcpy(destination + column * kRgbBytes, source + (width - 1 - column) * kRgbBytes,
                        kRgbBytes);
        }
    }
    return mirrored;
}

std::vector<std::uint8_t> turnRgbQuarterClockwise(std::span<const std::uint8_t> rgb,
                                                  std::uint32_t width, std::uint32_t height) {
    std::vector<std::uint8_t> turned(rgb.size());
    for (std::uint32_t row = 0; row < width; ++row) {
        for (std::uint32_t column = 0; column < height; ++column) {
            // For an image 2 wide and 3 high, output row 0 reads source pixels 4, 2, 0: the left
            // column from the bottom up.
            const std::size_t from = (std::size_t{height - 1 - column} * width + row) * kRgbBytes;
            const std::size_t to = (std::size_t{row} * height + column) * kRgbBytes;
            std::memcpy(turned.data() + to, rgb.data() + from, kRgbBytes);
        }
    }
    return turned;
}

bool sharpenRgbRows(std::span<const std::uint8_t> rgb, std::uint32_t width, std::uint32_t height,
                    const RgbRowSharpener& sharpenRow, std::vector<std::uint8_t>& sharpened) {
    const std::size_t rowBytes = std::size_t{width} * kRgbBytes;
    sharpened.resize(rgb.size());
    for (std::uint32_t row = 0; row < height; ++row) {
        const std::uint8_t* current = rgb.data() + row * rowBytes;
        // A one-row image gets null on both sides, which the sharpener has to cope with.
        const std::uint8_t* previous = row > 0 ? current - rowBytes : nullptr;
        const std::uint8_t* next = row + 1 < height ? current + rowBytes : nullptr;
        // The first failing row ends the work, and sharpened then holds finished rows above it and
        // unfinished ones from there on.
        if (sharpenRow(sharpened.data() + row * rowBytes, previous, current, next) == 0) {
            return false;
        }
    }
    return true;
}

}  // namespace imaging
