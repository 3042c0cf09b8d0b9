// What several of the sub-dialogs' source files share: the alerts' cancel flags, the message of a
// favourite's name that is taken and the fewest points of a tone curve.
#pragma once

#include <cstdint>

namespace subdialogs {

/// The cancel flags of the alerts: OK alone, or OK and Cancel.
inline constexpr std::uint8_t kNoCancel = 0;
inline constexpr std::uint8_t kWithCancel = 1;

/// The question whether to replace the favourite of the same name.
inline constexpr char kSameNameMessage[] = "MESS_MSG_EXIST_SAME_NAME_FAV";

/// A tone curve's fewest points: its two ends.
inline constexpr std::int32_t kFewestPoints = 2;

}  // namespace subdialogs
