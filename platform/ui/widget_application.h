// The application object a plug-in's windows need inside the host's process.
#pragma once

namespace ui {

/// Whether the process has an application object that shows windows. When it has none, one is
/// made, as an application loader makes it, with `programName` as its program's name; it refers
/// to its arguments and to the calling library's code for as long as it lives, which is the
/// process's life, so that library is kept loaded from then on.
bool haveWidgetApplication(const char* programName);

}  // namespace ui
