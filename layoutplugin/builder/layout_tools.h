// Small numeric tools shared by the layout dialog, the canvas builder, the preview and the custom
// canvas-size dialog, and the one turn of the wait window's modal session.
#pragma once

#include <cstdint>

namespace layout {

class ModalSession;

inline constexpr double kMillimetresPerInch = 25.4;

/// Inches to millimetres.
double toolInToMM(double inches);
/// Millimetres to inches.
double toolMMtoIn(double millimetres);

/// SelectFitVH modes.
inline constexpr std::int32_t kFitCover = 1;       // the larger of the two ratios
inline constexpr std::int32_t kFitInside = 2;      // the smaller of the two ratios
inline constexpr std::int32_t kFitHorizontal = 3;  // the width ratio
inline constexpr std::int32_t kFitVertical = 4;    // the height ratio
/// SelectFitVH's `which`: the ratio that was taken.
inline constexpr std::int32_t kFitTookHeight = 1;
inline constexpr std::int32_t kFitTookWidth = 2;

/// The percentage that fits a box a by b into a box c by d: the width ratio rH = c / a × 100 or
/// the height ratio rV = d / b × 100, chosen by `mode` (cover takes the larger, fit the smaller, a
/// tie goes to the height). `which` (may be null) tells which ratio was taken. Any other mode, and
/// a zero a or b (no box to fit), answer 100 with kFitTookHeight.
double SelectFitVH(double a, double b, double c, double d, std::int32_t mode, std::int32_t* which);

/// The blur radius in pixels of the blurred edge types at `resolution` pixels per inch: 5 pixels
/// per 72 ppi, at most 250, and 0 when it would be below 0.1.
double MathGaussianBlur(double resolution);

/// Gives the session one turn; a null session does nothing.
void runModalSession(ModalSession* session);

}  // namespace layout
