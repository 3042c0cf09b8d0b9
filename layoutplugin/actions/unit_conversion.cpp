// Lengths in the host's units, converted through whole pixels at a resolution.
#include "actions/unit_conversion.h"

#include <cmath>
#include <limits>

#include "builder/layout_tools.h"

namespace layout {

namespace {

constexpr double kRulerPointsPerInch = 72.0;
constexpr double kHalf = 0.5;

bool isUnconvertible(uint32_t unit) {
    return unit == kUnitAngle || unit == kUnitPoints || unit == kUnitPercent;
}

double toPixels(uint32_t unit, double value, double resolution) {
    switch (unit) {
        case kUnitPixels:
            return value;
        case kUnitMillimetres:
            return value / kMillimetresPerInch * resolution;
        case kUnitRulerPoints:
            return resolution / kRulerPointsPerInch * value;
        case kUnitResolution:
            return value * resolution;
        default:
            return 0.0;
    }
}

// Rounds to whole pixels, halves away from zero. A count that no 64-bit integer holds (an
// infinite or undefined length from a zero resolution among them) is 0 pixels.
int64_t wholePixels(double pixels) {
    const double rounded = pixels < 0.0 ? pixels - kHalf : pixels + kHalf;
    constexpr auto kLimit = static_cast<double>(std::numeric_limits<int64_t>::max());
    if (!std::isfinite(rounded) || std::fabs(rounded) >= kLimit) {
        return 0;
    }
    return static_cast<int64_t>(rounded);
}

// Lengths other than pixels need a resolution; without one they are 0.0.
double fromPixels(uint32_t unit, double value, double resolution) {
    if (unit != kUnitPixels && resolution == 0.0) {
        return 0.0;
    }
    switch (unit) {
        case kUnitPixels:
            return value;
        case kUnitMillimetres:
            return value / resolution * kMillimetresPerInch;
        case kUnitRulerPoints:
            return value / (resolution / kRulerPointsPerInch);
        case kUnitResolution:
            return value / resolution;
        default:
            return 0.0;
    }
}

}  // namespace

double UnitConversion(uint32_t fromUnit, double value, double resolution, uint32_t toUnit) {
    if (isUnconvertible(fromUnit)) {
        return 0.0;
    }
    const auto pixels = static_cast<double>(wholePixels(toPixels(fromUnit, value, resolution)));
    return fromPixels(toUnit, pixels, resolution);
}

double UnitConversionUnrounded(uint32_t fromUnit, double value, double resolution,
                               uint32_t toUnit) {
    if (isUnconvertible(fromUnit)) {
        return 0.0;
    }
    return fromPixels(toUnit, toPixels(fromUnit, value, resolution), resolution);
}

}  // namespace layout
