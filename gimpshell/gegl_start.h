// GEGL as the shell's plug-in programs start it: they read and write their drawables' buffers in
// the drawables' own formats and run no GEGL operation, so GEGL is started without loading its
// operation modules, and babl without its cache of the conversion paths other programs measured
// (whose loading builds conversion tables of several hundred megabytes and takes a quarter of a
// second, at every start of a plug-in process).
#pragma once

namespace gimpshell {

/// Starts GEGL for the process; call once, before any buffer is had.
void startGegl();

}  // namespace gimpshell
