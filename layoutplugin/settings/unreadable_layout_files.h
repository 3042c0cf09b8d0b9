// The layout plug-in's files of the user that are there but cannot be read: set aside beside
// themselves before the defaults that take their place are saved over their names, and remembered
// until the dialog has told the user.
#pragma once

#include "cf/unreadable_file.h"

namespace layout {

/// The settings file and user canvas-size list set aside since the dialog last took them.
cf::SetAsideFiles& unreadableLayoutFiles();

}  // namespace layout
