// Host unit floats and pixels at a resolution.
#include "suites/piu_units.h"

#include "actions/unit_conversion.h"

namespace layout {

namespace {

// Lengths pass through a factor of resolution over 72 for ruler points. Towards pixels an unknown
// unit keeps its value; on the way back it gives 0.
constexpr double kPointsPerInch = 72.0;

}  // namespace

double UnitsToPixels(double value, HostTypeID unit, double resolution) {
    return unit == kUnitRulerPoints ? value * resolution / kPointsPerInch : value;
}

double PixelsToUnits(double value, HostTypeID unit, double resolution) {
    if (unit == kUnitPixels) {
        return value;
    }
    // A zero resolution would divide to infinity.
    if (unit == kUnitRulerPoints && resolution != 0.0) {
        return kPointsPerInch * value / resolution;
    }
    return 0.0;
}

}  // namespace layout
