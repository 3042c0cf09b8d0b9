/*
 * Reads typed decimals into integers, so that no binary rounding occurs. The parser consumes the
 * text from the front and builds a sign, a magnitude scaled by 10^9 and a flag for what did not
 * fit. Truncation then divides that magnitude, while comparison scales the limit up to it and lets
 * the flag break ties.
 */
#include "typed_decimal.h"

namespace page_geometry {

namespace {

constexpr std::uint64_t kDecimalBase = 10;

// An exponent of 0 gives 1; 19 is the largest whose power fits in 64 bits.
constexpr std::uint64_t powerOfTen(int exponent) {
    std::uint64_t power = 1;
    for (int i = 0; i < exponent; ++i) {
        power *= kDecimalBase;
    }
    return power;
}

constexpr std::uint64_t kScale = powerOfTen(TypedDecimal::kTypedDecimalPlaces);
// Both powers are 10^9, so the largest scaled value is 10^18, which also fits the signed result of
// truncatedTo. Raising either digit count needs this bound checked again.
constexpr std::uint64_t kWholeCeiling = powerOfTen(TypedDecimal::kTypedWholeDigits);

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

constexpr std::string_view kBlanks = " \t";

std::string_view trimmed(std::string_view text) {
    // Blank text has to leave early, because the length computed below relies on a non-blank
    // character being found.
    const std::size_t first = text.find_first_not_of(kBlanks);
    if (first == std::string_view::npos) {
        return {};
    }
    return text.substr(first, text.find_last_not_of(kBlanks) - first + 1);
}

// The length of the decimal mark at the start of `text`, or 0 when none is there.
std::size_t markAt(std::string_view text, std::string_view decimalMark) {
    // Every text starts with an empty mark, so without this test an empty mark would return length
    // 0 and the point would no longer be recognised.
    if (!decimalMark.empty() && text.starts_with(decimalMark)) {
        return decimalMark.size();
    }
    return text.starts_with('.') ? 1 : 0;
}

}  // namespace

bool isBlankText(std::string_view text) {
    return trimmed(text).empty();
}

std::int64_t TypedDecimal::truncatedTo(int decimals) const {
    // Dividing the magnitude and applying the sign afterwards cuts toward zero: "-4.029" is held
    // as 4029000000, and with 2 decimals / 10^7 gives 402, returned as -402.
    const auto magnitude =
        static_cast<std::int64_t>(scaled / powerOfTen(kTypedDecimalPlaces - decimals));
    return negative ? -magnitude : magnitude;
}

int TypedDecimal::compareWith(std::int64_t units, int decimals) const {
    // Zero is decided by the digits, not the sign: "-0" gets 0, but a value whose sole non-zero
    // digit was dropped still gets its sign.
    const int valueSign = scaled == 0 && !beyond ? 0 : (negative ? -1 : 1);
    const int unitsSign = units == 0 ? 0 : (units < 0 ? -1 : 1);
    if (valueSign != unitsSign) {
        return valueSign < unitsSign ? -1 : 1;
    }
    const std::uint64_t magnitude = static_cast<std::uint64_t>(units < 0 ? -units : units) *
                                    powerOfTen(kTypedDecimalPlaces - decimals);
    int magnitudeOrder = 0;
    // Dropped digits add less than one step of scaled, so they matter only on a tie:
    // 600.0000000001 and 600 both hold 600 x 10^9, and the flag puts the first above.
    if (scaled > magnitude || (scaled == magnitude && beyond)) {
        magnitudeOrder = 1;
    } else if (scaled < magnitude) {
        magnitudeOrder = -1;
    }
    // Both signs are equal here, and among negative numbers the larger magnitude is the smaller
    // value.
    return valueSign < 0 ? -magnitudeOrder : magnitudeOrder;
}

std::optional<TypedDecimal> parseTypedDecimal(std::string_view text, std::string_view decimalMark) {
    text = trimmed(text);
    TypedDecimal number;
    if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
        number.negative = text.front() == '-';
        text.remove_prefix(1);
    }
    std::uint64_t whole = 0;
    std::uint64_t fraction = 0;
    // Weight of the last fraction digit read. For "4.02" it falls to 10^8 for the 0 and 10^7 for
    // the 2, making the fraction 20000000; at 1 all nine places are used.
    std::uint64_t fractionUnit = kScale;
    bool anyDigit = false;
    bool afterMark = false;
    while (!text.empty()) {
        if (const std::size_t markLength = markAt(text, decimalMark); markLength > 0) {
            if (afterMark) {
                return std::nullopt;
            }
            afterMark = true;
            text.remove_prefix(markLength);
            continue;
        }
        if (!isDigit(text.front())) {
            return std::nullopt;
        }
        const auto digit = static_cast<std::uint64_t>(text.front() - '0');
        text.remove_prefix(1);
        anyDigit = true;
        if (!afterMark) {
            whole = whole * kDecimalBase + digit;
            if (whole >= kWholeCeiling) {
                // Holding the value at the ceiling keeps the next step at 10^10 + 9 or less, so a
                // digit string of any length cannot overflow.
                whole = kWholeCeiling;
                number.beyond = true;
            }
        } else if (fractionUnit > 1) {
            fractionUnit /= kDecimalBase;
            fraction += digit * fractionUnit;
        } else if (digit != 0) {
            number.beyond = true;
        }
    }
    // Catches texts that passed the loop without a digit: empty ones, a lone sign and a lone mark.
    if (!anyDigit) {
        return std::nullopt;
    }
    // At the ceiling the fraction is left out, so such numbers share the magnitude 10^18.
    number.scaled = whole >= kWholeCeiling ? whole * kScale : whole * kScale + fraction;
    return number;
}

}  // namespace page_geometry
