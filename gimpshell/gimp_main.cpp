// stratoline-print: the GIMP plug-in that puts "Print with Stratoline…" into the image window's
// File menu and opens the Stratoline print dialog on the image (print_run.h). GIMP starts the
// program once to ask for its procedure and once for each run; the dialog opens whatever the run
// mode, since the print's settings are made in it.
#include <libgimp/gimp.h>

#include <string>
#include <utility>

#include "gegl_start.h"
#include "plugin_procedure.h"
#include "print_run.h"

namespace {

// The plug-in reads each row once, so GEGL needs no more cache than a few bands.
constexpr guint64 kTileCacheBytes = 32ull << 20;

void query() {
    gimpshell::installImageProcedure({
        .name = gimpshell::kProcedure,
        .blurb = "Print the image on a Stratoline printer",
        .help = "Opens the Stratoline print dialog on the image, with its preview; Print sends "
                "the image to the printer chosen there.",
        .menuLabel = "Print with Stratoline…",
        .imageTypes = "*",
        .imageArgument = "The image to print",
        .drawableArgument = "Not used: the image is printed as shown",
        .menuPath = "<Image>/File/Send",
    });
}

void run(const gchar* name, gint argumentCount, const GimpParam* arguments, gint* resultCount,
         GimpParam** results) {
    gimpshell::startGegl();
    g_object_set(gegl_config(), "tile-cache-size", kTileCacheBytes, nullptr);
    std::string message;
    GimpPDBStatusType status = GIMP_PDB_CALLING_ERROR;
    if (g_strcmp0(name, gimpshell::kProcedure) == 0 && argumentCount >= 2) {
        status = gimpshell::printImage(arguments[1].data.d_image, &message);
    }
    gimpshell::answerRun(status, std::move(message), resultCount, results);
}

const GimpPlugInInfo PLUG_IN_INFO = {nullptr, nullptr, query, run};

}  // namespace

MAIN()
