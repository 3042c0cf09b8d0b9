// A JPEG file read through libjpeg into an RGB picture.
#include "preview/jpeg_picture.h"

#include <csetjmp>
#include <cstddef>
#include <cstdio>
// libjpeg needs size_t and FILE declared before its header.
#include <jpeglib.h>

#include <memory>

#include "cf/regular_file.h"

namespace layout {

namespace {

constexpr int kComponents = 3;
// Far beyond the preview's 400 pixels: a file claiming more is refused before any allocation.
constexpr JDIMENSION kLargestSide = 8192;

struct QuietError {
    jpeg_error_mgr manager;
    std::jmp_buf jump;
};

[[noreturn]] void jumpBack(j_common_ptr info) {
    std::longjmp(reinterpret_cast<QuietError*>(info->err)->jump, 1);
}

void ignoreMessage(j_common_ptr) {}

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

// Kept apart from readJpegPicture so that the longjmp leaves no C++ object half-built on its
// frame: the picture is made by the caller and only filled here.
bool decompress(jpeg_decompress_struct& info, QuietError& error, std::FILE* file,
                ui::RgbImage& picture) {
    if (setjmp(error.jump) != 0) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    jpeg_create_decompress(&info);
    jpeg_stdio_src(&info, file);
    jpeg_read_header(&info, TRUE);
    // libjpeg turns grey and YCbCr into RGB; CMYK and YCCK files it cannot, and those fail when
    // the decompression starts.
    info.out_color_space = JCS_RGB;
    // The sides are checked before the decompression starts, which reserves the whole picture's
    // coefficients for a progressive file.
    jpeg_calc_output_dimensions(&info);
    if (info.output_width > kLargestSide || info.output_height > kLargestSide) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    jpeg_start_decompress(&info);
    picture.width = static_cast<int>(info.output_width);
    picture.height = static_cast<int>(info.output_height);
    const std::size_t stride = static_cast<std::size_t>(picture.width) * kComponents;
    picture.pixels.resize(stride * static_cast<std::size_t>(picture.height));
    while (info.output_scanline < info.output_height) {
        JSAMPROW row = picture.pixels.data() + info.output_scanline * stride;
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return true;
}

}  // namespace

std::optional<ui::RgbImage> readJpegPicture(const std::filesystem::path& path) {
    // Only a regular file is read, and opening it never waits: the temporary folder is shared, and
    // a pipe put at the picture's name holds nobody.
    std::unique_ptr<std::FILE, FileCloser> file(cf::openRegularFileStream(path));
    if (!file) {
        return std::nullopt;
    }
    jpeg_decompress_struct info{};
    QuietError error{};
    info.err = jpeg_std_error(&error.manager);
    error.manager.error_exit = jumpBack;
    error.manager.output_message = ignoreMessage;
    ui::RgbImage picture;
    if (!decompress(info, error, file.get(), picture) || picture.empty()) {
        return std::nullopt;
    }
    return picture;
}

}  // namespace layout
