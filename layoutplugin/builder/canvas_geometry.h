// The canvas that a canvas layout record describes, in whole pixels at its resolution: the front
// face, the sides (stretcher thickness and bleed) and the registration marks' margin around them.
// The builder makes this canvas, the layout dialog states its size and checks it against the
// largest the build makes, and the preview draws it: one computation for all of them.
#pragma once

#include "builder/canvas_layout.h"
#include "builder/registration_marks.h"

namespace layout {

struct CanvasGeometry {
    double frontWidth;
    double frontHeight;
    double thickness;
    double bleed;
    /// The marks' length and their gap to the bleed; both 0 without registration marks.
    RegistrationMarkSpacing marks;

    /// The depth of each side: the thickness and the bleed.
    double sideDepth() const { return thickness + bleed; }
    /// What the marks add on each side.
    double markMargin() const { return marks.markLength + marks.gap; }
    /// The front face with its sides, before the marks' margin.
    double wrappedWidth() const { return frontWidth + 2 * sideDepth(); }
    double wrappedHeight() const { return frontHeight + 2 * sideDepth(); }
    /// The whole canvas.
    double width() const { return wrappedWidth() + 2 * markMargin(); }
    double height() const { return wrappedHeight() + 2 * markMargin(); }
};

/// The canvas of `layout`: each length converted to whole pixels at its resolution on its own.
CanvasGeometry canvasGeometry(const CRE_CanvasLayoutStr& layout);

}  // namespace layout
