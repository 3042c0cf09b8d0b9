// Image files into documents through the print host's image reader.
#include "document_file.h"

#include "image_file.h"

namespace layouthost {

namespace {

// Turns a decoded image into a new document. openImageFile checks the size, sends each pixel
// through pixelOf, which brings its samples to 8 bits with toEightBits, and hands the finished
// block to the application. Mode, depth and resolution are set afterwards from the image, so they
// describe the source and not the converted pixels.
constexpr double kDefaultResolution = 72.0;
constexpr int kGreyChannels = 1;
constexpr int kCmykChannels = 4;
constexpr unsigned kEightBitTop = 255;
constexpr unsigned kSixteenBitTop = 65535;

// Adding half the divisor rounds 16-bit samples to the nearest value: 32768 gives 8388607 / 65535
// = 128. The largest product still fits 32 unsigned bits.
std::uint8_t toEightBits(std::uint16_t sample, int bits) {
    return bits == 8 ? static_cast<std::uint8_t>(sample)
                     : static_cast<std::uint8_t>((sample * kEightBitTop + kSixteenBitTop / 2) /
                                                 kSixteenBitTop);
}

Rgba pixelOf(const host::Image& image, std::uint32_t x, std::uint32_t y) {
    auto sample = [&](int channel) { return toEightBits(image.sample(x, y, channel), image.bits); };
    if (image.channels == kGreyChannels) {
        const std::uint8_t grey = sample(0);
        return {grey, grey, grey, kOpaque};
    }
    if (image.channels == kCmykChannels) {
        // Black dims what each ink leaves: cyan 51 and black 55 give (255 - 51) * (255 - 55) / 255
        // = 160 for red.
        const unsigned white = kEightBitTop - sample(3);
        auto ink = [&](int channel) {
            return static_cast<std::uint8_t>((kEightBitTop - sample(channel)) * white /
                                             kEightBitTop);
        };
        return {ink(0), ink(1), ink(2), kOpaque};
    }
    return {sample(0), sample(1), sample(2), kOpaque};
}

}  // namespace

Document* openImageFile(Application& application, const std::filesystem::path& path,
                        std::string* error) {
    const std::optional<host::Image> image = host::readImage(path, error);
    if (!image) {
        return nullptr;
    }
    // Tested before the pixel block is reserved and the sizes are cast to int. This branch writes
    // through `error`, so it must not be null.
    if (!fitsLimits(image->width, image->height)) {
        *error = "image too large";
        return nullptr;
    }
    std::vector<Rgba> pixels;
    pixels.reserve(static_cast<std::size_t>(image->width) * image->height);
    for (std::uint32_t y = 0; y < image->height; ++y) {
        for (std::uint32_t x = 0; x < image->width; ++x) {
            pixels.push_back(pixelOf(*image, x, y));
        }
    }
    Document& document = application.open(path.filename().string(), static_cast<int>(image->width),
                                          static_cast<int>(image->height), std::move(pixels));
    document.mode = image->channels == kGreyChannels   ? kModeGrey
                    : image->channels == kCmykChannels ? kModeCmyk
                                                       : kModeRgb;
    document.depth = image->bits;
    document.resolution = image->resolutionX > 0 ? image->resolutionX : kDefaultResolution;
    return &document;
}

}  // namespace layouthost
