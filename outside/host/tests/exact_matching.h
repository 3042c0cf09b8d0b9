// The journeys' independent colour matching: lcms2's perceptual transform from the desktop's sRGB
// into a printer profile, evaluated exactly (without the engine's optimised tables).
#pragma once

#include <lcms2.h>

#include <filesystem>
#include <memory>

#include "color/standard_profiles.h"

namespace journey {

using ExactTransform = std::unique_ptr<void, decltype(&cmsDeleteTransform)>;

/// The transform from sRGB samples as doubles into `printerProfile`, its samples of
/// `outputType`; null when a profile cannot be read.
inline ExactTransform exactSrgbMatching(const std::filesystem::path& printerProfile,
                                        cmsUInt32Number outputType) {
    using Profile = std::unique_ptr<void, decltype(&cmsCloseProfile)>;
    const Profile source(cmsOpenProfileFromFile(
                             color::standardProfilePath(color::StandardProfile::Srgb).c_str(), "r"),
                         &cmsCloseProfile);
    const Profile target(cmsOpenProfileFromFile(printerProfile.c_str(), "r"), &cmsCloseProfile);
    if (source == nullptr || target == nullptr) {
        return {nullptr, &cmsDeleteTransform};
    }
    return {cmsCreateTransform(source.get(), TYPE_RGB_DBL, target.get(), outputType,
                               INTENT_PERCEPTUAL, cmsFLAGS_NOOPTIMIZE),
            &cmsDeleteTransform};
}

}  // namespace journey
