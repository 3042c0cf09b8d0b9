#include "helpers/unit_conversion.h"

#include <algorithm>
#include <cstdlib>
#include <limits>

namespace {

constexpr std::int64_t kTenthsOfMmPerInch = 254;  // 25.4 mm
constexpr std::int64_t kHundredthsOfInchPerInch = 100;

constexpr std::int32_t kLargest = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t kSmallest = std::numeric_limits<std::int32_t>::min();

// The quotient's integer part toward zero, plus 1 when the quotient is positive and its remaining
// fraction is 0.5 or more. Worked out on whole numbers, so that a quotient exactly halfway (63.5)
// is never taken for one just below it, as binary floating point does with 0.25 x 25.4 x 10.
// Values from settings files may be anything: results beyond 32 bits stop at its limits instead
// of wrapping. The denominator is not 0.
std::int32_t nearest(std::int64_t numerator, std::int64_t denominator) {
    std::int64_t whole = numerator / denominator;
    const std::int64_t rest = numerator % denominator;
    const bool positive = rest != 0 && (rest < 0) == (denominator < 0);
    if (positive && 2 * std::abs(rest) >= std::abs(denominator)) {
        ++whole;
    }
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(whole, kSmallest, kLargest));
}

std::int32_t withSignOf(std::int32_t value, std::int32_t magnitude) {
    return value < 0 ? -magnitude : magnitude;
}

std::int64_t magnitudeOf(std::int32_t value) {
    return std::abs(static_cast<std::int64_t>(value));
}

}  // namespace

std::int32_t pixel2mm(std::int32_t pixels, std::int32_t dpi) {
    if (dpi == 0) {
        return 0;
    }
    return nearest(kTenthsOfMmPerInch * pixels, dpi);
}

std::int32_t pixel2inch(std::int32_t pixels, std::int32_t dpi) {
    if (dpi == 0) {
        return 0;
    }
    return nearest(kHundredthsOfInchPerInch * pixels, dpi);
}

std::int32_t mm2inch(std::int32_t tenthsMm) {
    return withSignOf(
        tenthsMm, nearest(kHundredthsOfInchPerInch * magnitudeOf(tenthsMm), kTenthsOfMmPerInch));
}

std::int32_t inch2mm(std::int32_t hundredthsInch) {
    // Whole millimetres first, then tenths.
    constexpr std::int64_t kTenthsPerMm = 10;
    const std::int64_t mm = nearest(kTenthsOfMmPerInch * magnitudeOf(hundredthsInch),
                                    kHundredthsOfInchPerInch * kTenthsPerMm);
    return withSignOf(hundredthsInch, static_cast<std::int32_t>(
                                          std::min<std::int64_t>(mm * kTenthsPerMm, kLargest)));
}

std::int32_t inch2mm_tailRound(std::int32_t hundredthsInch) {
    return withSignOf(hundredthsInch, nearest(kTenthsOfMmPerInch * magnitudeOf(hundredthsInch),
                                              kHundredthsOfInchPerInch));
}
