// The layout plug-in's windows, as the Qt port builds them by name.
#pragma once

namespace layout_windows {

/// Registers every layout of the plug-in under its name; calling it again changes nothing.
void registerLayoutWindows();

}  // namespace layout_windows
