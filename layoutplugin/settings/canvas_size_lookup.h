// The canvas size of an entry of the canvas-size menu: the image, a shipped size or a user size.
#pragma once

#include <cstdint>

#include "actions/action_records.h"
#include "settings/canvas_list_records.h"

namespace layout {

/// The canvas size of menu index `index` in pixels at the document's resolution: 0 the document's
/// width and height, 1..S the shipped list's entries, S+1..S+U the user list's (millimetres
/// converted), below 0 zeros. Past the lists the result is 1 and the outputs are left as they were;
/// else 0.
int32_t GetCanvasSizeFromList(const XMLFileDataInfoStr& lists,
                              const PEGettingDocumentInfoStr& document, int32_t index,
                              double& horizontal, double& vertical);

}  // namespace layout
