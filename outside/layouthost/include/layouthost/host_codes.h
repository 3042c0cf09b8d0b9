// Errors of the stand-in host: what its suites answer, and what an executor may answer.
#pragma once

#include <cstdint>

#include "layouthost/host_suites.h"

namespace layouthost {

// Action, handle and alias suites (16-bit).
inline constexpr HostError kHostOk = 0;
// A null or unknown object, or a bad argument: the caller's mistake.
inline constexpr HostError kHostErrorParameter = -50;
// An alias record whose file is gone.
inline constexpr HostError kHostErrorFileNotFound = -43;
// A getter of another type than the key's value.
inline constexpr HostError kHostErrorWrongType = -1700;
// The event is not known to the executor: nothing was changed.
inline constexpr HostError kHostErrorNotSupported = -1708;
// The descriptor has no such key.
inline constexpr HostError kHostErrorNoSuchKey = -1719;
// The reference names no object (no such document, layer, state...).
inline constexpr HostError kHostErrorNoSuchObject = -1728;

// Basic and access suites (32-bit).
inline constexpr SuiteError kSuiteOk = 0;
// No suite of that name and version; or a release of a suite not acquired.
inline constexpr SuiteError kSuiteErrorNotFound = -2;
// The access suite does not know the plug-in reference.
inline constexpr SuiteError kSuiteErrorUnknownPlugin = -3;

}  // namespace layouthost
