// The paint bucket and the line shape.
#include <cmath>
#include <cstdlib>
#include <deque>

#include "document_codes.h"
#include "document_edits.h"

namespace layouthost {

namespace {

// Paints pixels by two routes. The bucket samples the target layer or the merged image, works out
// the reached pixels from that snapshot and the selection, then blends the colour into the target
// layer. The line tests pixel centres against a rectangle around the segment and puts the hits on
// a new layer above the target. Both use canvas coordinates.
constexpr double kPercent = 100.0;
constexpr const char* kShapeNamePrefix = "Shape ";

bool within(std::uint8_t a, std::uint8_t b, int tolerance) {
    return std::abs(a - b) <= tolerance;
}

// Whether `pixel` is close enough to the start pixel: alpha always, colour only where both show.
bool matches(Rgba pixel, Rgba start, int tolerance) {
    if (!within(pixel.a, start.a, tolerance)) {
        return false;
    }
    // The colour of a fully transparent pixel does not show, so it must not stop the match.
    if (pixel.a == 0 || start.a == 0) {
        return true;
    }
    return within(pixel.r, start.r, tolerance) && within(pixel.g, start.g, tolerance) &&
           within(pixel.b, start.b, tolerance);
}

// The canvas pixels the bucket paints: those inside the selection that match the start pixel,
// and with `contiguous` only those reached from it through matching neighbours.
std::vector<bool> reachedPixels(const Document& document, const std::vector<Rgba>& sampled,
                                const FillRequest& request) {
    const auto width = static_cast<std::size_t>(document.width);
    auto index = [&](int x, int y) {
        return static_cast<std::size_t>(y) * width + static_cast<std::size_t>(x);
    };
    const Rgba start = sampled[index(request.x, request.y)];
    auto paintable = [&](int x, int y) {
        return document.selected(x, y) != 0 &&
               matches(sampled[index(x, y)], start, request.tolerance);
    };
    std::vector<bool> reached(sampled.size(), false);
    if (!request.contiguous) {
        for (int y = 0; y < document.height; ++y) {
            for (int x = 0; x < document.width; ++x) {
                reached[index(x, y)] = paintable(x, y);
            }
        }
        return reached;
    }
    std::deque<std::pair<int, int>> open;
    // If the start pixel itself is not selected, nothing is queued and the result stays all false.
    if (paintable(request.x, request.y)) {
        reached[index(request.x, request.y)] = true;
        open.emplace_back(request.x, request.y);
    }
    constexpr int kSteps[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
    // Breadth-first search over the four direct neighbours; pixels touching only at a corner do
    // not connect.
    while (!open.empty()) {
        const auto [x, y] = open.front();
        open.pop_front();
        for (const auto& step : kSteps) {
            const int nx = x + step[0];
            const int ny = y + step[1];
            // The canvas test has to come first, as index() is meaningful only for positions
            // inside it.
            if (document.canvas().contains(nx, ny) && !reached[index(nx, ny)] &&
                paintable(nx, ny)) {
                // Marked when queued, not when taken out, so a pixel enters the queue at most
                // once.
                reached[index(nx, ny)] = true;
                open.emplace_back(nx, ny);
            }
        }
    }
    return reached;
}

// The pixels of a layer as a canvas-sized block.
std::vector<Rgba> onCanvas(const Document& document, const Layer& layer) {
    std::vector<Rgba> block;
    block.reserve(static_cast<std::size_t>(document.width) *
                  static_cast<std::size_t>(document.height));
    for (int y = 0; y < document.height; ++y) {
        for (int x = 0; x < document.width; ++x) {
            block.push_back(layer.at(x, y));
        }
    }
    return block;
}

}  // namespace

// Projects the point onto the line's direction and its normal. For (0, 0) to (10, 0) with width 2,
// the point (5.5, 0.5) has along = 5.5 and across = -0.5, so it is inside. The ends are cut
// square, and a zero-length line contains no point.
bool onLine(double x, double y, double x1, double y1, double x2, double y2, double width) {
    const double dx = x2 - x1;
    const double dy = y2 - y1;
    const double length = std::hypot(dx, dy);
    if (length == 0.0) {
        return false;
    }
    const double along = ((x - x1) * dx + (y - y1) * dy) / length;
    const double across = ((x - x1) * dy - (y - y1) * dx) / length;
    return along >= 0.0 && along <= length && std::fabs(across) <= width / 2.0;
}

HostError fill(Document& document, const FillRequest& request, Rgba colour) {
    if (!document.canvas().contains(request.x, request.y)) {
        return kHostErrorParameter;
    }
    Layer& layer = document.targetLayer();
    // Taken before any painting, so freshly painted pixels cannot affect which others match.
    const std::vector<Rgba> sampled =
        request.sampleMerged ? document.composite(kTransparent) : onCanvas(document, layer);
    const std::vector<bool> reached = reachedPixels(document, sampled, request);
    // Extends the layer over the canvas, because reached pixels may lie outside its earlier
    // bounds.
    layer.cover(document.canvas());
    const double opacity = std::clamp(request.opacityPercent / kPercent, 0.0, 1.0);
    for (int y = 0; y < document.height; ++y) {
        for (int x = 0; x < document.width; ++x) {
            if (reached[static_cast<std::size_t>(y) * static_cast<std::size_t>(document.width) +
                        static_cast<std::size_t>(x)]) {
                // Opacity and mask multiply: 50 percent opacity on a fully selected pixel gives a
                // coverage of 0.5.
                const double coverage = opacity * document.selected(x, y) / kOpaque;
                layer.at(x, y) = overAt(colour, layer.at(x, y), coverage);
            }
        }
    }
    return kHostOk;
}

HostError drawLine(Document& document, double x1, double y1, double x2, double y2, double width,
                   Rgba colour) {
    if (width <= 0.0) {
        return kHostErrorParameter;
    }
    const double reach = width / 2.0;
    // Rounded outwards so that no touched pixel is missed: x from 2 to 7 with width 3 spans 0.5 to
    // 8.5, giving columns 0 up to, but not including, 9.
    const PixelRect box{static_cast<int>(std::floor(std::min(x1, x2) - reach)),
                        static_cast<int>(std::floor(std::min(y1, y2) - reach)),
                        static_cast<int>(std::ceil(std::max(x1, x2) + reach)),
                        static_cast<int>(std::ceil(std::max(y1, y2) + reach))};
    const PixelRect drawn = box.intersect(document.canvas());
    Layer shape = Layer::filled(kShapeNamePrefix + std::to_string(document.newLayerNumber()),
                                document.newLayerId(), drawn, kTransparent);
    for (int y = drawn.top; y < drawn.bottom; ++y) {
        for (int x = drawn.left; x < drawn.right; ++x) {
            // Tests the pixel's centre, hence the half-pixel offset; a pixel is either fully
            // coloured or left transparent, without smoothing.
            if (onLine(x + 0.5, y + 0.5, x1, y1, x2, y2, width)) {
                shape.at(x, y) = colour;
            }
        }
    }
    document.addAboveTarget(std::move(shape));
    return kHostOk;
}

}  // namespace layouthost
