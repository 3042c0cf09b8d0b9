// Lengths of the host's unit floats and pixels at a resolution in pixels per inch, without
// rounding: points of 1/72 inch ('#Rlt') and pixels ('#Pxl').
#pragma once

#include "layouthost/host_suites.h"

namespace layout {

// value in unit as pixels: '#Rlt' value × resolution / 72; every other unit (pixels, angles,
// percent, none) the value unchanged.
double UnitsToPixels(double value, HostTypeID unit, double resolution);

// value pixels in unit: '#Pxl' unchanged; '#Rlt' 72 × value / resolution, 0 at a resolution of 0;
// every other unit 0.
double PixelsToUnits(double value, HostTypeID unit, double resolution);

}  // namespace layout
