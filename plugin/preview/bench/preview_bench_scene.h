// What the preview benchmarks share: the preview pixels of a photograph and the colour settings of
// a profile-matched print with sharpening and proof preview on.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "color/installed_profiles.h"
#include "common_data.h"

namespace preview_bench {

inline constexpr std::int32_t kProfileColourMode = 4;
inline constexpr std::int16_t kPerceptual = 0;
inline constexpr std::int32_t kSharpness = 60;
inline constexpr char kPrinterProfile[] = "SL7K_GLOSSY.icc";

/// 8-bit RGB rows of smooth waves with a little grain, as a photograph's preview has them.
inline std::vector<std::uint8_t> photograph(std::int32_t width, std::int32_t height) {
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width) * height * 3);
    std::uint32_t grain = 12345;
    for (std::int32_t row = 0; row < height; ++row) {
        for (std::int32_t column = 0; column < width; ++column) {
            const double x = static_cast<double>(column) / width;
            const double y = static_cast<double>(row) / height;
            const double base[3] = {0.5 + 0.4 * std::sin(6 * x + 2 * y),
                                    0.45 + 0.35 * std::sin(9 * y + 1),
                                    0.4 + 0.3 * std::cos(4 * x * y)};
            for (int c = 0; c < 3; ++c) {
                grain = grain * 1664525U + 1013904223U;
                const double noise = ((grain >> 16) & 0xFF) / 255.0 * 0.04 - 0.02;
                pixels[(static_cast<std::size_t>(row) * width + column) * 3 + c] =
                    static_cast<std::uint8_t>(
                        std::lround(std::clamp(base[c] + noise, 0.0, 1.0) * 255));
            }
        }
    }
    return pixels;
}

/// Matching to the driver's glossy profile, perceptually, with sharpening and proof preview on.
inline void setProofedColour(kCommonDataClass_ZORVEX_common_V600_PS& model) {
    model.setColorMode(kProfileColourMode);
    model.setOutputProfilePath((color::driverProfileFolder() / kPrinterProfile).string());
    model.setMatchingMethod(kPerceptual);
    model.setPreviewProofEnable(1);
    model.setPreviewProof(1);
    model.setSharpness(kSharpness);
}

}  // namespace preview_bench
