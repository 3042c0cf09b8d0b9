// The export recorder's PNG file through libpng.
#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <memory>

#include "image_export.h"
#include "image_export_internal.h"

namespace layouthost {

namespace {

// Flattens the document over white, sets one pointer to each row of samples and has libpng encode
// them. A libpng error jumps back into encode, which returns false, and writePng then frees the
// libpng structures and closes the file on success and failure alike.
constexpr int kBitDepth = 8;

// libpng requires that an error handler doesn't return; this one also prints no message.
[[noreturn]] void quietError(png_structp png, png_const_charp) {
    png_longjmp(png, 1);
}

// Kept out of writePng so that the longjmp leaves no C++ object half-built on its frame.
bool encode(png_structp png, png_infop info, std::FILE* file, std::vector<png_bytep>& rows,
            const Document& document) {
    if (setjmp(png_jmpbuf(png)) != 0) {
        return false;
    }
    png_init_io(png, file);
    png_set_IHDR(png, info, static_cast<png_uint_32>(document.width),
                 static_cast<png_uint_32>(document.height), kBitDepth, PNG_COLOR_TYPE_RGB,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    png_write_image(png, rows.data());
    png_write_end(png, nullptr);
    return true;
}

}  // namespace

bool writePng(const Document& document, const std::filesystem::path& path) {
    std::vector<std::uint8_t> rgb = document.compositeRgb(kWhite);
    std::vector<png_bytep> rows;
    const std::size_t stride = static_cast<std::size_t>(document.width) * kComponents;
    for (std::size_t y = 0; y < static_cast<std::size_t>(document.height); ++y) {
        // These pointers refer into rgb, which must not be resized before encoding ends.
        rows.push_back(rgb.data() + y * stride);
    }
    std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "wb"));
    if (!file) {
        return false;
    }
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, quietError, nullptr);
    png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
    // If either structure couldn't be created, encode is skipped; the destroy call below accepts
    // null pointers.
    const bool written = info != nullptr && encode(png, info, file.get(), rows, document);
    png_destroy_write_struct(&png, &info);
    // The result of closing counts too, since the last buffered bytes are written here.
    return std::fclose(file.release()) == 0 && written;
}

}  // namespace layouthost
