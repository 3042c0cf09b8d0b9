// Rectangle, none and inverse selections as a mask over the canvas.
#include "document_codes.h"
#include "document_edits.h"

namespace layouthost {

// Keeps the selection as one byte per canvas pixel, row by row, where an empty vector stands for
// no selection. A rectangle is clipped to the canvas first, and one that misses it altogether
// clears the selection. Inversion needs an existing mask, and selectionBounds reads the mask back
// as a rectangle.
void selectRectangle(Document& document, const PixelRect& rect) {
    const PixelRect inside = rect.intersect(document.canvas());
    if (inside.empty()) {
        document.selection.clear();
        return;
    }
    document.selection.assign(
        static_cast<std::size_t>(document.width) * static_cast<std::size_t>(document.height), 0);
    for (int y = inside.top; y < inside.bottom; ++y) {
        for (int x = inside.left; x < inside.right; ++x) {
            document
                .selection[static_cast<std::size_t>(y) * static_cast<std::size_t>(document.width) +
                           static_cast<std::size_t>(x)] = kOpaque;
        }
    }
}

void selectNone(Document& document) {
    document.selection.clear();
}

HostError invertSelection(Document& document) {
    if (!document.hasSelection()) {
        return kHostErrorUnavailable;
    }
    for (std::uint8_t& value : document.selection) {
        // Partly selected values are mirrored too, so inverting twice restores the mask.
        value = static_cast<std::uint8_t>(kOpaque - value);
    }
    return kHostOk;
}

PixelRect selectionBounds(const Document& document) {
    if (!document.hasSelection()) {
        return {};
    }
    // Starts inside out so that the first selected pixel sets all four edges: pixel (3, 5) alone
    // gives {3, 5, 4, 6}, with right and bottom exclusive.
    PixelRect bounds{document.width, document.height, 0, 0};
    for (int y = 0; y < document.height; ++y) {
        for (int x = 0; x < document.width; ++x) {
            if (document.selected(x, y) != 0) {
                bounds = {std::min(bounds.left, x), std::min(bounds.top, y),
                          std::max(bounds.right, x + 1), std::max(bounds.bottom, y + 1)};
            }
        }
    }
    // A mask of zeros leaves the inside-out start values, which are replaced by a plain empty
    // rectangle.
    return bounds.empty() ? PixelRect{} : bounds;
}

}  // namespace layouthost
