// Canvas size and crop: the canvas moves to a new rectangle of the old document coordinates.
#include "document_codes.h"
#include "document_edits.h"

namespace layouthost {

int anchorOffset(int growth, Anchor anchor) {
    switch (anchor) {
        case Anchor::start:
            return 0;
        case Anchor::centre:
            // Rounded down, so that an odd growth puts its odd pixel at the end.
            return growth >= 0 ? growth / 2 : -((-growth + 1) / 2);
        case Anchor::end:
            return growth;
    }
    return 0;
}

namespace {

// The canvas becomes `frame` (in the old coordinates): the background is filled out to it with
// white, every layer loses what lies outside it, and all move so that the frame starts at 0, 0.
void reframe(Document& document, const PixelRect& frame) {
    for (Layer& layer : document.layers) {
        if (layer.background) {
            Layer grown = Layer::filled(layer.name, layer.id, frame, kWhite);
            grown.background = true;
            const PixelRect kept = layer.bounds.intersect(frame);
            for (int y = kept.top; y < kept.bottom; ++y) {
                for (int x = kept.left; x < kept.right; ++x) {
                    grown.at(x, y) = layer.at(x, y);
                }
            }
            layer = std::move(grown);
        } else {
            layer.trim(frame);
        }
        layer.bounds =
            layer.bounds.empty() ? PixelRect{} : layer.bounds.moved(-frame.left, -frame.top);
    }
    document.width = frame.width();
    document.height = frame.height();
    document.selection.clear();
}

}  // namespace

HostError resizeCanvas(Document& document, int width, int height, Anchor horizontal,
                       Anchor vertical) {
    if (width <= 0 || height <= 0) {
        return kHostErrorParameter;
    }
    if (!fitsLimits(width, height)) {
        return kHostErrorOutOfMemory;
    }
    const int left = -anchorOffset(width - document.width, horizontal);
    const int top = -anchorOffset(height - document.height, vertical);
    reframe(document, {left, top, left + width, top + height});
    return kHostOk;
}

HostError cropToSelection(Document& document) {
    const PixelRect bounds = selectionBounds(document);
    if (bounds.empty()) {
        return kHostErrorUnavailable;
    }
    reframe(document, bounds);
    return kHostOk;
}

}  // namespace layouthost
