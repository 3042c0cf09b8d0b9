// Numbers typed by the user: plain decimal digits with at most one decimal mark (not the first
// character) and, where allowed, a leading minus sign. No exponent, no sign "+", no spaces.
#pragma once

#include <cstdint>
#include <string_view>

namespace layout {

class numberText {
  public:
    /// Whether `s` is such a number with the decimal mark `dPoint` (empty: none, so only digits
    /// pass); `mMark` 1 allows a leading "-".
    static bool chkNumericalValue(std::string_view s, std::string_view dPoint, int32_t mMark);
    /// The value of `s` with `dPoint` read as the decimal point, whatever the locale; false and
    /// 0.0 when it is no number (or too large for a double), false when `result` is null.
    static bool rtnDoubleValue(double* result, std::string_view s, std::string_view dPoint,
                               int32_t mMark);
};

}  // namespace layout
