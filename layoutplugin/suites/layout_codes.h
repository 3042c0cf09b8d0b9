// The layout plug-in's result codes: signed 32-bit, 0 success; any other value not listed here is a
// host error passed through unchanged (the host's 16-bit codes widened with their sign).
#pragma once

#include <cstdint>

#include "suites/four_char_code.h"

namespace layout {

inline constexpr int32_t kLayoutNoError = 0;
// The user cancelled the work; nothing is left behind in the host.
inline constexpr int32_t kLayoutUserCancelled = -128;
// The document's bits per channel are not supported; tell the user and stop.
inline constexpr int32_t kLayoutBitDepthNotSupported = -254;
// The document's colour mode is not supported; tell the user and stop.
inline constexpr int32_t kLayoutColorModeNotSupported = -255;
// The host ran out of memory; shown as the memory message.
inline constexpr int32_t kLayoutOutOfMemory = -25010;
// A missing argument or a missing host suite; as an exception value it ends the current host call
// at the plug-in's entry.
inline constexpr uint32_t kLayoutParm = PIUCharToID("Parm");
// `PEGettingDocument`: the document's resolution is not given in the resolution's own unit.
inline constexpr int32_t kLayoutResolutionUnitNotRsl = 1;
// `PEGetAdditionalPluginPath`: the host's additional plug-ins folder is switched off.
inline constexpr int32_t kLayoutNoAdditionalPlugins = 1;
// The preview's temporary file could not be made: the host's I/O error of a file not written.
inline constexpr int32_t kLayoutTemporaryFileFailed = -36;

}  // namespace layout
