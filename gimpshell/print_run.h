// One run of "Print with Stratoline…" on a GIMP image: the image described as the image-editing
// host describes it, the print plug-in loaded from beside the program, the host information
// record filled and the plug-in's print dialog run on it.
#pragma once

#include <libgimp/gimp.h>

#include <string>

namespace gimpshell {

/// The procedure's name in GIMP's procedure database.
inline constexpr char kProcedure[] = "plug-in-stratoline-print";

/// Prints `image` through the print plug-in's dialog; the status of the procedure, with what the
/// user is told in `*message` when it fails. An image that shows nothing is refused before the
/// dialog with a warning of GIMP's.
GimpPDBStatusType printImage(gint32 image, std::string* message);

}  // namespace gimpshell
