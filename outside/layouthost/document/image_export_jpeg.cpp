// The web export's JPEG file through libjpeg.
#include <csetjmp>
#include <cstddef>
#include <cstdio>
// libjpeg needs size_t and FILE declared before its header.
#include <jpeglib.h>

#include <algorithm>
#include <memory>

#include "image_export.h"
#include "image_export_internal.h"

namespace layouthost {

namespace {

// Writes RGB samples as a JPEG file: writeJpeg flattens the document over the matte, writeRgbJpeg
// owns the file and the error handler, and compress makes the libjpeg calls in their required
// order. A libjpeg error jumps back into compress, which frees the compressor and returns false.
constexpr std::uint8_t kDensityDotsPerInch = 1;
constexpr double kLargestDensity = 65535.0;

// The manager must stay the first member, because jumpBack casts libjpeg's pointer to it back to
// the whole struct.
struct QuietError {
    jpeg_error_mgr manager;
    std::jmp_buf jump;
};

// Replaces libjpeg's default handler, which would end the process; libjpeg requires that this
// function doesn't return.
[[noreturn]] void jumpBack(j_common_ptr info) {
    std::longjmp(reinterpret_cast<QuietError*>(info->err)->jump, 1);
}

// Kept out of writeRgbJpeg so that the longjmp leaves no C++ object half-built on its frame.
bool compress(jpeg_compress_struct& info, QuietError& error, std::FILE* file,
              const std::vector<std::uint8_t>& rgb, int width, int height, double resolution,
              int quality) {
    // The jump target must be set before the first libjpeg call that can fail.
    if (setjmp(error.jump) != 0) {
        jpeg_destroy_compress(&info);
        return false;
    }
    jpeg_create_compress(&info);
    jpeg_stdio_dest(&info, file);
    info.image_width = static_cast<JDIMENSION>(width);
    info.image_height = static_cast<JDIMENSION>(height);
    info.input_components = kComponents;
    info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&info);
    // TRUE limits the quantisation tables to the 8-bit values that baseline JPEG allows.
    jpeg_set_quality(&info, quality, TRUE);
    info.density_unit = kDensityDotsPerInch;
    // Adding 0.5 before truncating rounds to the nearest whole density, so 72.4 gives 72 and 72.6
    // gives 73; the clamp keeps it within 16 bits.
    const auto density = static_cast<UINT16>(std::clamp(resolution + 0.5, 1.0, kLargestDensity));
    info.X_density = density;
    info.Y_density = density;
    jpeg_start_compress(&info, TRUE);
    const std::size_t stride = static_cast<std::size_t>(width) * kComponents;
    // jpeg_write_scanlines advances next_scanline, which ends the loop.
    while (info.next_scanline < info.image_height) {
        JSAMPROW row = const_cast<JSAMPROW>(rgb.data() + info.next_scanline * stride);
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    return true;
}

}  // namespace

bool writeRgbJpeg(const std::vector<std::uint8_t>& rgb, int width, int height, double resolution,
                  int quality, const std::filesystem::path& path) {
    std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "wb"));
    if (!file) {
        return false;
    }
    jpeg_compress_struct info{};
    QuietError error{};
    info.err = jpeg_std_error(&error.manager);
    // Must follow jpeg_std_error, which fills in the default handlers.
    error.manager.error_exit = jumpBack;
    const bool written = compress(info, error, file.get(), rgb, width, height, resolution, quality);
    // Closed by hand because buffered bytes may fail to reach the disk only now. The close stands
    // first so that it also runs after a failed compression.
    return std::fclose(file.release()) == 0 && written;
}

bool writeJpeg(const Document& document, Rgba matte, int quality,
               const std::filesystem::path& path) {
    return writeRgbJpeg(document.compositeRgb(matte), document.width, document.height,
                        document.resolution, quality, path);
}

}  // namespace layouthost
