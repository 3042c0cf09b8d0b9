// stratoline-print: the GIMP plug-in that puts "Print with Stratoline…" into the image window's
// File menu and opens the Stratoline print dialog on the image (print_run.h). GIMP starts the
// program once to ask for its procedure and once for each run; the dialog opens whatever the run
// mode, since the print's settings are made in it.
#include <libgimp/gimp.h>

#include <string>

#include "print_run.h"

namespace {

// The plug-in reads each row once, so GEGL needs no more cache than a few bands.
constexpr guint64 kTileCacheBytes = 32ull << 20;

gchar* text(const char* value) {
    return const_cast<gchar*>(value);
}

void query() {
    static const GimpParamDef kArguments[] = {
        {GIMP_PDB_INT32, text("run-mode"), text("The run mode { RUN-INTERACTIVE (0) }")},
        {GIMP_PDB_IMAGE, text("image"), text("The image to print")},
        {GIMP_PDB_DRAWABLE, text("drawable"), text("Not used: the image is printed as shown")},
    };
    gimp_install_procedure(gimpshell::kProcedure, "Print the image on a Stratoline printer",
                           "Opens the Stratoline print dialog on the image, with its preview; "
                           "Print sends the image to the printer chosen there.",
                           "Stratoline", "Stratoline", "2026", "Print with Stratoline…", "*",
                           GIMP_PLUGIN, G_N_ELEMENTS(kArguments), 0, kArguments, nullptr);
    gimp_plugin_menu_register(gimpshell::kProcedure, "<Image>/File/Send");
}

void run(const gchar* name, gint argumentCount, const GimpParam* arguments, gint* resultCount,
         GimpParam** results) {
    static GimpParam values[2];
    static std::string message;
    gegl_init(nullptr, nullptr);
    g_object_set(gegl_config(), "tile-cache-size", kTileCacheBytes, nullptr);
    GimpPDBStatusType status = GIMP_PDB_CALLING_ERROR;
    if (g_strcmp0(name, gimpshell::kProcedure) == 0 && argumentCount >= 2) {
        status = gimpshell::printImage(arguments[1].data.d_image, &message);
    }
    values[0].type = GIMP_PDB_STATUS;
    values[0].data.d_status = status;
    *resultCount = 1;
    if (!message.empty()) {
        values[1].type = GIMP_PDB_STRING;
        values[1].data.d_string = text(message.c_str());
        *resultCount = 2;
    }
    *results = values;
}

const GimpPlugInInfo PLUG_IN_INFO = {nullptr, nullptr, query, run};

}  // namespace

MAIN()
