// Numbers typed into the page setup fields, read exactly: a typed "4.02" is four and two
// hundredths, never the binary fraction just below it, so that truncating it to whole units
// afterwards loses nothing the user typed.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace page_geometry {

/// A typed number kept to kTypedDecimalPlaces decimals, with a flag for any non-zero digit
/// beyond them. Numbers of 10^kTypedWholeDigits or more stop there (flagged), far beyond every
/// limit of the fields.
struct TypedDecimal {
    static constexpr int kTypedDecimalPlaces = 9;
    static constexpr int kTypedWholeDigits = 9;

    bool negative = false;
    std::uint64_t scaled = 0;  ///< |value| x 10^kTypedDecimalPlaces, truncated
    bool beyond = false;       ///< non-zero digits were dropped below the last kept decimal

    /// The value in units of 10^-decimals (0 <= decimals <= kTypedDecimalPlaces), truncated
    /// toward zero: "4.029" with 2 decimals is 402, "-1.5" with 0 is -1.
    std::int64_t truncatedTo(int decimals) const;
    /// -1, 0 or 1 as the value is below, equal to or above units x 10^-decimals, exactly
    /// (|units| x 10^(kTypedDecimalPlaces - decimals) within 64 bits).
    int compareWith(std::int64_t units, int decimals) const;
};

/// True when `text` holds nothing but blanks (spaces and tabs).
bool isBlankText(std::string_view text);

/// Reads the whole of `text` as a decimal number: blanks around it, an optional sign "+" or "-",
/// digits, and at most one decimal mark (`decimalMark`, the interface language's, or ".") with
/// digits on at least one side. Anything else (empty text, letters, exponents, "inf", "nan",
/// grouping marks, a second mark) gives nothing.
std::optional<TypedDecimal> parseTypedDecimal(std::string_view text, std::string_view decimalMark);

}  // namespace page_geometry
