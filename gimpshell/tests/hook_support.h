// What the test's hooks in the GIMP plug-ins' processes share: how long their scripted user waits
// and the variables through which the test talks to them.
#pragma once

#include <chrono>
#include <cstdlib>
#include <string>

namespace hooktest {

/// How long a hook's scripted user waits for a step before it gives up.
inline constexpr std::chrono::seconds kPatience{120};

/// The value of the environment variable `name`, empty when it is not set.
inline std::string variable(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}

}  // namespace hooktest
