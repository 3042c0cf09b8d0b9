// One run of "Canvas Wrap for Stratoline…" on a GIMP image: the layout plug-in loaded from beside
// the program and its entry called for its menu command on the host's suites, whose executor
// works on GIMP's images; the print procedure of the print plug-in is offered in the host's menu,
// so that the layout plug-in hands its canvas to it.
#pragma once

#include <libgimp/gimp.h>

#include <string>

namespace gimpshell {

/// The procedure's name in GIMP's procedure database.
inline constexpr char kLayoutProcedure[] = "plug-in-stratoline-canvas-wrap";

/// Runs the layout plug-in's dialog on `image`; the status of the procedure, with what the user
/// is told in `*message` when it fails. An image that shows nothing is refused before the dialog
/// with a warning of GIMP's.
GimpPDBStatusType layOutCanvas(gint32 image, std::string* message);

}  // namespace gimpshell
