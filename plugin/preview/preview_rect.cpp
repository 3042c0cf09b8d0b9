// Rectangle helpers of the preview.
#include "preview/preview_rect.h"

#include <algorithm>

namespace preview {

// Builds, shrinks, intersects and hit-tests rectangles stored as an origin and a size; nothing is
// clamped on the way, so insetting a width of 10 by 6 gives -2.
ui::Rect PreviewMakeRect(double x, double y, double width, double height) {
    return ui::Rect{x, y, width, height};
}

ui::Rect previewInsetRect(const ui::Rect& rect, double dx, double dy) {
    return PreviewMakeRect(rect.x + dx, rect.y + dy, rect.width - 2 * dx, rect.height - 2 * dy);
}

ui::Rect previewIntersectRect(const ui::Rect& a, const ui::Rect& b) {
    if (a.empty() || b.empty()) {
        return {};
    }
    const double left = std::max(a.x, b.x);
    const double bottom = std::max(a.y, b.y);
    const double right = std::min(a.x + a.width, b.x + b.width);
    const double top = std::min(a.y + a.height, b.y + b.height);
    // Edges that merely touch do not overlap: x ranges 0 to 10 and 10 to 20 give left 10 and right
    // 10, hence the zero rectangle.
    if (right <= left || top <= bottom) {
        return {};
    }
    return PreviewMakeRect(left, bottom, right - left, top - bottom);
}

bool previewPointInRect(const ui::Point& point, const ui::Rect& rect) {
    return !rect.empty() && point.x >= rect.x && point.x < rect.x + rect.width &&
           point.y >= rect.y && point.y < rect.y + rect.height;
}

}  // namespace preview
