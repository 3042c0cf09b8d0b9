// A favourite read from a file kept to what the dialogs take when its values are typed: the name
// and the comment fit their fields' byte limits, the copies the copies stepper's range.
#pragma once

#include <cstdint>

#include "history/print_jobs.h"

namespace subdialogs {

/// Keeps `entry` to the typed limits: its name cut to kFavoriteNameBytes and its comment to
/// kCommentBytes, each at a whole character and measured in the text encoding of `region` as the
/// dialogs measure typed text (in UTF-8 where that encoding cannot hold the text), and its copies
/// clamped into kCopiesMinimum to kCopiesMaximum. True when anything changed.
bool keepFavoriteWithinTypedLimits(SetDataList& entry, std::int32_t region);

}  // namespace subdialogs
