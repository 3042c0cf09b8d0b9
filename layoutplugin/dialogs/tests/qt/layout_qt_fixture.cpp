/*
 * Sets up what the Qt dialog tests share and makes their sample printer list. The bundle is opened
 * first, because both the string table and the port are built from it, and the windows are
 * registered last. Destruction runs the waiting events once more while port, strings and bundle
 * still exist.
 */
#include "layout_qt_fixture.h"

#include "laid_out_check.h"
#include "layout_windows.h"
#include "qt/settle_events.h"
#include "settings/text_field.h"

namespace layout::qttest {
namespace {

std::shared_ptr<const cf::Bundle> openStagedBundle() {
    return std::shared_ptr<const cf::Bundle>(cf::Bundle::open(LAYOUT_RESOURCES).release());
}

}  // namespace

LayoutQtDialogs::LayoutQtDialogs()
    : bundle(openStagedBundle()), strings(bundle), port(strings, bundle->resourcesPath()) {
    layout_windows::registerLayoutWindows();
}

LayoutQtDialogs::~LayoutQtDialogs() {
    settle(0);
}

void LayoutQtDialogs::settle(int milliseconds) {
    ::qttest::settleEvents(milliseconds);
}

void expectLaidOutForAPerson(QWidget* window) {
    dialogs_qt_test::expectLaidOutForAPerson(window, {"STR_"});
}

XMLFileDataInfoStr threePrinters() {
    XMLFileDataInfoStr info;
    for (const char* name :
         {"Studio SL-7440", "Print Room SL-9440 (second floor)", "Proofing SL-5440"}) {
        XMLDATADeviceStr device{};
        copyTextField(name, device.PrinterName);
        copyTextField("Zel SL Print Plug-In...", device.PrintPlugin);
        info.DeviceData.push_back(device);
    }
    // The count follows the records, here 3, so the two agree.
    info.DeviceCount = static_cast<int32_t>(info.DeviceData.size());
    return info;
}

}  // namespace layout::qttest
