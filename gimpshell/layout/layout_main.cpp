// stratoline-layout: the GIMP plug-in that puts "Canvas Wrap for Stratoline…" into the image
// window's Image menu and opens the canvas layout dialog on the image (layout_run.h). OK builds the
// wrapped canvas as a new image and hands it to "Print with Stratoline…"; the photo itself is left
// as it was.
#include <libgimp/gimp.h>

#include <string>
#include <utility>

#include "gegl_start.h"
#include "layout_run.h"
#include "plugin_procedure.h"

namespace {

void query() {
    gimpshell::installImageProcedure({
        .name = gimpshell::kLayoutProcedure,
        .blurb = "Lay the image out as a wrapped canvas for a Stratoline printer",
        .help = "Opens the canvas layout dialog on the image, with its preview; OK builds the "
                "wrapped canvas as a new image and prints it with Stratoline. The image itself is "
                "not changed.",
        .menuLabel = "Canvas Wrap for Stratoline…",
        .imageTypes = "RGB*, GRAY*",
        .imageArgument = "The photo to wrap around a canvas",
        .drawableArgument = "Not used: the image is laid out as shown",
        .menuPath = "<Image>/Image",
    });
}

void run(const gchar* name, gint argumentCount, const GimpParam* arguments, gint* resultCount,
         GimpParam** results) {
    gimpshell::startGegl();
    std::string message;
    GimpPDBStatusType status = GIMP_PDB_CALLING_ERROR;
    if (g_strcmp0(name, gimpshell::kLayoutProcedure) == 0 && argumentCount >= 2) {
        status = gimpshell::layOutCanvas(arguments[1].data.d_image, &message);
    }
    gimpshell::answerRun(status, std::move(message), resultCount, results);
}

const GimpPlugInInfo PLUG_IN_INFO = {nullptr, nullptr, query, run};

}  // namespace

MAIN()
