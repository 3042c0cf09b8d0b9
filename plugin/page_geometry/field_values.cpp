/*
 * Turns the text of a page setup field into a bounded integer together with a verdict on how the
 * text compared with the limits. Both public functions go through one shared reader, which
 * compares the parsed decimal with the limits while it is still exact and truncates it only
 * afterwards. A magnification is finished at that point, while a position is then converted from
 * inches if need be and cut to whole tenths of a millimetre.
 */
#include "field_values.h"

#include <optional>

#include "helpers/unit_conversion.h"
#include "image_size.h"
#include "typed_decimal.h"

namespace page_geometry {

namespace {

constexpr int kHundredthsDecimals = 2;
constexpr int kThousandthsDecimals = 3;

// The typed number within [minimum, maximum] (units of 10^-decimals), truncated, or the limit it
// passes; empty and unreadable text answer `fallback`.
FieldValue limited(std::string_view text, std::string_view decimalMark, int decimals,
                   std::int32_t minimum, std::int32_t maximum, std::int32_t fallback) {
    if (isBlankText(text)) {
        return {fallback, FieldEntry::empty};
    }
    const std::optional<TypedDecimal> number = parseTypedDecimal(text, decimalMark);
    if (!number) {
        return {fallback, FieldEntry::notANumber};
    }
    if (number->compareWith(minimum, decimals) < 0) {
        return {minimum, FieldEntry::belowMinimum};
    }
    if (number->compareWith(maximum, decimals) > 0) {
        return {maximum, FieldEntry::aboveMaximum};
    }
    // The cast cannot overflow: both comparisons have passed, so the truncated number lies between
    // two 32-bit limits.
    return {static_cast<std::int32_t>(number->truncatedTo(decimals)), FieldEntry::within};
}

}  // namespace

FieldValue magnificationFromText(std::string_view text, std::string_view decimalMark) {
    return limited(text, decimalMark, kHundredthsDecimals, kMagnificationMinimum,
                   kMagnificationMaximum, kMagnificationMinimum);
}

FieldValue positionFromText(std::string_view text, std::int32_t unit,
                            std::string_view decimalMark) {
    const bool inches = unit == kUnitInch;
    const std::int32_t limit = inches ? kPositionLimitInch : kPositionLimitMm;
    FieldValue position = limited(
        text, decimalMark, inches ? kThousandthsDecimals : kHundredthsDecimals, -limit, limit, 0);
    // Only the two fallback results leave here. A value replaced by a limit still goes through the
    // steps below, so "393.661" in becomes 393660, then 999890.
    if (position.entry == FieldEntry::empty || position.entry == FieldEntry::notANumber) {
        return position;
    }
    // Conversion has to precede the cut to tenths, which counts in millimetres: 4020 thousandths
    // become 10211, then 10210.
    if (inches) {
        position.value = inch2mm_tailRound(position.value);
    }
    // The model keeps typed positions in steps of a tenth of a millimetre.
    position.value = position.value / kHundredthsPerTenth * kHundredthsPerTenth;
    return position;
}

}  // namespace page_geometry
