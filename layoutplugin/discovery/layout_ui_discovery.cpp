// The print plug-ins installed in the host and the canvas-size lists, found when the dialog opens.
#include <system_error>

#include "actions/host_readers.h"
#include "discovery/print_plugin_discovery.h"
#include "layoutui/layout_ui.h"
#include "settings/layout_folders.h"

namespace layout {

namespace {

// The plug-ins' shared folder and its "Layout" folder, each made only when its parent is there.
void makeLayoutFolders() {
    std::error_code error;
    std::filesystem::create_directory(layoutSharedFolder(), error);
    makeLayoutFolder();
}

}  // namespace

int32_t LayoutUI_v200::OnInitLoad() {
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
