// The canvas-size menu over the shipped list, as the layout dialog's tests choose from it: item 0
// is the image's own size, the shipped sizes follow in the list's order.
#pragma once

namespace layout::uitest {

inline constexpr int kCanvas8x10 = 1;
inline constexpr int kCanvas20x30 = 8;
/// The last shipped size, 30 x 40 in, whose size text is the longest.
inline constexpr int kCanvas30x40 = 10;

}  // namespace layout::uitest
