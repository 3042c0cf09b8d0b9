// Pixel access, content bounds and block resizing of a layer.
#include "layer.h"

#include <algorithm>

namespace layouthost {

namespace {

// Keeps a layer's bounds and its pixel block in step: cover and trim work out new bounds, copyInto
// builds the matching block, and only then are both replaced. The block must hold exactly as many
// pixels as the bounds enclose, because each index is derived from the bounds alone.
std::size_t areaOf(const PixelRect& rect) {
    return rect.empty()
               ? 0
               : static_cast<std::size_t>(rect.width()) * static_cast<std::size_t>(rect.height());
}

// The pixels of `layer` copied into a block of `rect` (transparent where the layer has none).
std::vector<Rgba> copyInto(const Layer& layer, const PixelRect& rect) {
    std::vector<Rgba> block(areaOf(rect), kTransparent);
    // Walking only the overlap keeps the indexes of both blocks in range.
    const PixelRect both = layer.bounds.intersect(rect);
    for (int y = both.top; y < both.bottom; ++y) {
        for (int x = both.left; x < both.right; ++x) {
            block[static_cast<std::size_t>(y - rect.top) * static_cast<std::size_t>(rect.width()) +
                  static_cast<std::size_t>(x - rect.left)] = layer.at(x, y);
        }
    }
    return block;
}

}  // namespace

Layer Layer::filled(std::string name, int id, const PixelRect& rect, Rgba colour) {
    Layer layer;
    layer.name = std::move(name);
    layer.id = id;
    layer.bounds = rect.empty() ? PixelRect{} : rect;
    layer.pixels.assign(areaOf(layer.bounds), colour);
    return layer;
}

Rgba Layer::at(int x, int y) const {
    return bounds.contains(x, y) ? pixels[offset(x, y)] : kTransparent;
}

Rgba& Layer::at(int x, int y) {
    // No bounds check here, unlike the const overload. A non-const layer picks this one even for
    // reading, so the position must lie inside the block.
    return pixels[offset(x, y)];
}

PixelRect Layer::contentBounds() const {
    // Starts inside out, so the first visible pixel sets all four edges: one at (3, 4) gives 3, 4,
    // 5 less one on the right, that is left 3, top 4, right 4, bottom 5.
    PixelRect content{bounds.right, bounds.bottom, bounds.left, bounds.top};
    for (int y = bounds.top; y < bounds.bottom; ++y) {
        for (int x = bounds.left; x < bounds.right; ++x) {
            if (pixels[offset(x, y)].a != 0) {
                content = {std::min(content.left, x), std::min(content.top, y),
                           std::max(content.right, x + 1), std::max(content.bottom, y + 1)};
            }
        }
    }
    return content.empty() ? PixelRect{} : content;
}

void Layer::cover(const PixelRect& rect) {
    // The union also spans any gap: columns 0 to 10 joined with 20 to 30 become 0 to 30,
    // transparent in between.
    const PixelRect grown = bounds.unite(rect);
    if (grown == bounds) {
        return;
    }
    // copyInto still reads through the old bounds, so they are replaced only afterwards.
    pixels = copyInto(*this, grown);
    bounds = grown;
}

void Layer::trim(const PixelRect& rect) {
    // Without any overlap the layer ends up with empty bounds and no pixels.
    const PixelRect kept = bounds.intersect(rect);
    if (kept == bounds) {
        return;
    }
    pixels = copyInto(*this, kept);
    bounds = kept;
}

}  // namespace layouthost
