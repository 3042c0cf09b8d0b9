// The layout plug-in's files of the user that are there but refused (they cannot be read, or hold
// what their reader does not take): set aside beside themselves before the defaults that take
// their place are saved over their names, and remembered until the dialog has told the user. One
// that cannot be set aside stays as it is, and its writer leaves it so.
#pragma once

#include "cf/unreadable_file.h"

namespace layout {

/// The settings file and user canvas-size list refused since the dialog last took them.
cf::SetAsideFiles& unreadableLayoutFiles();

}  // namespace layout
