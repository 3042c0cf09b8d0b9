// The units of the custom paper sizes, as the print dialog hands them to the custom paper dialog.
#pragma once

#include <cstdint>

namespace subdialogs_test {

inline constexpr std::int16_t kMM = 2;    // millimetres
inline constexpr std::int16_t kInch = 4;  // inches

}  // namespace subdialogs_test
