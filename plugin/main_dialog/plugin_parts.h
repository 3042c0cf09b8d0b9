// The parts of the plug-in's own dialog: the setup panels, the preview control strip, the preview
// and the borderless-medium dialog that the main dialog drives.
//
// Not built yet: the page, colour, monochrome and history panels and the preview are stand-ins
// that leave their places in the window empty. The page panel's image-length check answers
// kNotBuiltYet and it shows no change of paper source, the stand-in panels refuse no values, and
// the image counts as lying on the page.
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
