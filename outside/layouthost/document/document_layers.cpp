// Layer edits: flatten, background to layer, move, copy to layer, flip, merge down, rename, make
// and reorder.
#include <algorithm>

#include "document_codes.h"
#include "document_edits.h"

namespace layouthost {

namespace {

// Edits the layer list of a document, mostly through its target layer. The list runs from bottom
// to top, and `target` is an index into it, so edits that remove or reorder layers must also set
// the index again. Background layers are refused where a move would displace them. New layers take
// their identifier from the document, and those made by copying also take a number for their name.
constexpr const char* kFirstLayerName = "Layer 0";
constexpr const char* kLayerNamePrefix = "Layer ";

}  // namespace

HostError flatten(Document& document) {
    Layer background =
        Layer::filled(kBackgroundName, document.newLayerId(), document.canvas(), kWhite);
    background.background = true;
    // The composite has to be taken while the old layers are still in the list; it replaces the
    // white fill made above.
    background.pixels = document.composite(kWhite);
    document.layers.clear();
    document.layers.push_back(std::move(background));
    document.target = 0;
    return kHostOk;
}

// Clears the flag on the first background layer found; its pixels, bounds and place in the list
// stay the same.
HostError backgroundToLayer(Document& document, const std::optional<std::string>& name) {
    const auto found = std::find_if(document.layers.begin(), document.layers.end(),
                                    [](const Layer& layer) { return layer.background; });
    if (found == document.layers.end()) {
        return kHostErrorNoSuchObject;
    }
    found->background = false;
    found->name = name.value_or(kFirstLayerName);
    return kHostOk;
}

// Shifts only the bounds, so no pixels are copied or cut off at the canvas edge. An empty layer
// counts as success with nothing to move.
HostError moveLayer(Document& document, int dx, int dy) {
    Layer& layer = document.targetLayer();
    if (layer.background) {
        return kHostErrorUnavailable;
    }
    if (!layer.bounds.empty()) {
        layer.bounds = layer.bounds.moved(dx, dy);
    }
    return kHostOk;
}

HostError copyToLayer(Document& document) {
    const Layer& source = document.targetLayer();
    Layer copy;
    copy.name = kLayerNamePrefix + std::to_string(document.newLayerNumber());
    copy.id = document.newLayerId();
    // With a selection the copy covers only the overlap of the layer and the selection's bounds;
    // without one it takes the whole layer, including parts outside the canvas.
    if (document.hasSelection()) {
        copy.bounds = source.bounds.intersect(selectionBounds(document));
        // The overlap may be empty, so both sides are held at zero or more before the cast to an
        // unsigned size.
        copy.pixels.assign(static_cast<std::size_t>(std::max(0, copy.bounds.width())) *
                               static_cast<std::size_t>(std::max(0, copy.bounds.height())),
                           kTransparent);
        for (int y = copy.bounds.top; y < copy.bounds.bottom; ++y) {
            for (int x = copy.bounds.left; x < copy.bounds.right; ++x) {
                Rgba pixel = source.at(x, y);
                // Scales alpha by the mask with rounding: a mask value of kOpaque keeps the alpha,
                // and 0 makes the pixel fully transparent.
                pixel.a = static_cast<std::uint8_t>(
                    (pixel.a * document.selected(x, y) + kOpaque / 2) / kOpaque);
                copy.at(x, y) = pixel;
            }
        }
    } else {
        copy.bounds = source.bounds;
        copy.pixels = source.pixels;
    }
    document.addAboveTarget(std::move(copy));
    return kHostOk;
}

// Mirrors within the layer's own content and not the canvas, so the content keeps its place. For
// columns 2 to 5, 2 swaps with 5 and 3 with 4; a middle column stays put.
HostError flipLayer(Document& document, bool horizontal) {
    Layer& layer = document.targetLayer();
    const PixelRect content = layer.contentBounds();
    for (int y = content.top; y < content.bottom; ++y) {
        for (int x = content.left; x < content.right; ++x) {
            const int mirrorX = horizontal ? content.right - 1 - (x - content.left) : x;
            const int mirrorY = horizontal ? y : content.bottom - 1 - (y - content.top);
            // Each pair is swapped once, from the pixel of the first half.
            if (horizontal ? x < mirrorX : y < mirrorY) {
                std::swap(layer.at(x, y), layer.at(mirrorX, mirrorY));
            }
        }
    }
    return kHostOk;
}

// Draws the target onto the layer below and removes it. A hidden target is removed without being
// drawn.
HostError mergeDown(Document& document) {
    if (document.target == 0) {
        return kHostErrorUnavailable;
    }
    const Layer& upper = document.targetLayer();
    Layer& lower = document.layers[document.target - 1];
    if (upper.visible) {
        // A background keeps to the canvas, so parts of the upper layer outside it are lost; any
        // other lower layer grows to hold both.
        const PixelRect reach =
            lower.background ? document.canvas() : lower.bounds.unite(upper.bounds);
        // Must come before the writes below, which reach positions the lower layer may not have
        // held.
        lower.cover(reach);
        const PixelRect drawn = upper.bounds.intersect(reach);
        for (int y = drawn.top; y < drawn.bottom; ++y) {
            for (int x = drawn.left; x < drawn.right; ++x) {
                lower.at(x, y) = over(upper.at(x, y), lower.at(x, y));
            }
        }
    }
    // Ends the life of what `upper` refers to. The index then steps down so that the merged layer
    // becomes the target.
    document.layers.erase(document.layers.begin() + static_cast<std::ptrdiff_t>(document.target));
    --document.target;
    return kHostOk;
}

HostError renameLayer(Document& document, const std::string& name) {
    document.targetLayer().name = name;
    return kHostOk;
}

HostError makeLayer(Document& document, const std::string& name) {
    Layer layer;
    layer.name = name;
    layer.id = document.newLayerId();
    document.addAboveTarget(std::move(layer));
    return kHostOk;
}

// `position` is the index the layer has once the move is done, and too large a value means the
// top. With layers A, B, C, moving index 0 to position 9 gives B, C, A.
HostError moveLayerTo(Document& document, std::size_t index, std::size_t position) {
    if (index >= document.layers.size()) {
        return kHostErrorNoSuchObject;
    }
    position = std::min(position, document.layers.size() - 1);
    // Keeps a background at the bottom: it cannot be moved itself, and nothing may be put beneath
    // it.
    if (document.layers[index].background ||
        (position == 0 && document.layers.front().background)) {
        return kHostErrorUnavailable;
    }
    // Read before the move, because the index may point at another layer afterwards; the loop
    // below finds the same layer again by its identifier.
    const int targetId = document.targetLayer().id;
    Layer moved = std::move(document.layers[index]);
    document.layers.erase(document.layers.begin() + static_cast<std::ptrdiff_t>(index));
    document.layers.insert(document.layers.begin() + static_cast<std::ptrdiff_t>(position),
                           std::move(moved));
    for (std::size_t i = 0; i < document.layers.size(); ++i) {
        if (document.layers[i].id == targetId) {
            document.target = i;
        }
    }
    return kHostOk;
}

}  // namespace layouthost
