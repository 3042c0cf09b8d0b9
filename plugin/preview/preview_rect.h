// Rectangle helpers of the preview, in view points with y upward: building, growing, meeting
// and hit-testing rectangles the way the drawing, the geometry and the mouse editing share them.
#pragma once

#include "ui/pictures.h"

namespace preview {

/// The rectangle at (x, y) of the given width and height.
ui::Rect PreviewMakeRect(double x, double y, double width, double height);

/// The rectangle shrunk by dx on the left and right and dy at the bottom and top; negative values
/// grow it.
ui::Rect previewInsetRect(const ui::Rect& rect, double dx, double dy);

/// The common part of two rectangles; the zero rectangle when they do not overlap or either is
/// empty.
ui::Rect previewIntersectRect(const ui::Rect& a, const ui::Rect& b);

/// True when the point lies in the rectangle: the left and bottom edges belong to it, the right
/// and top edges do not (y upward); never for an empty rectangle.
bool previewPointInRect(const ui::Point& point, const ui::Rect& rect);

}  // namespace preview
