#include "subdialogs/icc_v4_check.h"

#include <filesystem>
#include <string>

#include "cf/value.h"
#include "color/profile.h"
#include "profiles/profile_check.h"
#include "profiles/profile_menu.h"

namespace subdialogs {
namespace {

/// The file that the host's profile URL names: a "file://" URL or an absolute path; empty for
/// none.
std::filesystem::path profileFile(const cf::Value* url) {
    const std::string* text = url != nullptr ? url->string() : nullptr;
    if (text == nullptr) {
        return {};
    }
    return text->starts_with('/') ? std::filesystem::path(*text) : color::pathFromFileUrl(*text);
}

}  // namespace

bool isSRCorMONProfileICCv4(std::uint8_t hostType, const ProfileTable& profile) {
    const std::uint32_t source =
        hostType == kHostTypePhotoApplication
            ? ProfileVersionCheckFromURL(profileFile(profile.fileUrl))
            : ProfileVersionCheckFromBuffer(profile.bytes, profile.byteCount);
    return source >= kProfileVersion4 || DisplayProfileVersionCheck() >= kProfileVersion4;
}

}  // namespace subdialogs
