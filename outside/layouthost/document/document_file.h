// Opening an image file (TIFF, PNG or JPEG, as the print host reads them) as a stand-in document.
#pragma once

#include <filesystem>
#include <string>

#include "application.h"

namespace layouthost {

/// Opens the image at `path` as a new current document titled with the file's name: grey, RGB
/// or CMYK mode, depth and resolution (72 when the file gives none) as the file has them; the
/// pixels are kept as 8-bit RGB (grey repeated, CMYK turned into RGB without a profile). Null
/// with the reason in `*error` when the file cannot be read.
Document* openImageFile(Application& application, const std::filesystem::path& path,
                        std::string* error);

}  // namespace layouthost
