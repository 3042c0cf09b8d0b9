// Writing a document's composite as an image file: JPEG for the web export (libjpeg), PNG for
// the export recorder (libpng). Both write RGB without alpha.
#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

#include "document.h"

namespace layouthost {

/// The composite over `matte` as a baseline JPEG of `quality` (0 ... 100) carrying the
/// document's resolution; false when the file cannot be written.
bool writeJpeg(const Document& document, Rgba matte, int quality,
               const std::filesystem::path& path);

/// `width` x `height` pixels of 8-bit RGB samples (rows top first) as a baseline JPEG of `quality`
/// (0 ... 100) carrying the resolution `resolution` in pixels an inch; false when the file cannot
/// be written. Hosts whose pixels are their own write their web export's JPEG with it.
bool writeRgbJpeg(const std::vector<std::uint8_t>& rgb, int width, int height, double resolution,
                  int quality, const std::filesystem::path& path);

/// The composite over white as an 8-bit RGB PNG; false when the file cannot be written.
bool writePng(const Document& document, const std::filesystem::path& path);

}  // namespace layouthost
