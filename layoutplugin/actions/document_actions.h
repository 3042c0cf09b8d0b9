// Host actions on documents: make, duplicate, select, close, resize, flatten, convert, canvas
// size, and the hand-over to a print plug-in. Each plays one host event and answers the host's
// first error widened with its sign, or 0.
#pragma once

#include <cstdint>

#include "actions/action_records.h"

namespace layout {

// Runs the print plug-in of that menu title on the current document, letting it show its dialog.
int32_t PERunPrintPlugIn(const char* menuName);
// Plays the notification event.
int32_t PENotify();
int32_t PENewDocMake(const PENewDocMakeInfoStr* info);
// Closes the current document without saving.
int32_t PEDocClose();
int32_t PEFlattenImage();
int32_t PEDocSelectID(uint32_t documentID);
// Duplicates the first document, under name when it is not null; the copy becomes current.
int32_t PEDuplicateDocToOtherDoc(const char* name);
int32_t PEChangeDocSize(const PEChangeDocSizeInfoStr* info);
// Converts the current document into the colour mode of that class.
int32_t PEColorConvert(uint32_t mode);
// Sets the canvas to width by height in unit, anchored by enumeration values of 'HrzL' and 'VrtL'.
int32_t PEChanbeCanvasSize(double width, double height, uint32_t unit, uint32_t horizontalAnchor,
                           uint32_t verticalAnchor);

}  // namespace layout
