/*
 * Computes where the registration marks of a canvas stand, first their length and gap in pixels,
 * then the end points of each line. Positions are worked out in pixels, the unit of the front
 * face, and converted only when a line is made. The spacing given to the second function has to be
 * made at the same resolution.
 */
#include "builder/registration_marks.h"

#include "actions/unit_conversion.h"

namespace layout {
namespace {

constexpr int kMarksPerSide = 4;

}  // namespace

RegistrationMarkSpacing registrationMarkSpacing(double resolution) {
    return RegistrationMarkSpacing{
        UnitConversion(kUnitMillimetres, kRegistrationMarkLengthMM, resolution, kUnitPixels),
        UnitConversion(kUnitMillimetres, kRegistrationMarkGapMM, resolution, kUnitPixels)};
}

std::array<PELineToolStr, kRegistrationMarkCount> registrationMarkLines(
    const PEGetImgLangeStr& front, double thickness, double bleed,
    const RegistrationMarkSpacing& spacing, double resolution) {
    const auto toPoints = [resolution](double pixels) {
        return UnitConversion(kUnitPixels, pixels, resolution, kUnitRulerPoints);
    };
    const double length = toPoints(spacing.markLength);
    // Distance from the face to the near end of a mark: with thickness 100, gap 50 and bleed 20 it
    // is 170, so a face starting at 0 has its left marks start at -170 and run further out.
    const double outside = thickness + spacing.gap + bleed;
    // Across the marks of a side: the face's two edges, then the two fold lines.
    const double rows[kMarksPerSide] = {front.top, front.bottom, front.top - thickness,
                                        front.bottom + thickness};
    const double columns[kMarksPerSide] = {front.left, front.right, front.left - thickness,
                                           front.right + thickness};

    std::array<PELineToolStr, kRegistrationMarkCount> lines{};
    const auto line = [&](double x0, double y0, double x1, double y1) {
        return PELineToolStr{x0, y0, x1, y1, kRegistrationMarkWidth, 0, 0, 0};
    };
    const double leftStart = toPoints(front.left - outside);
    const double rightStart = toPoints(front.right + outside);
    const double topStart = toPoints(front.top - outside);
    const double bottomStart = toPoints(front.bottom + outside);
    // Each pass adds one mark to all four groups: i = 2 fills entries 2, 6, 10 and 14, the fold
    // lines above and left of the face.
    for (int i = 0; i < kMarksPerSide; ++i) {
        const double y = toPoints(rows[i]);
        const double x = toPoints(columns[i]);
        lines[i] = line(leftStart, y, leftStart - length, y);
        lines[kMarksPerSide + i] = line(rightStart, y, rightStart + length, y);
        lines[2 * kMarksPerSide + i] = line(x, topStart, x, topStart - length);
        lines[3 * kMarksPerSide + i] = line(x, bottomStart, x, bottomStart + length);
    }
    return lines;
}

}  // namespace layout
