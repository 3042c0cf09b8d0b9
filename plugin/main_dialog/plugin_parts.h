// The parts of the plug-in's own dialog: the basic setup, page setup, colour, monochrome, history
// and maintenance panels, the preview control strip, the preview and the borderless-medium dialog
// that the main dialog drives.
#pragma once

#include <memory>

#include "panels/main_dialog_parts.h"

namespace main_dialog {

/// The parts of one opening of the plug-in's dialog.
std::unique_ptr<MainDialogParts> makePlugInParts();

}  // namespace main_dialog
