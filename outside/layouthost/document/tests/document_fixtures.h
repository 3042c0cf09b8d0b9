// Small documents for the model's tests: pixels made from their coordinates, read back per pixel
// or as a composite, and ImageMagick as an independent oracle.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "document.h"
#include "image_export.h"
#include "image_file.h"

namespace layouthost::testing {

/// A distinct opaque colour for every pixel of a small image.
inline Rgba patternAt(int x, int y) {
    return {static_cast<std::uint8_t>(x * 16 + 3), static_cast<std::uint8_t>(y * 16 + 5),
            static_cast<std::uint8_t>((x * 7 + y * 11) % 256), kOpaque};
}

inline std::vector<Rgba> patternPixels(int width, int height) {
    std::vector<Rgba> pixels;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            pixels.push_back(patternAt(x, y));
        }
    }
    return pixels;
}

inline Document patternDocument(int width, int height) {
    return Document(1, "pattern", width, height, patternPixels(width, height));
}

/// The composite over white at (x, y).
inline Rgba shown(const Document& document, int x, int y) {
    return document.composite(
        kWhite)[static_cast<std::size_t>(y) * static_cast<std::size_t>(document.width) +
                static_cast<std::size_t>(x)];
}

/// Runs ImageMagick's convert on `input` with `operations`, writing `output`; true on success.
inline bool imageMagick(const std::filesystem::path& input, const std::string& operations,
                        const std::filesystem::path& output) {
    const std::string command = "convert-im6.q16 '" + input.string() + "' " + operations +
                                " -depth 8 'PNG24:" + output.string() + "'";
    return std::system(command.c_str()) == 0;
}

/// The RGB pixels of a PNG as opaque Rgba, rows top first; empty when it cannot be read.
inline std::vector<Rgba> readRgb(const std::filesystem::path& path, int* width, int* height) {
    std::string error;
    const auto image = host::readImage(path, &error);
    if (!image || image->channels != 3 || image->bits != 8) {
        return {};
    }
    *width = static_cast<int>(image->width);
    *height = static_cast<int>(image->height);
    std::vector<Rgba> pixels;
    for (std::uint32_t y = 0; y < image->height; ++y) {
        for (std::uint32_t x = 0; x < image->width; ++x) {
            pixels.push_back({static_cast<std::uint8_t>(image->sample(x, y, 0)),
                              static_cast<std::uint8_t>(image->sample(x, y, 1)),
                              static_cast<std::uint8_t>(image->sample(x, y, 2)), kOpaque});
        }
    }
    return pixels;
}

/// The largest difference of a colour sample between two equally sized pixel lists.
inline int largestDifference(const std::vector<Rgba>& a, const std::vector<Rgba>& b) {
    int largest = 0;
    for (std::size_t i = 0; i < a.size() && i < b.size(); ++i) {
        largest = std::max({largest, std::abs(a[i].r - b[i].r), std::abs(a[i].g - b[i].g),
                            std::abs(a[i].b - b[i].b)});
    }
    return largest;
}

}  // namespace layouthost::testing
