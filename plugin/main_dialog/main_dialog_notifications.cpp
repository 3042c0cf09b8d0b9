// What the main dialog hears from its panels (the print core's progress reaches the progress
// run, dialogs/progress_run.h).
#include "main_dialog.h"
#include "main_dialog_internal.h"
#include "printer/printer_function.h"

using UIMain = UIMain_ZORVEX_common_V600_PS;

// The handlers capture this object, so the observers are kept in m_observers, which tearDown() and
// the destructor clear. prepareWindow() calls this once, before the model is loaded; a second call
// would add a second set and run each handler twice.
void UIMain::setNotifications() {
    auto& center = cf::NotificationCenter::defaultCenter();
    const auto observe = [this](cf::NotificationCenter& at, const char* name, auto handler) {
        m_observers.push_back(at.addObserver(name, nullptr, std::move(handler)));
    };
    observe(center, kChangeColorNotification,
            [this](const cf::Notification&) { changeColorView(); });
    observe(center, kChangePrinterNotification,
            [this](const cf::Notification&) { changePrinter(); });
    observe(center, kChangeUnitNotification, [this](const cf::Notification&) { changeUnit(); });
    observe(center, kChangeUISettingNotification,
            [this](const cf::Notification&) { changeUISetting(); });
}

// Shows one panel and closes the other, so the two never share the view. A panel that was not made
// is skipped on its own, without affecting the other.
void UIMain::changeColorView() {
    // Both panels sit in the colour tab's host view; the colour mode decides which one shows.
    const bool mono = cData->colorMode() == color_modes::kMonochromePhoto;
    if (monoSetupCtl != nullptr) {
        mono ? m_port.showWindow(monoSetupCtl->panelName())
             : m_port.closeWindow(monoSetupCtl->panelName());
    }
    if (colorSetupCtl != nullptr) {
        mono ? m_port.closeWindow(colorSetupCtl->panelName())
             : m_port.showWindow(colorSetupCtl->panelName());
    }
}

// The order matters: the printer's information is read anew first, then handed to the panels,
// which would otherwise be filled from the previous printer.
void UIMain::changePrinter() {
    getPrinterInfo();
    setPrinterInfoToSubView();
}

// Of the panels, just page setup is refreshed for a new unit.
void UIMain::changeUnit() {
    if (pageSetupCtl != nullptr) {
        pageSetupCtl->initControls();
    }
}

// Goes from source to display: printer information for models whose ink can change, then the
// preview strip, then the panels.
void UIMain::changeUISetting() {
    if (Check_SupportInkChange_Printer(m_printerID) != 0) {
        getPrinterInfo();
    }
    if (previewCtl != nullptr) {
        previewCtl->initControls();
    }
    for (panels::kBaseClass* panel : setupPanels()) {
        // The array has a fixed six places, and a panel that was not made leaves a null in its
        // place.
        if (panel != nullptr) {
            panel->initControls();
        }
    }
    // Posted last, so whoever listens finds the strip and the panels already refreshed.
    cf::NotificationCenter::defaultCenter().post(kChangePreviewFrameSizeNotification);
}
