/*
 * Reads a leading number with std::from_chars, which accepts neither leading white space nor a
 * plus sign, so both are stepped over first.
 */
#include "helpers/version_number.h"

#include <cctype>
#include <charconv>

double versionNumber(std::string_view text) {
    std::size_t start = 0;
    while (start < text.size() && std::isspace(static_cast<unsigned char>(text[start]))) {
        ++start;
    }
    if (start < text.size() && text[start] == '+') {
        ++start;
    }
    double value = 0;
    const auto [end, error] =
        std::from_chars(text.data() + start, text.data() + text.size(), value);
    return error == std::errc() ? value : 0;
}
