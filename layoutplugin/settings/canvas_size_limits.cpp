#include "settings/canvas_size_limits.h"

namespace layout {

bool withinCanvasLimits(const PaperSizeDataStr& size) {
    // Written so that a side that is not a number fails both comparisons.
    return size.Horizontal >= kLeastCanvasWidth && size.Horizontal <= kMostCanvasWidth &&
           size.Vertical >= kLeastCanvasHeight && size.Vertical <= kMostCanvasHeight;
}

}  // namespace layout
