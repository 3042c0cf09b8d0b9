// A document's construction, selection lookup and composite.
#include "document.h"

namespace layouthost {

namespace {

// Builds a document around one background layer, looks up its selection and flattens its layers to
// pixels. Canvas data is stored row by row, so a pixel's index is y * width + x. compositeRgb() is
// composite() with the alpha dropped.
constexpr const char* kOpenState = "Open";
constexpr std::size_t kRgbBytes = 3;

}  // namespace

// The title is copied, not moved, because the history needs it too. The background takes layer
// identifier 1.
Document::Document(int id, std::string title, int width, int height, std::vector<Rgba> pixels)
    : id(id), title(title), width(width), height(height), history(kOpenState, title) {
    Layer background = Layer::filled(kBackgroundName, newLayerId(), canvas(), kWhite);
    background.background = true;
    background.pixels = std::move(pixels);
    layers.push_back(std::move(background));
}

// The point must lie on the canvas; no range is checked.
std::uint8_t Document::selected(int x, int y) const {
    if (selection.empty()) {
        return kOpaque;
    }
    return selection[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                     static_cast<std::size_t>(x)];
}

void Document::addAboveTarget(Layer layer) {
    // With layers A, B and target 0, the new layer lands at index 1, giving A, new, B, and the
    // target becomes 1.
    const std::size_t at = layers.empty() ? 0 : target + 1;
    layers.insert(layers.begin() + static_cast<std::ptrdiff_t>(at), std::move(layer));
    target = at;
}

std::vector<Rgba> Document::composite(Rgba matte) const {
    std::vector<Rgba> out(static_cast<std::size_t>(width) * static_cast<std::size_t>(height),
                          matte);
    for (const Layer& layer : layers) {
        if (!layer.visible) {
            continue;
        }
        // Clipping to the canvas keeps the index below inside the output for layers that reach
        // past its edge.
        const PixelRect shown = layer.bounds.intersect(canvas());
        for (int y = shown.top; y < shown.bottom; ++y) {
            for (int x = shown.left; x < shown.right; ++x) {
                Rgba& pixel = out[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                                  static_cast<std::size_t>(x)];
                pixel = over(layer.at(x, y), pixel);
            }
        }
    }
    return out;
}

std::vector<std::uint8_t> Document::compositeRgb(Rgba matte) const {
    std::vector<std::uint8_t> rgb;
    rgb.reserve(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * kRgbBytes);
    for (const Rgba& pixel : composite(matte)) {
        rgb.insert(rgb.end(), {pixel.r, pixel.g, pixel.b});
    }
    return rgb;
}

// Each side is bounded before multiplying, so the product is at most 2^56 and cannot overflow.
// Zero sizes pass.
bool fitsLimits(std::int64_t width, std::int64_t height) {
    return width >= 0 && height >= 0 && width <= kLargestPixelCount &&
           height <= kLargestPixelCount && width * height <= kLargestPixelCount;
}

}  // namespace layouthost
