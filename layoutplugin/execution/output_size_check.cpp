// The canvas's size against the largest the build makes.
#include "execution/output_size_check.h"

#include "builder/canvas_geometry.h"

namespace layout {

bool outputSizeFits(const CRE_CanvasLayoutStr& info) {
    const CanvasGeometry canvas = canvasGeometry(info);
    return canvas.width() <= kMaximumOutputPixels && canvas.height() <= kMaximumOutputPixels;
}

}  // namespace layout
