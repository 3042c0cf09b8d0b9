// Texts the layout dialog shows from the string table's formats. The formats come from a file of
// the bundle, so they are read here and never handed to the C library's formatting: a format that
// asks for something else shows its own text.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

#include "ui/strings.h"

namespace layout {

/// `format` with its first number conversion ("%f", "%.2f", "%g", "%.3e") replaced by `value`,
/// written with "." whatever the locale; "%%" shows a percent sign, any other "%" sequence shows
/// as it stands.
std::string formatNumber(std::string_view format, double value);

/// `value` to 12 significant digits. A length converted to another unit and back (a length kept in
/// pixels, shown in millimetres) carries an error in its last bits, which can tip it over half a
/// shown step: 19.05 mm came back as 19.049999999999997 and showed as 19.0.
double withoutConversionError(double value);

/// `format` with each "%@" replaced by the next of `texts` (none left: nothing); "%%" shows a
/// percent sign.
std::string formatTexts(std::string_view format, std::initializer_list<std::string_view> texts);

/// The string-table key of a display unit's name: "STR_SIZEUNIT_INCH" for inches,
/// "STR_SIZEUNIT_PIXEL" for pixels, "STR_SIZEUNIT_MM" for anything else.
const char* unitNameKey(uint32_t unit);

/// `text` with every "." replaced by `decimalMark`.
std::string withDecimalMark(std::string_view text, std::string_view decimalMark);

/// `value` in the string table's number format `formatKey` (as formatNumber), with the table's
/// decimal mark in place of every ".".
std::string formatTableNumber(const ui::Strings& strings, const char* formatKey, double value);

}  // namespace layout
