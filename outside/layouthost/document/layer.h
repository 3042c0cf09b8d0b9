// One layer of a stand-in document: its name and identifier, whether it is the background, and
// its pixels as a block placed anywhere in document coordinates (also past the canvas).
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "pixels.h"

namespace layouthost {

struct Layer {
    std::string name;
    int id = 0;
    bool background = false;
    bool visible = true;
    PixelRect bounds;          ///< where `pixels` lie in the document
    std::vector<Rgba> pixels;  ///< bounds.width() x bounds.height(), rows top first

    /// A layer of `rect` filled with `colour`.
    static Layer filled(std::string name, int id, const PixelRect& rect, Rgba colour);

    /// The pixel at document coordinates; transparent outside the block.
    Rgba at(int x, int y) const;
    /// The pixel at document coordinates inside the block.
    Rgba& at(int x, int y);
    /// The bounds of the pixels that are not fully transparent; empty when there are none.
    PixelRect contentBounds() const;
    /// Enlarges the block to hold `rect` as well; new pixels are transparent.
    void cover(const PixelRect& rect);
    /// Keeps only the pixels inside `rect`.
    void trim(const PixelRect& rect);

  private:
    std::size_t offset(int x, int y) const {
        return static_cast<std::size_t>(y - bounds.top) * static_cast<std::size_t>(bounds.width()) +
               static_cast<std::size_t>(x - bounds.left);
    }
};

}  // namespace layouthost
