// The host errors the executing stand-in answers beyond those of its suites (host_codes.h).
#pragma once

#include "layouthost/host_codes.h"

namespace layouthost {

/// The command cannot run on the document as it is (no open document, no selection to invert
/// or crop to, no layer below to merge into, the background asked to move): the caller changes
/// the state first.
inline constexpr HostError kHostErrorUnavailable = -1;
/// An exported file could not be written.
inline constexpr HostError kHostErrorWriteFailed = -36;
/// The result would not fit into memory (a size past the host's limits).
inline constexpr HostError kHostErrorOutOfMemory = -25010;

}  // namespace layouthost
