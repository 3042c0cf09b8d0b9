// The host's working spaces: sRGB from the desktop's profile file, grey made with lcms2.
#include "working_space.h"

#include <lcms2.h>

#include <fstream>
#include <iterator>

#include "color/standard_profiles.h"

namespace host {

namespace {

constexpr int kGreyChannels = 1;

// sRGB's tone curve as lcms2's parametric curve of type 4: Y = (aX + b)^g from X = d up, else
// Y = cX.
constexpr int kSrgbCurveType = 4;
constexpr cmsFloat64Number kSrgbGamma = 2.4;
constexpr cmsFloat64Number kSrgbOffset = 0.055;
constexpr cmsFloat64Number kSrgbLinearSlope = 12.92;
constexpr cmsFloat64Number kSrgbLinearEnd = 0.04045;
// sRGB's white, D65.
constexpr cmsCIExyY kD65 = {0.3127, 0.3290, 1.0};

std::vector<std::uint8_t> desktopSrgb() {
    std::ifstream file(color::standardProfilePath(color::StandardProfile::Srgb), std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

std::vector<std::uint8_t> greyOfSrgbCurve() {
    const cmsFloat64Number curve[] = {kSrgbGamma, 1 / (1 + kSrgbOffset),
                                      kSrgbOffset / (1 + kSrgbOffset), 1 / kSrgbLinearSlope,
                                      kSrgbLinearEnd};
    cmsToneCurve* trc = cmsBuildParametricToneCurve(nullptr, kSrgbCurveType, curve);
    cmsHPROFILE profile = trc != nullptr ? cmsCreateGrayProfile(&kD65, trc) : nullptr;
    cmsFreeToneCurve(trc);
    std::vector<std::uint8_t> bytes;
    cmsUInt32Number size = 0;
    if (profile != nullptr && cmsSaveProfileToMem(profile, nullptr, &size) != 0) {
        bytes.resize(size);
        cmsSaveProfileToMem(profile, bytes.data(), &size);
    }
    if (profile != nullptr) {
        cmsCloseProfile(profile);
    }
    return bytes;
}

}  // namespace

std::vector<std::uint8_t> workingSpaceProfile(int channels) {
    switch (channels) {
        case kGreyChannels:
            return greyOfSrgbCurve();
        case kRgbChannels:
            return desktopSrgb();
        default:
            return {};
    }
}

}  // namespace host
