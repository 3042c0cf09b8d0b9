// Results of reading and writing the canvas-size lists and the device description.
#pragma once

#include <cstdint>

namespace layout {

inline constexpr int32_t kCanvasListOk = 0;
// The file is XML but not of the list's form, or it holds no usable size; use the fallback list.
inline constexpr int32_t kCanvasListBadForm = 1;
// The file is missing, is not XML or declares an entity (and, from the record reader, no size
// was kept).
inline constexpr int32_t kCanvasListNotXml = 2;
// The list could not be written; the earlier file, if any, is left whole.
inline constexpr int32_t kCanvasListWriteFailed = 3;

}  // namespace layout
