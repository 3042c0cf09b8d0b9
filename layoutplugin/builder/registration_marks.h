// The registration marks of a canvas print: short black lines outside the bleed, in line with the
// front face's edges and the fold lines, that the framer trims and folds along.
#pragma once

#include <array>

#include "actions/action_records.h"

namespace layout {

/// Mark length and gap between the bleed and a mark, in whole pixels.
struct RegistrationMarkSpacing {
    double markLength;
    double gap;
};

inline constexpr double kRegistrationMarkLengthMM = 10.0;
inline constexpr double kRegistrationMarkGapMM = 5.0;
inline constexpr int kRegistrationMarkCount = 16;
inline constexpr int32_t kRegistrationMarkWidth = 2;  // pixels

/// The mark length and the gap at `resolution` pixels per inch.
RegistrationMarkSpacing registrationMarkSpacing(double resolution);

/// The 16 black lines around the front face `front` (pixels), in drawing order: four to the left,
/// four to the right, four above, four below; each group at the two edges of the face and the two
/// fold lines `thickness` outside them, starting `gap` beyond the bleed. The points are in '#Rlt'
/// at `resolution`.
std::array<PELineToolStr, kRegistrationMarkCount> registrationMarkLines(
    const PEGetImgLangeStr& front, double thickness, double bleed,
    const RegistrationMarkSpacing& spacing, double resolution);

}  // namespace layout
