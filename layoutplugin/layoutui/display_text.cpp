/*
 * Builds the layout dialog's texts by walking each format character by character and writing
 * numbers with std::to_chars, which ignores the locale. formatNumber and formatTexts copy ordinary
 * characters through and replace the sequences they know. formatTableNumber joins the steps for a
 * number: the format is looked up, the value written with ".", and the decimal mark put in last.
 * The functions share no state, so they can be called in any order.
 */
#include "layoutui/display_text.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <optional>

#include "dialogs/layout_strings.h"
#include "settings/layout_settings.h"

namespace layout {
namespace {

constexpr int kDefaultPrecision = 6;  // as "%f" writes
constexpr int kMostPrecision = 17;    // more digits than a double holds say nothing
// Digits that survive a length's conversions between units; the rest is their error.
constexpr int kConvertedDigits = 12;

// What formatNumber needs to write the value and then step over the conversion in the format.
struct NumberConversion {
    std::size_t length;  // of the conversion, "%" included
    std::chars_format style;
    int precision;
};

// The number conversion at the start of `text` ("%" already seen at text[0]).
std::optional<NumberConversion> numberConversionAt(std::string_view text) {
    std::size_t at = 1;
    int precision = kDefaultPrecision;
    if (at < text.size() && text[at] == '.') {
        ++at;
        // A point without digits means no decimals, so "%.f" writes 12.0 as "12".
        precision = 0;
        while (at < text.size() && text[at] >= '0' && text[at] <= '9') {
            // Capping after each digit keeps a long run of digits from overflowing the int:
            // "%.99f" goes 9, then 99 cut to 17.
            precision = std::min(precision * 10 + (text[at] - '0'), kMostPrecision);
            ++at;
        }
    }
    if (at >= text.size()) {
        return std::nullopt;
    }
    // Flags and widths are not read: in "%5.1f" the character met here is "5", so there is no
    // conversion and the sequence shows as text.
    switch (text[at]) {
        case 'f':
            return NumberConversion{at + 1, std::chars_format::fixed, precision};
        case 'g':
            return NumberConversion{at + 1, std::chars_format::general, precision};
        case 'e':
            return NumberConversion{at + 1, std::chars_format::scientific, precision};
        default:
            return std::nullopt;
    }
}

std::string numberText(double value, const NumberConversion& conversion) {
    if (!std::isfinite(value)) {
        return std::isnan(value) ? "nan" : (value < 0 ? "-inf" : "inf");
    }
    // Room for the largest double written out in fixed notation with the most decimals.
    std::array<char, 400> buffer{};
    // The longest result is a sign, 309 digits, the point and 17 decimals, 328 characters in all,
    // so the buffer's 400 are enough.
    const auto [end, error] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
                                            conversion.style, conversion.precision);
    return error == std::errc() ? std::string(buffer.data(), end) : std::string();
}

}  // namespace

// Rounds by writing the value as decimal text and reading it back, which gives the double nearest
// to the 12-digit number.
double withoutConversionError(double value) {
    std::array<char, 32> digits{};
    const auto written = std::to_chars(digits.data(), digits.data() + digits.size(), value,
                                       std::chars_format::general, kConvertedDigits);
    // Starts as the value itself, so a failed conversion returns it unrounded.
    double rounded = value;
    if (written.ec == std::errc()) {
        std::from_chars(digits.data(), written.ptr, rounded);
    }
    return rounded;
}

std::string formatNumber(std::string_view format, double value) {
    std::string out;
    bool written = false;
    for (std::size_t i = 0; i < format.size(); ++i) {
        if (format[i] != '%') {
            out.push_back(format[i]);
            continue;
        }
        const std::string_view rest = format.substr(i);
        if (rest.starts_with("%%")) {
            out.push_back('%');
            ++i;
            continue;
        }
        // Only the first conversion takes the value; "%f x %f" with 2 gives "2.000000 x %f".
        const auto conversion = written ? std::nullopt : numberConversionAt(rest);
        if (!conversion) {
            // Only the percent sign is copied here; the loop then copies the characters after it
            // one by one.
            out.push_back('%');
            continue;
        }
        out += numberText(value, *conversion);
        written = true;
        // The loop's own ++i steps over the last character: "%.2f" has length 4, so 3 are added
        // here.
        i += conversion->length - 1;
    }
    return out;
}

std::string formatTexts(std::string_view format, std::initializer_list<std::string_view> texts) {
    std::string out;
    auto next = texts.begin();
    for (std::size_t i = 0; i < format.size(); ++i) {
        const std::string_view rest = format.substr(i);
        if (rest.starts_with("%%")) {
            out.push_back('%');
            ++i;
        } else if (rest.starts_with("%@")) {
            // Inserted text is not scanned again, so a "%@" inside it stays as it is. Texts left
            // over after the last placeholder are dropped.
            if (next != texts.end()) {
                out += *next++;
            }
            ++i;
        } else {
            out.push_back(format[i]);
        }
    }
    return out;
}

const char* unitNameKey(uint32_t unit) {
    switch (unit) {
        case kDisplayInches:
            return "STR_SIZEUNIT_INCH";
        case kDisplayPixels:
            return "STR_SIZEUNIT_PIXEL";
        default:
            return "STR_SIZEUNIT_MM";
    }
}

// The mark is appended as a string, so it may be longer than one byte, or empty, which removes the
// points.
std::string withDecimalMark(std::string_view text, std::string_view decimalMark) {
    std::string out;
    for (char c : text) {
        if (c == '.') {
            out += decimalMark;
        } else {
            out.push_back(c);
        }
    }
    return out;
}

// With the format "%.2f" and the mark ",", 12.5 becomes "12.50" and then "12,50". A point in the
// format's own words is replaced too.
std::string formatTableNumber(const ui::Strings& strings, const char* formatKey, double value) {
    return withDecimalMark(formatNumber(strings.text(formatKey), value),
                           strings.text(kDecimalMarkKey));
}

}  // namespace layout
