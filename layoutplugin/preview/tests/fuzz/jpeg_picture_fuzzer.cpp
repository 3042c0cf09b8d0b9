// Preview pictures from the host's export folder: whatever the file holds, a picture read has
// sides within the reader's limit and exactly three bytes for each of its pixels, and a file that
// cannot be read as a JPEG gives no picture rather than a crash.
#include <cstddef>
#include <cstdint>
#include <fstream>

#include "preview/jpeg_picture.h"
#include "support/fuzz_check.h"
#include "support/temporary_folder.h"

namespace {

constexpr int kLargestSide = 8192;
constexpr std::size_t kBytesPerPixel = 3;

const testsupport::TemporaryFolder& folder() {
    static const testsupport::TemporaryFolder made;
    return made;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::filesystem::path file = folder().path() / "preview.jpg";
    {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    const std::optional<ui::RgbImage> picture = layout::readJpegPicture(file);
    if (!picture) {
        return 0;
    }
    testsupport::fuzzRequire(picture->width >= 1 && picture->width <= kLargestSide, "a width");
    testsupport::fuzzRequire(picture->height >= 1 && picture->height <= kLargestSide, "a height");
    testsupport::fuzzRequire(
        picture->pixels.size() == static_cast<std::size_t>(picture->width) *
                                      static_cast<std::size_t>(picture->height) * kBytesPerPixel,
        "three bytes for each pixel");
    return 0;
}
