// Reading a JPEG file into an 8-bit RGB picture.
#pragma once

#include <filesystem>
#include <optional>

#include "ui/pictures.h"

namespace layout {

/// The picture of a JPEG file (a grey file is turned into RGB), or none when the file cannot be
/// read as a JPEG, is coded in CMYK or claims sides beyond the reader's limit.
std::optional<ui::RgbImage> readJpegPicture(const std::filesystem::path& path);

}  // namespace layout
