// The largest canvas the build makes: the front face with its sides, bleed and registration-mark
// margins on both ends of each axis.
#pragma once

#include "builder/canvas_layout.h"
#include "builder/registration_marks.h"

namespace layout {

/// Pixels per axis, at most.
inline constexpr double kMaximumOutputPixels = 60000.0;
/// The registration marks' margin on each side: the marks and their gap to the canvas.
inline constexpr double kRegistrationMarkMarginMillimetres =
    kRegistrationMarkLengthMM + kRegistrationMarkGapMM;

/// The canvas's width and height in whole pixels.
struct OutputSize {
    double width;
    double height;
};

/// The canvas size that `info` gives: each length converted to whole pixels at its resolution on
/// its own, then the front face plus twice (bleed + thickness + marks' margin).
OutputSize outputSize(const CRE_CanvasLayoutStr& info);

/// Whether neither axis of the canvas goes past kMaximumOutputPixels.
bool outputSizeFits(const CRE_CanvasLayoutStr& info);

}  // namespace layout
