// The largest canvas the build makes.
#pragma once

#include "builder/canvas_layout.h"

namespace layout {

/// Pixels per axis, at most.
inline constexpr double kMaximumOutputPixels = 60000.0;

/// Whether neither axis of the canvas that `info` describes (canvasGeometry) goes past
/// kMaximumOutputPixels.
bool outputSizeFits(const CRE_CanvasLayoutStr& info);

}  // namespace layout
