// The parts of the plug-in's own dialog: the setup panels, the preview control strip, the preview
// and the borderless-medium dialog that the main dialog drives.
//
// Not built yet: the colour, monochrome and history panels are stand-ins that leave their places
// in the window empty and refuse no values.
#pragma once

#include <memory>

#include "panels/main_dialog_parts.h"

namespace main_dialog {

/// The parts of one opening of the plug-in's dialog.
std::unique_ptr<MainDialogParts> makePlugInParts();

}  // namespace main_dialog
