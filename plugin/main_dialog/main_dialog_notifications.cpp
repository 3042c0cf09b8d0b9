// What the main dialog hears from its panels and from the print core, and the window changes
// its workers ask of the main thread.
#include "main_dialog.h"
#include "main_dialog_internal.h"
#include "printer/printer_function.h"
#include "rastercore/progress.h"

using UIMain = UIMain_ZORVEX_common_V600_PS;

namespace {

/// A percent from the core as the bar shows it: whole, from 0 to 100.
int wholePercent(double percent) {
    constexpr double kFull = 100;
    return percent > 0 ? static_cast<int>(percent < kFull ? percent : kFull) : 0;
}

}  // namespace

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

    // The print core tells its progress on the local centre, on its worker's thread; the objects
    // point at values that live only while the notification is delivered.
    auto& core = cf::NotificationCenter::localCenter();
    observe(core, rastercore::kChangeProgressValueNotification,
            [this](const cf::Notification& notification) {
                const auto* value = static_cast<const cf::Value*>(notification.object);
                if (value != nullptr && value->real()) {
                    changeProgressBar(*value->real());
                }
            });
    observe(core, rastercore::kChangeProgressStringNotification,
            [this](const cf::Notification& notification) {
                const auto* value = static_cast<const cf::Value*>(notification.object);
                if (value != nullptr && value->integer()) {
                    changeProgressBarString(static_cast<std::int32_t>(*value->integer()));
                }
            });
}

void UIMain::changeColorView() {
    // Both panels sit in the colour tab's host view; the colour mode decides which one shows.
    const bool mono = cData->colorMode() == main_dialog::kColorModeMono;
    if (monoSetupCtl != nullptr) {
        mono ? m_port.showWindow(monoSetupCtl->panelName())
             : m_port.closeWindow(monoSetupCtl->panelName());
    }
    if (colorSetupCtl != nullptr) {
        mono ? m_port.closeWindow(colorSetupCtl->panelName())
             : m_port.showWindow(colorSetupCtl->panelName());
    }
}

void UIMain::changePrinter() {
    getPrinterInfo();
    setPrinterInfoToSubView();
}

void UIMain::changeUnit() {
    if (pageSetupCtl != nullptr) {
        pageSetupCtl->initControls();
    }
}

void UIMain::changeUISetting() {
    if (Check_SupportInkChange_Printer(m_printerID) != 0) {
        getPrinterInfo();
    }
    if (previewCtl != nullptr) {
        previewCtl->initControls();
    }
    for (panels::kBaseClass* panel : setupPanels()) {
        if (panel != nullptr) {
            panel->initControls();
        }
    }
    cf::NotificationCenter::defaultCenter().post(kChangePreviewFrameSizeNotification);
}

void UIMain::changeProgressBar(double percent) {
    m_percent = percent;
    if (m_progressCls != nullptr) {
        m_progressCls->setProgressValue(wholePercent(percent));
    }
}

void UIMain::changeProgressBarString(std::int32_t message) {
    m_stringValue = message;
    if (m_progressCls != nullptr) {
        m_progressCls->setStatusMessage(message);
    }
}

void UIMain::checkShowProgressWindow() {
    if (m_progressCls != nullptr) {
        m_ShowProgWindow = m_progressCls->checkShowProgressWindow();
    }
}

void UIMain::setProgressValue() {
    if (m_progressCls != nullptr) {
        m_progressCls->setProgressValue(wholePercent(m_percent));
    }
}

void UIMain::setProgressStringValue() {
    if (m_progressCls != nullptr) {
        m_progressCls->setStatusMessage(m_stringValue);
    }
}

void UIMain::closeProgressWindow() {
    if (m_progressCls != nullptr) {
        m_progressCls->closeProgressWindow_forVPX();
    }
}
