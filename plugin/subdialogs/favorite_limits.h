// A favourite read from a file kept to what the dialogs take when its values are typed: the name
// holds no character that shows as none and, like the comment, fits its field's byte limit; the
// copies lie in the copies stepper's range.
#pragma once

#include <cstdint>

#include "history/print_jobs.h"

namespace subdialogs {

/// What keeping a favourite to the typed limits came to.
enum class FavoriteLimits {
    kept,      ///< everything was within the limits already
    changed,   ///< something was brought within them
    nameless,  ///< no name the name field takes is left: the favourite cannot be taken
};

/// Keeps `entry` to the typed limits: its name loses the characters that show as none
/// (favorite_name.h) and is cut to kFavoriteNameBytes, its comment to kCommentBytes, each at a
/// whole character and measured in the text encoding of `region` as the dialogs measure typed
/// text (in UTF-8 where that encoding cannot hold the text), and its copies are clamped into
/// kCopiesMinimum to kCopiesMaximum. A missing name, or one left blank, gives `nameless`.
FavoriteLimits keepFavoriteWithinTypedLimits(SetDataList& entry, std::int32_t region);

}  // namespace subdialogs
