// The sizes a user canvas may have, as the custom canvas-size dialog takes them typed and as the
// user's list must hold them when it is read back.
#pragma once

#include "settings/canvas_list_records.h"

namespace layout {

/// The limits of a user canvas size, millimetres.
inline constexpr double kLeastCanvasWidth = 100.0;
inline constexpr double kMostCanvasWidth = 1270.0;
inline constexpr double kLeastCanvasHeight = 100.0;
inline constexpr double kMostCanvasHeight = 2540.0;

/// Whether both sides of `size` lie within the limits (a side that is not a number never does).
bool withinCanvasLimits(const PaperSizeDataStr& size);

}  // namespace layout
