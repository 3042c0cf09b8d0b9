// What the model-information tests read the loaders' outputs with: the value an output holds
// before a call, to see whether the call wrote it, and the copy of a text the loader allocated.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <string>

namespace atlastest {

/// Put in an output before a call; still there afterwards when the call left the output alone.
inline constexpr std::int32_t kUntouched = -7;

/// The text a loader allocated with malloc, freed; "(none)" for a null text.
inline std::string taken(char* text) {
    const std::string copy = text == nullptr ? "(none)" : text;
    std::free(text);
    return copy;
}

}  // namespace atlastest
