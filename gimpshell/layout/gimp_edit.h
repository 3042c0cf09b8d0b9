// One edit of a GIMP image as the plug-in's history sees it: an undo group in GIMP and a state of
// the document's history named after the event, added when the edit took effect.
#pragma once

#include <libgimp/gimp.h>

#include <utility>

#include "document_codes.h"
#include "gimp_session.h"

namespace gimplayout {

/// Runs `edit` (answering a host error) on `image` inside one undo group; on success the history
/// gains the state `state`.
template <typename Edit>
HostError recordedEdit(GimpSession& session, gint32 image, const char* state, Edit&& edit) {
    gimp_image_undo_group_start(image);
    const HostError error = std::forward<Edit>(edit)();
    gimp_image_undo_group_end(image);
    if (error == layouthost::kHostOk) {
        session.history(image).record(state);
    }
    return error;
}

/// kHostOk when GIMP's procedure succeeded, else the host error of a step that could not run.
inline HostError succeeded(gboolean done) {
    return done ? layouthost::kHostOk : layouthost::kHostErrorUnavailable;
}

}  // namespace gimplayout
