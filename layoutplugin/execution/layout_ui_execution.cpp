// The layout dialog's OK: the canvas layout record, the size check, the choice of the print
// plug-in, the build under the wait window, the hand-over and the close of the canvas document.
#include "dialogs/layout_alert.h"
#include "dialogs/select_plugin_panel.h"
#include "dialogs/wait_dialog.h"
#include "execution/canvas_layout_fill.h"
#include "execution/canvas_run.h"
#include "execution/output_size_check.h"
#include "layoutui/layout_ui.h"

namespace layout {

int32_t LayoutUI_v200::StartPreExec() {
    // The controls are read before they are shown again.
    int32_t errors = GetUpdata();
    errors += SetUpdata();
    fillCanvasLayout(cvuiSet, CurrentDocInfo, info);
    return errors;
}

void LayoutUI_v200::clickedOk() {
    if (StartPreExec() != 0) {
        return;
    }
    if (!outputSizeFits(info)) {
        cAlert::showAlert(context.port, context.strings,
                          context.strings.text("STR_ERR_OUTSIZEOVER"), kAlertInputError);
        return;
    }
    if (XMLRT.DeviceCount >= 2) {
        SelectPlugInPanel panel(context.port, context.strings);
        if (!panel.showDlg(cvuiSet.dev, &XMLRT)) {
            return;
        }
        cvuiSet.dev = panel.getSelectPlulgIn();
    } else {
        cvuiSet.dev = 0;
    }
    StartExec();
}

int32_t LayoutUI_v200::StartExec() {
    if (cvuiSet.dev < 0 || cvuiSet.dev >= XMLRT.DeviceCount) {
        return static_cast<int32_t>(kLayoutParm);
    }
    context.port.closeWindow(kWindow);
    int32_t cancelled = 0;
    CanvasBuild build;
    {
        WaiteDialog wait(context.port, context.strings);
        wait.waiteSetup(&cancelled);
        wait.PreviewStart();
        build = buildCanvas(info, CurrentDocInfo.DocumentID, &cancelled, wait.progressSession());
        wait.PreviewEnd();
    }
    if (build.result == kLayoutNoError) {
        const XMLDATADeviceStr& device = XMLRT.DeviceData[static_cast<std::size_t>(cvuiSet.dev)];
        printAndCloseCanvas(device.PrintPlugin, build.canvasDocument);
    }
    context.port.showWindow(kWindow);
    if (build.result != kLayoutNoError) {
        showError(buildFailureMessage(build.result));
    }
    return build.result;
}

}  // namespace layout
