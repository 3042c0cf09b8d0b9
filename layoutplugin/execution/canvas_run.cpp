// One build and hand-over of a canvas document.
#include "execution/canvas_run.h"

#include "actions/document_actions.h"
#include "actions/host_readers.h"
#include "builder/canvas_builder.h"
#include "suites/layout_codes.h"

namespace layout {

namespace {

// The current document's identifier, 0 when it cannot be read.
int32_t currentDocumentID() {
    PEGettingDocumentInfoStr current{};
    return PEGettingDocument(&current) == kLayoutNoError ? current.DocumentID : 0;
}

}  // namespace

CanvasBuild buildCanvas(const CRE_CanvasLayoutStr& info, int32_t sourceDocument,
                        int32_t* cancelFlag, ModalSession* session) {
    CanvasBuild build;
    PEDocSelectID(static_cast<uint32_t>(sourceDocument));
    build.result = CreateCanvasImage(info, cancelFlag, session);
    if (build.result == kLayoutNoError) {
        const int32_t current = currentDocumentID();
        // A canvas that is not a document of its own is never closed.
        build.canvasDocument = current == sourceDocument ? 0 : current;
    }
    return build;
}

bool printAndCloseCanvas(const char* menuTitle, int32_t canvasDocument) {
    PERunPrintPlugIn(menuTitle);
    // The print plug-in may have left another document current, or closed the canvas itself.
    if (canvasDocument == 0 || PEDocSelectID(static_cast<uint32_t>(canvasDocument)) != 0 ||
        currentDocumentID() != canvasDocument) {
        return false;
    }
    return PEDocClose() == kLayoutNoError;
}

const char* buildFailureMessage(int32_t build) {
    return build == kLayoutOutOfMemory ? "STR_ERR_MEM_ALLOC" : "STR_INTERRUPTION_MSG";
}

}  // namespace layout
