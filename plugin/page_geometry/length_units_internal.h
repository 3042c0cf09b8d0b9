// Length steps that the page geometry's files share.
#pragma once

#include <cstdint>

namespace page_geometry {

/// Hundredths of a millimetre in a tenth of one.
inline constexpr std::int32_t kHundredthsPerTenth = 10;

}  // namespace page_geometry
