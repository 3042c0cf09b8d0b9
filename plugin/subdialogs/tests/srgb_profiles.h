// Real sRGB profiles of a chosen ICC version, made by lcms2, and written as files.
#pragma once

#include <lcms2.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <vector>

namespace subdialogs_test {

using Bytes = std::vector<std::uint8_t>;

/// An sRGB profile of ICC `version` as its file's bytes.
inline Bytes srgbProfile(double version) {
    cmsHPROFILE profile = cmsCreate_sRGBProfile();
    cmsSetProfileVersion(profile, version);
    cmsUInt32Number size = 0;
    cmsSaveProfileToMem(profile, nullptr, &size);
    Bytes bytes(size);
    cmsSaveProfileToMem(profile, bytes.data(), &size);
    cmsCloseProfile(profile);
    return bytes;
}

inline void writeFile(const std::filesystem::path& file, const Bytes& bytes) {
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
}

}  // namespace subdialogs_test
