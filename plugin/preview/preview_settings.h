// What the preview makes of single settings: the input resolution's pixels per inch, the
// positions written back in whole tenths of a millimetre, the layouts whose position the preview
// computes, and rectangles as the settings model keeps them.
#pragma once

#include <cstdint>

#include "setting_groups.h"
#include "ui/drawing.h"

namespace preview {

/// Pixels per inch of the input resolution's code: 600 for code 2, otherwise 300 (the model
/// offers only codes 1 and 2; any other keeps every scale finite).
double inputResolutionDpi(std::uint16_t code);

/// A position in tenths of a millimetre as the settings model keeps it: whole tenths, truncated
/// toward zero, in hundredths of a millimetre.
std::int32_t wholeTenthsInHundredths(double tenths);

/// True when the preview decides the position that "kGetLeftOrCenterPositionNotification" writes
/// back: the upper-left layout, or the centred one with margins whose size is not fitted.
bool previewDecidesPosition(std::int32_t printLayout, std::uint8_t noFrame,
                            std::uint8_t expansionReduction, std::int32_t fitType);

/// A rectangle as the settings model keeps it.
PlgRect plgRect(const ui::Rect& rect);

}  // namespace preview
