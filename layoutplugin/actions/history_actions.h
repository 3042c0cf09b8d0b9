// Host actions on the history: delete states, snapshots, the history brush's source. Each
// answers the host's first error widened with its sign, or 0.
#pragma once

#include <cstdint>

namespace layout {

// Deletes the current history state.
int32_t PEHistroyDelete();
// Selects the last history state and deletes all states but one.
int32_t PEHistroyAllDelete();
// Sets the history brush's source to the current state.
int32_t PEHistroyBrushSet();
// Takes a snapshot of the current state, named name when it is not null.
int32_t PECreateHistroySnapShot(const char* name);
int32_t PESelectHistroySnapShot(const char* name);

}  // namespace layout
