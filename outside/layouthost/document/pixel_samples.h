// What the compositing, the resampling and the blur share: 8-bit samples worked on as doubles.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace layouthost {

/// A full 8-bit sample (and a full alpha) as a double.
inline constexpr double kFull = 255.0;

/// `value` rounded to the nearest 8-bit sample, held at 0 and 255.
inline std::uint8_t toSample(double value) {
    return static_cast<std::uint8_t>(std::clamp(std::lround(value), 0L, 255L));
}

}  // namespace layouthost
