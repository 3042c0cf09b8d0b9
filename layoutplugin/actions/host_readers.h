// Reading the host: the current document, the current layer and its bounds, the host's version
// and folders. Each answers the first failing read's host error widened with its sign, or 0.
#pragma once

#include <cstdint>

#include "actions/action_records.h"
#include "layouthost/host_suites.h"

namespace layout {

// Room for "major.minor": two decimal 32-bit integers, the point and the terminator.
inline constexpr int kHostVersionTextSize = 24;

// The bounds of a layer: of the layer descriptor given, else of the target layer. The values come
// in the host's unit, which the record's unit tells (unit is not applied). When the bounds cannot
// be read the record is zeroed and the read's error answered.
int32_t PEGetImgLange(HostActionDescriptor layer, PEGetImgLangeStr* bounds, uint32_t unit);
// The current document's properties; 1 when its resolution is not in '#Rsl'.
int32_t PEGettingDocument(PEGettingDocumentInfoStr* info);
// The current layer's properties.
int32_t PEGetLayerInfo(PEGetLayerInfoInfoStr* info);
// The host's version as "major.minor" into text (kHostVersionTextSize bytes) and as a number.
int32_t PEGetHostVersion(char* text, double* number);
// The host's additional plug-ins folder as a full path of at most size bytes; 1 when that folder
// is switched off, 'Parm' without a buffer.
int32_t PEGetAdditionalPluginPath(char* path, uint32_t size);
int32_t PEGetPreferencesFolderPath(char* path, uint32_t size);
// The full path of the host application.
int32_t PEGetPhotoshopPath(char* path, uint32_t size);

}  // namespace layout
