// The colour modes the settings model keeps (CommonData colorMode).
#pragma once

#include <cstdint>

namespace color_modes {

inline constexpr std::int32_t kAutoColor = 1;        ///< colour corrected automatically
inline constexpr std::int32_t kMonochromePhoto = 2;  ///< monochrome photographs
inline constexpr std::int32_t kNoCorrection = 3;     ///< no colour correction
inline constexpr std::int32_t kProfile = 4;          ///< matched through the chosen ICC profiles

}  // namespace color_modes
