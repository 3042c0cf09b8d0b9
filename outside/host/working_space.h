// The working spaces the host gives an image that brings no profile of its own, as an image
// editor puts an untagged document into its own working space.
#pragma once

#include <cstdint>
#include <vector>

namespace host {

/// The channels of an RGB image.
inline constexpr int kRgbChannels = 3;

/// The profile of the working space of an image of `channels` without a profile: the desktop's
/// sRGB profile for RGB, a grey of sRGB's tone curve and white for grey. Empty for CMYK, whose
/// inks no working space of the host can stand for, and when the profile cannot be had.
std::vector<std::uint8_t> workingSpaceProfile(int channels);

}  // namespace host
