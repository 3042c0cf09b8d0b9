// The maintenance tab through the scripted port, with the shipped model-information bundle and a
// real settings model: its texts, and the change of the black ink through the confirmation and
// the ink dialog, which the settings model and the main window hear of only when both end with OK.
#include "panels/maintenance_setup_panel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "cf/notification_center.h"
#include "main_window_layout.h"
#include "scripted_port.h"
#include "subdialogs/ink_select.h"
#include "support/model_atlas_host.h"

namespace {

using dialogs_test::ScriptedPort;
using dialogs_test::TableStrings;
using panels::kMaintenanceSetupControl;
using subdialogs::kInkSelect;
using Panel = kMaintenanceSetupControl;

constexpr char kMainWindow[] = "PLMainUI";
// The printer's number, given to the panel together with the name "SL-7440", which the help page's
// path must contain.
constexpr std::int32_t kShippedPrinter = 7440;

// Plays the user's way through the ink change: a click on the panel's button, the confirmation,
// then the ink dialog. requestInkChange() scripts the whole way and notes what it sees inside the
// dialog in the fixture's counters, while an observer counts the notifications meant for the main
// window. The tests compare these with the ink code left in the model.
class MaintenanceSetup : public testing::Test {
  protected:
    MaintenanceSetup() {
        for (const char* layout : {kMainWindow, Panel::kLayout, kInkSelect::kLayout}) {
            port.layouts.insert(layout);
        }
        port.loadWindow(kMainWindow);
        port.key = kMainWindow;
        port.placePanel(Panel::kLayout, kMainWindow, main_dialog::kMaintenanceSetupView);
        panel.awakeFromNib();
        changes_ = cf::NotificationCenter::defaultCenter().addObserver(
            panels::kChangePrinterNotification, nullptr,
            [this](const cf::Notification&) { ++printerChanges; });
    }
    // These checks stand here and not in the constructor because ASSERT macros return from the
    // function, which a constructor does not allow.
    void SetUp() override {
        ASSERT_TRUE(atlas_.ready());
        ASSERT_EQ(panel.setPrinterInfo("SL-7440 127.0.0.1", "SL-7440", kShippedPrinter), 0u);
    }

    /// Clicks the ink change button; the user answers the confirmation with `alertAnswer` and
    /// then acts in the ink dialog, whose shown item is noted.
    void requestInkChange(int alertAnswer, std::function<void()> inDialog) {
        // The answer is queued before the click because confirmation and dialog both run inside
        // it. If the user cancels the confirmation, the callback below is not called and the
        // fixture's values stay as the test set them.
        port.alertResponses.push_back(alertAnswer);
        port.userDuringModalRun = [this, inDialog = std::move(inDialog)] {
            // Work posted to the port is carried out first, so that the pop-up is read in the
            // state the user would see.
            port.runPosted();
            dialogRuns++;
            keyBelowDialog = port.key;
            const auto& popUp = port.control(kInkSelect::kLayout, kInkSelect::kInkKindPopup);
            // With nothing selected the tag is noted as 0, which no ink in these tests uses.
            shownTag = popUp.selectedItem < 0 ? 0 : popUp.menu.at(popUp.selectedItem).tag;
            inDialog();
        };
        port.click(Panel::kLayout, Panel::kInkChangeButton);
    }
    void inDialog(const char* button) { port.click(kInkSelect::kLayout, button); }

    testsupport::ModelAtlasHost atlas_{ATLAS_SHIPPED_SHELL};
    ScriptedPort port;
    // Holds just the texts that need a real value. A key that is not in the table comes back as
    // itself, which SetsItsTexts and the checks of the alert's message rely on.
    TableStrings strings{{"MENU_INK_PHOTOBLACK", "Photo Black"},
                         {"MENU_INK_MATBLACK", "Matte Black"},
                         {"STEXT_HELP_RES_LOCALE", "English"}};
    kCommonDataClass_ZORVEX_common_V600_PS model;
    Panel panel{main_dialog::PartContext{port, &model, strings, nullptr}};
    int printerChanges = 0;
    int dialogRuns = 0;
    int shownTag = 0;
    std::string keyBelowDialog;

  private:
    cf::NotificationCenter::Observer changes_;
};

TEST_F(MaintenanceSetup, SetsItsTexts) {
    for (const auto& [name, key] : std::vector<std::pair<const char*, const char*>>{
             {Panel::kInkChangeTitle, "STEXT_INKCHANGE_TITLE"},
             {Panel::kInkChangeText, "STEXT_INKCHANGE_TEXT"},
             {Panel::kInkChangeButton, "STEXT_INKCHANGE_BUTTON"}}) {
        EXPECT_EQ(port.control(Panel::kLayout, name).text, key) << name;
    }
}

TEST_F(MaintenanceSetup, TheInkSystemChangesOnlyWhenBothTheConfirmationAndTheDialogEndWithOk) {
    // `current` and `stored` are the model's ink codes, `chosenTag` and `shownTag` the menu's
    // tags, and the two differ: tag 1, photo black, is stored as 2, and tag 2, matte black, as 3.
    // In "to matte" the code 2 shows tag 1, the user picks tag 2, and OK stores 3 and posts one
    // notification.
    struct Case {
        const char* what;
        std::int32_t current;
        int alertAnswer;
        int chosenTag;  // 0: the menu left as shown
        const char* button;
        int shownTag;
        std::int32_t stored;
        int notifications;
    };
    const Case cases[] = {
        // Any code but 3 shows photo black, which OK stores as 2.
        {"photo black kept", 1, ui::kAlertFirstButtonReturn, 0, subdialogs::kOkButton, 1, 2, 1},
        // Stored and posted even when nothing changed.
        {"same ink", 2, ui::kAlertFirstButtonReturn, 0, subdialogs::kOkButton, 1, 2, 1},
        {"to matte", 2, ui::kAlertFirstButtonReturn, 2, subdialogs::kOkButton, 1, 3, 1},
        {"to photo", 3, ui::kAlertFirstButtonReturn, 1, subdialogs::kOkButton, 2, 2, 1},
        {"dialog cancelled", 2, ui::kAlertFirstButtonReturn, 2, subdialogs::kCancelButton, 1, 2, 0},
        {"confirmation cancelled", 3, ui::kAlertSecondButtonReturn, 0, nullptr, 0, 3, 0},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.what);
        model.setCurrent_inksys(each.current);
        // The counters and the alerts belong to the fixture and would add up over the cases,
        // whereas the checks expect the numbers of a single run.
        printerChanges = 0;
        dialogRuns = 0;
        shownTag = 0;
        port.alerts.clear();
        requestInkChange(each.alertAnswer, [&] {
            if (each.chosenTag != 0) {
                ASSERT_TRUE(port.chooseMenuItem(kInkSelect::kLayout, kInkSelect::kInkKindPopup,
                                                {each.chosenTag}));
            }
            inDialog(each.button);
        });
        EXPECT_EQ(dialogRuns, each.button == nullptr ? 0 : 1);
        EXPECT_EQ(shownTag, each.shownTag);
        EXPECT_EQ(model.current_inksys(), each.stored);
        EXPECT_EQ(printerChanges, each.notifications);
        ASSERT_EQ(port.alerts.size(), 1u);
        EXPECT_EQ(port.alerts[0].style, ui::AlertStyle::warning);  // a caution before it acts
        EXPECT_EQ(port.alerts[0].message, "MESS_CHANGE_INK_SYSTEM");
        EXPECT_EQ(port.alerts[0].buttons,
                  (std::vector<std::string>{"STEXT_OK_BUTTON", "STEXT_CANCEL_BUTTON"}));
        // Whichever way the request ends, the main window must be the key window again.
        EXPECT_EQ(port.key, kMainWindow);
    }
}

TEST_F(MaintenanceSetup, TheInkDialogRunsAboveTheTabsWindowForThePanelsPrinter) {
    requestInkChange(ui::kAlertFirstButtonReturn, [this] {
        // Help leaves the dialog running, so the second click is needed to end it.
        port.click(kInkSelect::kLayout, subdialogs::kHelpButton);
        inDialog(subdialogs::kCancelButton);
    });
    EXPECT_EQ(keyBelowDialog, kMainWindow);  // key again after the confirmation
    // The port logs an opened page as a line starting with "open ". Its end must name the panel's
    // printer, the language from STEXT_HELP_RES_LOCALE and the page; the folder before them
    // depends on the machine and is not compared.
    const auto opened = std::find_if(port.log.begin(), port.log.end(), [](const std::string& line) {
        return line.starts_with("open ");
    });
    ASSERT_NE(opened, port.log.end());
    EXPECT_TRUE(opened->ends_with("/SL-7440/English/ink_change.html")) << *opened;
}

}  // namespace
