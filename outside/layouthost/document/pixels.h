// Pixels and rectangles of the stand-in's documents: straight-alpha RGBA with 8 bits a sample,
// rectangles in document pixels with exclusive right and bottom edges.
#pragma once

#include <algorithm>
#include <cstdint>

namespace layouthost {

struct Rgba {
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;
    std::uint8_t a = 0;
    bool operator==(const Rgba&) const = default;
};

inline constexpr std::uint8_t kOpaque = 255;
inline constexpr Rgba kTransparent{};
inline constexpr Rgba kWhite{255, 255, 255, kOpaque};

struct PixelRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    int width() const { return right - left; }
    int height() const { return bottom - top; }
    bool empty() const { return right <= left || bottom <= top; }
    bool contains(int x, int y) const { return x >= left && x < right && y >= top && y < bottom; }
    PixelRect intersect(const PixelRect& other) const {
        PixelRect both{std::max(left, other.left), std::max(top, other.top),
                       std::min(right, other.right), std::min(bottom, other.bottom)};
        return both.empty() ? PixelRect{} : both;
    }
    /// The smallest rectangle holding both; an empty rectangle adds nothing.
    PixelRect unite(const PixelRect& other) const {
        if (empty()) {
            return other;
        }
        if (other.empty()) {
            return *this;
        }
        return {std::min(left, other.left), std::min(top, other.top), std::max(right, other.right),
                std::max(bottom, other.bottom)};
    }
    PixelRect moved(int dx, int dy) const { return {left + dx, top + dy, right + dx, bottom + dy}; }
    bool operator==(const PixelRect&) const = default;
};

/// `top` laid over `bottom` (source over), both with straight alpha.
Rgba over(Rgba top, Rgba bottom);

/// `top` laid over `bottom` at `coverage` (0 ... 1) of its alpha.
Rgba overAt(Rgba top, Rgba bottom, double coverage);

}  // namespace layouthost
