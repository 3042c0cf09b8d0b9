// What several of the sub-dialogs' source files share: the alerts' cancel flag, the answers of
// their questions, the message of a favourite's name that is taken and the fewest points of a
// tone curve.
#pragma once

#include <cstdint>

namespace subdialogs {

/// The cancel flag of the alerts that tell: OK alone.
inline constexpr std::uint8_t kNoCancel = 0;

/// The answers of the questions asked before an action, by what they do.
inline constexpr char kOkAnswer[] = "STEXT_OK_BUTTON";
inline constexpr char kDeleteAnswer[] = "STEXT_DELETE";
inline constexpr char kReplaceAnswer[] = "STEXT_REPLACE_BUTTON";

/// The question whether to replace the favourite of the same name.
inline constexpr char kSameNameMessage[] = "MESS_MSG_EXIST_SAME_NAME_FAV";

/// A tone curve's fewest points: its two ends.
inline constexpr std::int32_t kFewestPoints = 2;

}  // namespace subdialogs
