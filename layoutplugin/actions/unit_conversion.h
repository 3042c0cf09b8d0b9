// Lengths in the host's units, converted through whole pixels at a resolution (or exactly, for a
// length kept as it was given).
#pragma once

#include <cstdint>

#include "suites/four_char_code.h"

namespace layout {

inline constexpr uint32_t kUnitPixels = PIUCharToID("#Pxl");
inline constexpr uint32_t kUnitMillimetres = PIUCharToID("#Mlm");
inline constexpr uint32_t kUnitRulerPoints = PIUCharToID("#Rlt");  // 1/72 inch
inline constexpr uint32_t kUnitResolution = PIUCharToID("#Rsl");   // inches at pixels per inch
inline constexpr uint32_t kUnitPoints = PIUCharToID("#Pnt");       // type sizes
inline constexpr uint32_t kUnitPercent = PIUCharToID("#Prc");
inline constexpr uint32_t kUnitAngle = PIUCharToID("#Ang");

// `value` in `fromUnit` converted to `toUnit` at `resolution` pixels per inch. Every conversion
// passes through whole pixels, halves away from zero; percent, points and angles give 0.0, and an
// unknown unit gives 0 pixels.
double UnitConversion(uint32_t fromUnit, double value, double resolution, uint32_t toUnit);

// As UnitConversion, but exact: no whole pixels between, for a length kept as it was given.
double UnitConversionUnrounded(uint32_t fromUnit, double value, double resolution, uint32_t toUnit);

}  // namespace layout
