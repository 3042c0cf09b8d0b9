/*
 * Declares an image procedure to GIMP from a record of texts, and packs the outcome of a run into
 * the values GIMP reads back: a status and an optional message.
 */
#include "plugin_procedure.h"

#include <utility>

namespace gimpshell {
namespace {

// libgimp's tables take texts as gchar* although it never writes to them.
gchar* text(const char* value) {
    return const_cast<gchar*>(value);
}

// The status, and the message when there is one.
constexpr int kMostResults = 2;

}  // namespace

void installImageProcedure(const ImageProcedure& procedure) {
    const GimpParamDef arguments[] = {
        {GIMP_PDB_INT32, text("run-mode"), text("The run mode { RUN-INTERACTIVE (0) }")},
        {GIMP_PDB_IMAGE, text("image"), text(procedure.imageArgument)},
        {GIMP_PDB_DRAWABLE, text("drawable"), text(procedure.drawableArgument)},
    };
    gimp_install_procedure(procedure.name, procedure.blurb, procedure.help, "Stratoline",
                           "Stratoline", "2026", procedure.menuLabel, procedure.imageTypes,
                           GIMP_PLUGIN, G_N_ELEMENTS(arguments), 0, arguments, nullptr);
    // The menu entry refers to the procedure by name, so the installation has to come first.
    gimp_plugin_menu_register(procedure.name, procedure.menuPath);
}

void answerRun(GimpPDBStatusType status, std::string message, gint* resultCount,
               GimpParam** results) {
    static GimpParam values[kMostResults];
    // The second result points into this string's buffer, so both are static to outlive the call;
    // the next call overwrites them.
    static std::string lastMessage;
    lastMessage = std::move(message);
    values[0].type = GIMP_PDB_STATUS;
    values[0].data.d_status = status;
    *resultCount = 1;
    // Without a message the count stays 1, which hides a second entry that an earlier call may
    // have filled.
    if (!lastMessage.empty()) {
        values[1].type = GIMP_PDB_STRING;
        values[1].data.d_string = text(lastMessage.c_str());
        *resultCount = kMostResults;
    }
    *results = values;
}

}  // namespace gimpshell
