// Whether the image's source profile, or else the main display's profile, is an ICC version 4
// profile: the print dialog warns before matching with one.
#pragma once

#include <cstdint>

#include "rastercore/common_info_table.h"

namespace subdialogs {

/// True when the source profile of `profile` (host type 2: the file its URL names; any other
/// host type: the bytes it holds) or the main display's profile is version 4.0 or later. A
/// profile that cannot be read counts as an earlier version.
bool isSRCorMONProfileICCv4(std::uint8_t hostType, const ProfileTable& profile);

}  // namespace subdialogs
