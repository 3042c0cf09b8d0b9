// What the small dialogs' tests share: the scripted port with the layout plug-in's windows known,
// and a string table in memory with the texts the dialogs show.
#pragma once

#include "scripted_port.h"

namespace layout::dialogtest {

inline ::dialogs_test::TableStrings layoutTexts() {
    return {{"STR_MAIN_OK", "OK"},
            {"STR_MAIN_CANCEL", "Cancel"},
            {"STR_MAIN_YES", "Yes"},
            {"STR_MAIN_NO", "No"},
            {"STR_MAIN_YES2", "Continue"},
            {"STR_MAIN_NO2", "Stop"},
            {"STR_INTERRUPTION", "Stop"},
            {"STR_WAIT_INFO_STAND", "Working. Please wait…"},
            {"STR_WAIT_INFO_CANCEL", "Stopping. Please wait…"},
            {"STR_DLGTITLE_SELECTPLGIN", "Select a Printer"},
            {"STR_SELECTPRINTER_SELECT_TITLE", "Print the canvas with:"},
            {"STR_VERSIONDLG_TITLE", "About"},
            {"STR_PLUGIN_NAME", "Layout Plug-in"},
            {"STR_VERSIONDLG_VERSION", "Version "},
            {"STR_VERSIONDLG_COPYRIGHT", "Copyright line"},
            {"STR_VERSIONDLG_RESERVE", "Reserved line"},
            {"STR_ERR_HELPFILE", "No help page."},
            {"country_cord", "en"}};
}

struct ScriptedLayoutPort : ::dialogs_test::ScriptedPort {
    ScriptedLayoutPort() { layouts.insert({"SelectPlugInPanel", "WaiteDialog", "VersionDialog"}); }
};

}  // namespace layout::dialogtest
