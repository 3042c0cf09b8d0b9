// The canvas layout record that the build and the preview read, made from the dialog's settings
// and the current document.
#pragma once

#include <cstdint>

#include "actions/action_records.h"
#include "builder/canvas_layout.h"
#include "settings/layout_settings.h"

namespace layout {

/// What the canvas document's name adds to the document's title.
inline constexpr const char* kCanvasNameSuffix = "_GalleryWrap";

/// Fills `info` from `settings` (lengths in pixels at RESOLUTION_EDIT) and `document`. An edge
/// type outside the menu leaves LayoutSelect, FillColor and GaussianPix as they were.
void fillCanvasLayout(const UICanvasSettingsStr& settings, const PEGettingDocumentInfoStr& document,
                      CRE_CanvasLayoutStr& info);

}  // namespace layout
