// The shades that the preview's drawing paints around the page, as its Qt tests read them back.
#pragma once

namespace preview_qt_test {

/// The grey of the paper's shadow.
inline constexpr int kShadowGrey = 128;

}  // namespace preview_qt_test
