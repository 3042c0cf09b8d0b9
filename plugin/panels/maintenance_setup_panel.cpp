#include "panels/maintenance_setup_panel.h"

#include <string>

#include "cf/notification_center.h"
#include "dialogs/alert.h"
#include "subdialogs/ink_select.h"

namespace panels {
namespace {

constexpr char kInkChangeConfirmation[] = "MESS_CHANGE_INK_SYSTEM";

}  // namespace

kMaintenanceSetupControl::kMaintenanceSetupControl(const main_dialog::PartContext& context)
    : kBaseClass(context.port, kLayout, context.cData, context.strings, context.bundle) {}

kMaintenanceSetupControl::~kMaintenanceSetupControl() {
    if (m_connected) {
        m_port.onAction(m_panel, kInkChangeButton, nullptr);
    }
}

void kMaintenanceSetupControl::setControlString() {
    m_port.setText(m_panel, kInkChangeTitle, m_nsBundle.text("STEXT_INKCHANGE_TITLE"));
    m_port.setText(m_panel, kInkChangeText, m_nsBundle.text("STEXT_INKCHANGE_TEXT"));
    m_port.setText(m_panel, kInkChangeButton, m_nsBundle.text("STEXT_INKCHANGE_BUTTON"));
    m_port.onAction(m_panel, kInkChangeButton, [this] { requestInkChange(); });
    m_connected = true;
}

void kMaintenanceSetupControl::requestInkChange() {
    // The tab's window, key again after the alert and the parent of the ink dialog.
    const std::string window = m_port.keyWindow();
    // The printer changes its black ink only with the right cartridge in place: a caution.
    if (kAlert_ZORVEX_common_V600_PS::askBefore(
            m_port, window, m_nsBundle, m_nsBundle.text(kInkChangeConfirmation), "STEXT_OK_BUTTON",
            ui::AlertStyle::warning) != ui::kAlertFirstButtonReturn) {
        return;
    }
    subdialogs::kInkSelect dialog(m_port);
    if (dialog.show(m_nsBundle, m_cfPrinterShortName, m_printerID, cData->current_inksys()) != 1) {
        return;
    }
    cData->setCurrent_inksys(dialog.getInkKind());
    cf::NotificationCenter::defaultCenter().post(kChangePrinterNotification);
}

}  // namespace panels
