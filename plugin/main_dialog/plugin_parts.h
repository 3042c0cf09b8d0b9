// The parts of the plug-in's own dialog: the setup panels, the preview control strip, the preview
// and the borderless-medium dialog that the main dialog drives.
//
// Not built yet: every part is a stand-in that leaves its place in the window empty. Where a
// value is asked of one it answers kNotBuiltYet, no panel refuses its values, the image counts
// as lying on the page, and the borderless-medium dialog chooses no medium.
#pragma once

#include <cstdint>
#include <memory>

#include "panels/main_dialog_parts.h"

namespace main_dialog {

/// What a part that is not built yet answers where a code is asked of it; no alert names it.
inline constexpr std::uint32_t kNotBuiltYet = 0xFFFFFFFF;

/// The parts of one opening of the plug-in's dialog.
std::unique_ptr<MainDialogParts> makePlugInParts();

}  // namespace main_dialog
