// What both plug-in programs of the shell tell GIMP: the image procedure they install and the
// answer of each run.
#pragma once

#include <libgimp/gimp.h>

#include <string>

namespace gimpshell {

/// What an image procedure says of itself in GIMP's procedure browser and menus.
struct ImageProcedure {
    const char* name;
    const char* blurb;
    const char* help;
    const char* menuLabel;
    const char* imageTypes;
    const char* imageArgument;     ///< what the procedure does with its image
    const char* drawableArgument;  ///< why the drawable is not used
    const char* menuPath;
};

/// Installs `procedure` with the three arguments of an image procedure (run mode, image,
/// drawable) and registers it in its menu.
void installImageProcedure(const ImageProcedure& procedure);

/// Hands GIMP a run's status and, when there is one, its message; both stay valid until the next
/// run, as GIMP asks.
void answerRun(GimpPDBStatusType status, std::string message, gint* resultCount,
               GimpParam** results);

}  // namespace gimpshell
