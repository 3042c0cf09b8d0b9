// Writing a document's composite as an image file: JPEG for the web export (libjpeg), PNG for
// the export recorder (libpng). Both write RGB without alpha.
#pragma once

#include <filesystem>

#include "document.h"

namespace layouthost {

/// The composite over `matte` as a baseline JPEG of `quality` (0 ... 100) carrying the
/// document's resolution; false when the file cannot be written.
bool writeJpeg(const Document& document, Rgba matte, int quality,
               const std::filesystem::path& path);

/// The composite over white as an 8-bit RGB PNG; false when the file cannot be written.
bool writePng(const Document& document, const std::filesystem::path& path);

}  // namespace layouthost
