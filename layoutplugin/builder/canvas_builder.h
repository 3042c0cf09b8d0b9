// The canvas builder: turns the current host document into a print-ready canvas-wrap document,
// entirely through played host actions, on a copy of it. The finished copy stays open and current;
// on a failure or a cancel the copy is closed again without saving, so the host is left as before.
#pragma once

#include <cstdint>

#include "builder/canvas_layout.h"

namespace layout {

class ModalSession;

/// Layer and snapshot names the builder gives.
inline constexpr const char* kCanvasFrontLayer = "Front";
inline constexpr const char* kCanvasSideLayer = "Side";
inline constexpr const char* kCanvasSnapshotSuffix = " Data";

/// Builds the canvas document that `layout` describes from the current document. After every host
/// step the builder gives `session` (null: none) one turn and then reads `*cancelFlag` (null: a
/// flag of its own that nothing sets); the flag is cleared at the start.
/// Returns 0, kLayoutUserCancelled when the flag was found set, or the first non-zero result of a
/// host action unchanged. The host's "openNewDocsAsTabs" preference keeps its value in every case.
int32_t CreateCanvasImage(const CRE_CanvasLayoutStr& layout, int32_t* cancelFlag,
                          ModalSession* session);

/// Releases a canvas layout record made with new; null does nothing.
void DeleateCanvasLayout(CRE_CanvasLayoutStr* layout);

}  // namespace layout
