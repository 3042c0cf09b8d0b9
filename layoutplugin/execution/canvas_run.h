// One build and hand-over of a canvas document: the source made current, the canvas built (under
// the wait window), handed to a print plug-in through the host and closed again, without ever
// closing a document that is not the canvas.
#pragma once

#include <cstdint>

#include "builder/canvas_layout.h"

namespace layout {

class ModalSession;

/// What the build gave.
struct CanvasBuild {
    int32_t result = 0;          ///< the builder's result
    int32_t canvasDocument = 0;  ///< the canvas document's identifier, 0 when it is unknown
};

/// Makes document `sourceDocument` current and builds the canvas of `info` (the builder turns
/// `session` and reads `*cancelFlag`); on success reads the identifier of the canvas document,
/// which the builder leaves current, right away.
CanvasBuild buildCanvas(const CRE_CanvasLayoutStr& info, int32_t sourceDocument,
                        int32_t* cancelFlag, ModalSession* session);

/// Runs the print plug-in of `menuTitle` on the current document (the canvas), then selects the
/// canvas document by its identifier and closes it without saving, only when it is then the
/// current document. True when it was closed; the print plug-in's result is its own business.
bool printAndCloseCanvas(const char* menuTitle, int32_t canvasDocument);

/// The message key of a failed build: "STR_ERR_MEM_ALLOC" for out of memory, else
/// "STR_INTERRUPTION_MSG".
const char* buildFailureMessage(int32_t build);

}  // namespace layout
