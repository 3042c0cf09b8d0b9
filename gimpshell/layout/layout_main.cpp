// stratoline-layout: the GIMP plug-in that puts "Canvas Wrap for Stratoline…" into the image
// window's Image menu and opens the canvas layout dialog on the image (layout_run.h). OK builds the
// wrapped canvas as a new image and hands it to "Print with Stratoline…"; the photo itself is left
// as it was.
#include <libgimp/gimp.h>

#include <string>

#include "layout_run.h"

namespace {

gchar* text(const char* value) {
    return const_cast<gchar*>(value);
}

void query() {
    static const GimpParamDef kArguments[] = {
        {GIMP_PDB_INT32, text("run-mode"), text("The run mode { RUN-INTERACTIVE (0) }")},
        {GIMP_PDB_IMAGE, text("image"), text("The photo to wrap around a canvas")},
        {GIMP_PDB_DRAWABLE, text("drawable"), text("Not used: the image is laid out as shown")},
    };
    gimp_install_procedure(gimpshell::kLayoutProcedure,
                           "Lay the image out as a wrapped canvas for a Stratoline printer",
                           "Opens the canvas layout dialog on the image, with its preview; OK "
                           "builds the wrapped canvas as a new image and prints it with "
                           "Stratoline. The image itself is not changed.",
                           "Stratoline", "Stratoline", "2026", "Canvas Wrap for Stratoline…",
                           "RGB*, GRAY*", GIMP_PLUGIN, G_N_ELEMENTS(kArguments), 0, kArguments,
                           nullptr);
    gimp_plugin_menu_register(gimpshell::kLayoutProcedure, "<Image>/Image");
}

void run(const gchar* name, gint argumentCount, const GimpParam* arguments, gint* resultCount,
         GimpParam** results) {
    static GimpParam values[2];
    static std::string message;
    gegl_init(nullptr, nullptr);
    GimpPDBStatusType status = GIMP_PDB_CALLING_ERROR;
    if (g_strcmp0(name, gimpshell::kLayoutProcedure) == 0 && argumentCount >= 2) {
        status = gimpshell::layOutCanvas(arguments[1].data.d_image, &message);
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
