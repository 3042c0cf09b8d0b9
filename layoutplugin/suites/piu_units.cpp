// Host unit floats and pixels at a resolution.
#include "suites/piu_units.h"

#include "suites/four_char_code.h"

namespace layout {

using namespace layout::literals;

namespace {

constexpr HostTypeID kUnitPixels = "#Pxl"_id;
constexpr HostTypeID kUnitPoints = "#Rlt"_id;
constexpr double kPointsPerInch = 72.0;

}  // namespace

double UnitsToPixels(double value, HostTypeID unit, double resolution) {
    return unit == kUnitPoints ? value * resolution / kPointsPerInch : value;
}

double PixelsToUnits(double value, HostTypeID unit, double resolution) {
    if (unit == kUnitPixels) {
        return value;
    }
    if (unit == kUnitPoints && resolution != 0.0) {
        return kPointsPerInch * value / resolution;
    }
    return 0.0;
}

}  // namespace layout
