// Whole 8-bit RGB images (3 bytes a pixel, rows top first, packed) mirrored, turned a quarter and
// sharpened row by row, as the previews show them.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <vector>

namespace imaging {

/// Each row reversed pixel by pixel.
std::vector<std::uint8_t> mirrorRgbRows(std::span<const std::uint8_t> rgb, std::uint32_t width,
                                        std::uint32_t height);

/// The image turned a quarter clockwise: height pixels wide and width rows high, its row i the
/// column i read from the bottom row up.
std::vector<std::uint8_t> turnRgbQuarterClockwise(std::span<const std::uint8_t> rgb,
                                                  std::uint32_t width, std::uint32_t height);

/// Sharpens one row between its neighbours (null at the image's top and bottom): 1 on success.
using RgbRowSharpener = std::function<int(void* destination, const void* previous,
                                          const void* current, const void* next)>;

/// Each row sharpened into `sharpened` (resized to the image); false when a row fails.
bool sharpenRgbRows(std::span<const std::uint8_t> rgb, std::uint32_t width, std::uint32_t height,
                    const RgbRowSharpener& sharpenRow, std::vector<std::uint8_t>& sharpened);

}  // namespace imaging
