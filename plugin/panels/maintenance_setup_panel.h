// The maintenance tab of the print dialog: it changes the printer's black ink system. The user
// confirms the change, picks the black ink in the ink dialog, and on OK the settings model takes
// the new ink system and the main window hears of it (kChangePrinterNotification), rebuilding
// what depends on the printer. The tab keeps no state of its own.
#pragma once

#include "dialogs/dialog_notifications.h"
#include "panels/main_dialog_parts.h"

namespace panels {

/// Posted on the default centre, with no object, after the ink system was changed.
using dialogs::kChangePrinterNotification;

class kMaintenanceSetupControl : public kBaseClass {
  public:
    /// The panel's layout and its controls' object names.
    static constexpr char kLayout[] = "PLMaintenanceSetup";
    static constexpr char kInkChangeTitle[] = "kInkChangeTitle";
    static constexpr char kInkChangeText[] = "kInkChangeText";
    static constexpr char kInkChangeButton[] = "kInkChangeButton";

    explicit kMaintenanceSetupControl(const main_dialog::PartContext& context);
    ~kMaintenanceSetupControl() override;

    /// Sets the texts and connects the ink change button.
    void setControlString() override;

  private:
    /// Asks "MESS_CHANGE_INK_SYSTEM"; on OK runs the ink dialog over the model's ink system and
    /// stores the dialog's choice when it ends with OK.
    void requestInkChange();

    bool m_connected = false;
};

}  // namespace panels
