// The print plug-ins installed in the host and the canvas-size lists, found when the dialog opens.
#include "actions/host_readers.h"
#include "discovery/print_plugin_discovery.h"
#include "layoutui/layout_ui.h"
#include "settings/layout_folders.h"

namespace layout {

int32_t LayoutUI_v200::OnInitLoad() {
    // One that cannot be made is told when the dialog closes and cannot save into it.
    makeLayoutFolders();
    delXMLpreffile(XMLRT);
    double hostVersion = 0.0;
    PEGetHostVersion(nullptr, &hostVersion);
    findPrintPlugIns(hostVersion, XMLRT);
    if (XMLRT.DeviceCount == 0) {
        delXMLpreffile(XMLRT);
        return 1;
    }
    return loadCanvasLists(context.bundlePath, XMLRT);
}

}  // namespace layout
