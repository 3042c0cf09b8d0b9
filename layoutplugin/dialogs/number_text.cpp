/*
 * Checks and converts typed numbers. rtnDoubleValue first turns the decimal mark into ".", has
 * chkNumericalValue check that text, and only then parses it, so the parser's wider syntax, such
 * as exponents, is never reached.
 */
#include "dialogs/number_text.h"

#include <algorithm>
#include <charconv>
#include <string>

#include "bytes/utf8_text.h"

namespace layout {
namespace {

// Characters (code points) of UTF-8 text: every byte that does not continue a sequence.
std::size_t characterCount(std::string_view text) {
    return static_cast<std::size_t>(std::count_if(text.begin(), text.end(), [](char c) {
        return !bytes::isUtf8Continuation(static_cast<unsigned char>(c));
    }));
}

// `text` with every occurrence of `mark` replaced by `replacement`; `replaced` counts them.
std::string replaceAll(std::string_view text, std::string_view mark, std::string_view replacement,
                       std::size_t& replaced) {
    replaced = 0;
    std::string out;
    std::size_t from = 0;
    // An empty mark must not enter the loop: it would be found at every position without moving
    // `from` forward.
    for (std::size_t at = text.find(mark); !mark.empty() && at != std::string_view::npos;
         at = text.find(mark, from)) {
        out.append(text.substr(from, at - from)).append(replacement);
        from = at + mark.size();
        ++replaced;
    }
    return out.append(text.substr(from));
}

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

}  // namespace

bool numberText::chkNumericalValue(std::string_view s, std::string_view dPoint, int32_t mMark) {
    if (s.empty()) {
        return false;
    }
    std::string rest(s);
    if (!dPoint.empty()) {
        if (s.starts_with(dPoint)) {
            return false;
        }
        std::size_t marks = 0;
        rest = replaceAll(s, dPoint, "", marks);
        // Counts removed characters, not bytes: a two-byte mark used once gives 1 and passes,
        // while "1.2.3" gives 2 and fails.
        if (marks * characterCount(dPoint) > 1) {
            return false;
        }
    }
    std::string_view digits(rest);
    if (mMark == 1 && digits.starts_with('-')) {
        digits.remove_prefix(1);
    }
    // A number has at least one digit: a lone "-" is none.
    return !digits.empty() && std::all_of(digits.begin(), digits.end(), isDigit);
}

bool numberText::rtnDoubleValue(double* result, std::string_view s, std::string_view dPoint,
                                int32_t mMark) {
    if (result == nullptr) {
        return false;
    }
    *result = 0.0;
    std::size_t marks = 0;
    const std::string copy = replaceAll(s, dPoint, ".", marks);
    // The check runs on the replaced text, so "1,5.2" with mark "," becomes "1.5.2" and fails for
    // its two points, while "1.5" passes with that mark.
    if (!chkNumericalValue(copy, ".", mMark)) {
        return false;
    }
    double value = 0.0;
    const auto [end, error] = std::from_chars(copy.data(), copy.data() + copy.size(), value);
    // The whole text must be consumed. A 1 followed by 400 zeros passes the digit check but is out
    // of range here, and the result stays 0.0.
    if (error != std::errc() || end != copy.data() + copy.size()) {
        return false;
    }
    *result = value;
    return true;
}

}  // namespace layout
