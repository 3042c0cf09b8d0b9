// The print plug-in's windows and panels, as the Qt port builds them by name.
#pragma once

namespace plugin_windows {

/// Registers every layout of the plug-in under its name; calling it again changes nothing.
void registerPlugInWindows();

}  // namespace plugin_windows
