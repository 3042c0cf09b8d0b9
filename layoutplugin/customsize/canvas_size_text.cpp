/*
 * Turns millimetres into display text and typed text back into millimetres, and checks typed sizes
 * against limits. Both directions go by the one unit given at construction, so a text must be read
 * by an object with the unit it was written in.
 */
#include "customsize/canvas_size_text.h"

#include <charconv>

#include "builder/layout_tools.h"
#include "dialogs/layout_strings.h"
#include "dialogs/number_text.h"
#include "layoutui/display_text.h"
#include "settings/layout_settings.h"

namespace layout {
namespace {

// Typed sizes carry no minus sign.
constexpr int32_t kNoMinusSign = 0;

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

std::size_t digitsFrom(std::string_view text, std::size_t at) {
    while (at < text.size() && isDigit(text[at])) {
        ++at;
    }
    return at;
}

}  // namespace

std::string CanvasSizeText::toolDToString(double millimetres) const {
    const bool inches = unit_ == kDisplayInches;
    const double shown = inches ? toolMMtoIn(millimetres) : millimetres;
    return formatTableNumber(strings_, inches ? "STR_INCHPOINT" : "STR_MMPOINT", shown);
}

// Reading stops at the first character that doesn't fit, so with a point as the mark "12.5 x"
// gives 12.5 and "7." gives 7. The local mark is replaced by a point because from_chars accepts no
// other.
double CanvasSizeText::toolSToDouble(std::string_view text) const {
    const std::string mark = strings_.text(kDecimalMarkKey);
    const std::size_t wholeEnd = digitsFrom(text, 0);
    std::string number(text.substr(0, wholeEnd));
    if (!mark.empty() && text.substr(wholeEnd).starts_with(mark)) {
        const std::size_t fractionStart = wholeEnd + mark.size();
        const std::size_t fractionEnd = digitsFrom(text, fractionStart);
        if (fractionEnd > fractionStart) {
            number.append(".").append(text.substr(fractionStart, fractionEnd - fractionStart));
        }
    }
    double value = 0.0;
    if (number.empty() ||
        std::from_chars(number.data(), number.data() + number.size(), value).ec != std::errc()) {
        return 0.0;
    }
    return toMillimetres(value);
}

bool CanvasSizeText::isTypedNumber(std::string_view text) const {
    double typed = 0.0;
    return numberText::rtnDoubleValue(&typed, text, strings_.text(kDecimalMarkKey), kNoMinusSign);
}

int32_t CanvasSizeText::toolCheckCPSStrMaxMin(std::string_view text, double most, double least,
                                              double& rtnVal) const {
    const double value = toolSToDouble(text);
    // The limits go through text and back so that they carry the same rounding as the typed value.
    // With a two-decimal format, 1000 mm shows as 39.37 inches and reads back as 999.998 mm;
    // typing 39.37 then matches and returns exactly 1000.
    const double shownMost = toolSToDouble(toolDToString(most));
    const double shownLeast = toolSToDouble(toolDToString(least));
    if (value == shownMost) {
        rtnVal = most;
        return 0;
    }
    if (value == shownLeast) {
        rtnVal = least;
        return 0;
    }
    if (value < shownLeast) {
        rtnVal = least;
        return 1;
    }
    if (value > shownMost) {
        rtnVal = most;
        return 1;
    }
    rtnVal = value;
    return 0;
}

double CanvasSizeText::toMillimetres(double shown) const {
    return unit_ == kDisplayInches ? toolInToMM(shown) : shown;
}

}  // namespace layout
