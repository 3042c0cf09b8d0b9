// The two small pictures of the current host document that the layout preview draws: a
// duplicate of the document is flattened, made at most 400 pixels, converted to RGB and written
// through the host's web export as a JPEG in the temporary folder, once as it is and once
// blurred. The user's document is never changed. The wait window's session gets a turn after
// every host step, and the work stops when its cancel flag is set.
#pragma once

#include <cstdint>

#include "actions/action_records.h"
#include "builder/modal_session.h"
#include "preview/preview_area.h"

namespace layout {

/// Makes document `documentID` current (0: the current one), reads its properties into
/// `document` and loads the preview's pictures. Answers 0, kLayoutColorModeNotSupported,
/// kLayoutBitDepthNotSupported, kLayoutUserCancelled, kLayoutTemporaryFileFailed or the first
/// failing host step's error; whatever it answers, the duplicate is closed, the host's tabs
/// preference is as it was and the temporary file is gone.
int32_t loadPreviewPictures(uint32_t documentID, int32_t* cancelFlag, ModalSession* session,
                            PEGettingDocumentInfoStr& document, PreviewArea& preview);

}  // namespace layout
