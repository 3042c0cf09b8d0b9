// The colour-matching options dialog through the scripted port, with the shipped
// model-information bundle and real version 2 and version 4 sRGB profiles made by lcms2: the black
// point box by the engine, the host's engine that is not installed, the confirmations of a black
// point setting other than the host's, the engine menu locked by a version 4 profile, OK, Cancel,
// Defaults and Help.
#include "subdialogs/icc_option.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "cf/value.h"
#include "scripted_port.h"
#include "srgb_profiles.h"
#include "support/model_atlas_host.h"
#include "support/scoped_variable.h"
#include "support/temporary_folder.h"
#include "test_printers.h"
#include "window_names.h"

namespace {

using dialogs_test::ScriptedPort;
using dialogs_test::TableStrings;
using Icc = subdialogs::kICCOption;
using subdialogs_test::Bytes;
using subdialogs_test::kMainWindow;
using subdialogs_test::kShippedPrinter;
using subdialogs_test::kUnknownPrinter;
using subdialogs_test::srgbProfile;
using subdialogs_test::writeFile;

// The fixture's string table has no entry for the dialog's message keys, and the tests expect such
// a key to come back as its own text. An alert's message can therefore be compared with the key
// itself.
constexpr char kIccDialog[] = "PLICCOption";
constexpr char kNoHostEngine[] = "MESS_MSG_NO_INSTALL_ADOBE_CMM";
constexpr char kEditorConfirmation[] = "MESS_CHANGE_BLACKSPOT_CORRECT_PH";
constexpr char kPhotoApplicationConfirmation[] = "MESS_CHANGE_BLACKSPOT_CORRECT_VPX";
// An alert answers by the position of the pressed button, not by its text. These two names hold
// only while OK is the first button and Cancel the second, the order that the confirmation test
// checks in the alert's button list.
constexpr int kOk = ui::kAlertFirstButtonReturn;
constexpr int kCancel = ui::kAlertSecondButtonReturn;

/// The version field of an ICC header: bytes 8 to 11, big-endian.
std::uint32_t headerVersion(const Bytes& bytes) {
    // Each byte is widened to 32 unsigned bits before the shift, because a plain byte would be
    // promoted to a signed int, which a shift by 24 can overflow. The bytes 02 10 00 00 give
    // 0x02100000. A profile shorter than twelve bytes throws from at() instead of being read past
    // its end.
    return static_cast<std::uint32_t>(bytes.at(8)) << 24 |
           static_cast<std::uint32_t>(bytes.at(9)) << 16 |
           static_cast<std::uint32_t>(bytes.at(10)) << 8 | bytes.at(11);
}

/// What the opener hands the dialog besides the record.
struct Opening {
    // A test names only the fields it changes, with designated initialisers, which must follow
    // this order of declaration. `firstBPC` is the host's own black point value: a box that
    // differs from it is what brings up the confirmation.
    std::uint8_t hostType = kHostTypeImageEditor;
    std::uint8_t installed = 1;
    std::uint8_t firstBPC = 0;
    std::int32_t printer = kShippedPrinter;
};

// Runs the real dialog against a scripted port. run() opens it over `values`, the test's function
// plays the user during the modal run, and the small helpers read back controls, alerts and log.
// Each test gets a new fixture, but the cases of a loop share one port and one record, so a loop
// sets or clears whatever an earlier case may have changed before it checks it again.
class IccOption : public testing::Test {
  protected:
    IccOption() {
        port.layouts.insert(kIccDialog);
        port.layouts.insert(kMainWindow);
        port.loadWindow(kMainWindow);
        port.key = kMainWindow;
        // The display variable already names v2.icc by now, since members are initialised before
        // this body runs. The files only have to exist before the first dialog is shown.
        writeFile(folder / "v2.icc", v2);
        writeFile(folder / "v4.icc", v4);
    }

    /// Shows the dialog over `values` with the source profile `profile`; the user acts while it
    /// runs. The dialog's answer.
    std::uint8_t run(const Opening& opening, std::function<void()> acts,
                     ProfileTable profile = {}) {
        Icc dialog(port);
        port.userDuringModalRun = [this, acts = std::move(acts)] {
            port.runPosted();
            // The constructor made the main window key, so the dialog has to be made key here.
            // Otherwise the check that the key window is the main one after OK would hold even if
            // closing the dialog gave nothing back.
            port.key = kIccDialog;
            acts();
        };
        // The model name is built from the printer number, and the help pages are looked up under
        // it: the shipped printer gives SL-7440, the folder name the help tests expect in the
        // page's path. The dialog gets the address of `values`, so a test sees directly whether
        // the record was written.
        return dialog.show(strings, "SL-" + std::to_string(opening.printer), opening.printer,
                           opening.hostType, opening.installed, opening.firstBPC, profile, &values);
    }
    // The table only points into `bytes` and owns nothing, so the bytes must outlive the dialog's
    // run. Pass a fixture member or a variable of the test, not a temporary, whose storage would
    // be gone before the dialog reads it.
    ProfileTable bytesOf(const Bytes& bytes) const {
        return {bytes.data(), static_cast<std::uint32_t>(bytes.size()), nullptr};
    }
    ScriptedPort::Control& control(const char* name) { return port.control(kIccDialog, name); }
    void click(const char* name) { port.click(kIccDialog, name); }
    bool chooseEngine(std::int32_t engine) {
        return port.chooseMenuItem(kIccDialog, Icc::kConvertEnginePopup, {engine});
    }
    // Without a selected item the answer is -1, which is neither engine's tag, so a menu that
    // shows nothing fails a comparison with 1 or 2.
    int selectedEngine() {
        return port.selectedMenuTag(kIccDialog, Icc::kConvertEnginePopup).value_or(-1);
    }
    /// The black point box as shown: (checked, enabled).
    std::pair<bool, bool> blackPointBox() {
        return {control(Icc::kBlackCorectChk).checked, control(Icc::kBlackCorectChk).enabled};
    }
    std::vector<std::string> alertMessages() const {
        std::vector<std::string> messages;
        for (const ui::Alert& alert : port.alerts) {
            messages.push_back(alert.message);
        }
        return messages;
    }
    // The port's log holds other events too, so only its "open " lines are kept, in order. An
    // attempt is logged even when the workspace cannot open the page, which lets the tests tell a
    // page that failed from one that was not asked for.
    std::vector<std::string> opened() const {
        std::vector<std::string> pages;
        std::copy_if(port.log.begin(), port.log.end(), std::back_inserter(pages),
                     [](const std::string& line) { return line.starts_with("open "); });
        return pages;
    }

    testsupport::ModelAtlasHost atlas_{ATLAS_SHIPPED_SHELL};
    // The order of these members matters: `displayV2` is built from `folder`, and `display_` from
    // `displayV2`. Destruction runs the other way, so the variable's scope ends before the folder
    // it points into is gone.
    testsupport::TemporaryFolder folder;
    const Bytes v2 = srgbProfile(2.1);
    const Bytes v4 = srgbProfile(4.3);
    // The display's profile is version 2 unless a test says otherwise.
    const std::string displayV2 = (folder / "v2.icc").string();
    testsupport::ScopedVariable display_{"STRATOLINE_DISPLAY_PROFILE", displayV2.c_str()};
    ScriptedPort port;
    // Only texts that must differ from their keys are listed. The two menu titles show that the
    // items go through the table, and the locale text becomes a folder of the help path, as in
    // /SL-7440/English/cmm_choice.html.
    TableStrings strings{{"MENU_NORMAL_CMM", "Own matching"},
                         {"MENU_ADOBE_CMM", "Host engine"},
                         {"STEXT_HELP_RES_LOCALE", "English"}};
    ICCOptionValues values{.convertEngine = 2, .blackCorect = 0, .paperColor = 0, .reserved = 0};
};

// The version 4 tests rest on this one: with profiles of another version their cases would prove
// nothing. The major version fills the first byte and the minor the upper half of the second, so
// 2.1 reads 0x0210 and 4.3 reads 0x0430 in the upper sixteen bits.
TEST_F(IccOption, TheProfilesAreOfTheVersionsTheyClaim) {
    EXPECT_EQ(headerVersion(v2), 0x02100000u);
    EXPECT_EQ(headerVersion(v4), 0x04300000u);
}

TEST_F(IccOption, TextsAndTheEngineMenuFromItsTable) {
    ASSERT_EQ(run({}, [this] { click(subdialogs::kCancelButton); }), 0);
    EXPECT_EQ(port.windows[kIccDialog].title, "STEXT_ICCOPTION_CAP");
    for (const auto& [name, key] : std::vector<std::pair<const char*, const char*>>{
             {subdialogs::kOkButton, "STEXT_OK_BUTTON"},
             {subdialogs::kCancelButton, "STEXT_CANCEL_BUTTON"},
             {subdialogs::kDefaultButton, "STEXT_DEFAULT_BUTTON"},
             {Icc::kConvertEngineTitle, "STEXT_CONVERTENGINE_TITLE"},
             {Icc::kBlackCorectChk, "STEXT_BLACK_CORECT"},
             {Icc::kProofOptionGroupBox, "STEXT_PROOF_OPTION"},
             {Icc::kPaperColorSimulationChk, "STEXT_PAPERCOLOR_SIMULATION"}}) {
        EXPECT_EQ(control(name).text, key) << name;
    }
    // An item's tag is the number the record stores in `convertEngine`: 1 for the plug-in's own
    // matching, 2 for the host's engine. The controls can still be read here, after Cancel,
    // because the window stays in the port.
    const auto& menu = control(Icc::kConvertEnginePopup).menu;
    ASSERT_EQ(menu.size(), 2u);
    EXPECT_EQ(menu[0].title, "Own matching");
    EXPECT_EQ(menu[0].tag, 1);
    EXPECT_EQ(menu[1].title, "Host engine");
    EXPECT_EQ(menu[1].tag, 2);
}

TEST_F(IccOption, TheBlackPointBoxFollowsTheEngineAndKeepsTheStoredValue) {
    struct Case {
        std::int32_t stored;
        std::uint8_t blackPoint;
        int shownEngine;
        std::pair<bool, bool> box;  // checked, enabled
    };
    const Case cases[] = {
        {1, 1, 1, {false, false}},
        {1, 0, 1, {false, false}},
        {2, 1, 2, {true, true}},
        {2, 0, 2, {false, true}},
        // A stored engine the menu lacks shows the first item, and the box as for it.
        {0, 1, 1, {false, false}},
        {7, 1, 1, {false, false}},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(testing::Message()
                     << "engine " << each.stored << " black point " << int{each.blackPoint});
        values = {each.stored, each.blackPoint, 0, 0};
        int shown = -1;
        std::pair<bool, bool> box;
        std::pair<bool, bool> afterOne;
        std::pair<bool, bool> afterTwo;
        // The host's value is set to the stored one, so switching to engine 2 finds no difference
        // to confirm and the alert list stays empty.
        ASSERT_EQ(run({.firstBPC = each.blackPoint},
                      [&] {
                          shown = selectedEngine();
                          box = blackPointBox();
                          ASSERT_TRUE(chooseEngine(1));
                          afterOne = blackPointBox();
                          ASSERT_TRUE(chooseEngine(2));
                          afterTwo = blackPointBox();
                          click(subdialogs::kOkButton);
                      }),
                  1);
        EXPECT_EQ(shown, each.shownEngine);
        EXPECT_EQ(box, each.box);
        EXPECT_EQ(afterOne, (std::pair{false, false}));
        // The stored value comes back with the host's engine.
        EXPECT_EQ(afterTwo, (std::pair{each.blackPoint != 0, true}));
        // Every case ends on engine 2, so an unknown engine such as 7 is replaced by the user's
        // choice. The black point is the one the case began with, although the box was shown
        // unticked under engine 1: a disabled box does not mean a stored 0.
        EXPECT_EQ(values, (ICCOptionValues{2, each.blackPoint, 0, 0}));
        EXPECT_TRUE(port.alerts.empty());
    }
}

TEST_F(IccOption, TheHostEngineNotInstalledIsRefusedAndItsHelpPageOpens) {
    struct Case {
        const char* name;
        std::int32_t printer;
        bool workspaceOpens;
        std::vector<std::string> alerts;
        // Tells whether the log must hold a request for the page, which is not the same as the
        // page having opened. A page that fails to open is still requested and adds a second
        // alert; without a capability record there is neither a request nor that second alert.
        bool pageAskedFor;
    };
    const Case cases[] = {
        {"page opened", kShippedPrinter, true, {kNoHostEngine}, true},
        {"page that cannot be opened",
         kShippedPrinter,
         false,
         {kNoHostEngine, "MESS_NO_HELP"},
         true},
        {"no capability record", kUnknownPrinter, true, {kNoHostEngine}, false},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.name);
        port.alerts.clear();
        port.log.clear();
        port.workspaceOpens = each.workspaceOpens;
        values = {1, 1, 1, 0};
        int engineAfter = -1;
        std::pair<bool, bool> boxAfter;
        ASSERT_EQ(run({.installed = 0, .firstBPC = 1, .printer = each.printer},
                      [&] {
                          // The choice itself succeeds in the menu, and the refusal then puts
                          // engine 1 back with its unticked, disabled box. OK after that stores
                          // the record as it was, with black point 1 kept.
                          ASSERT_TRUE(chooseEngine(2));
                          engineAfter = selectedEngine();
                          boxAfter = blackPointBox();
                          click(subdialogs::kOkButton);
                      }),
                  1);
        EXPECT_EQ(engineAfter, 1);
        EXPECT_EQ(boxAfter, (std::pair{false, false}));
        EXPECT_EQ(alertMessages(), each.alerts);
        ASSERT_FALSE(port.alerts.empty());
        EXPECT_EQ(port.alerts[0].style, ui::AlertStyle::critical);
        EXPECT_EQ(port.alerts[0].buttons, std::vector<std::string>{"STEXT_OK_BUTTON"});
        const std::vector<std::string> pages = opened();
        ASSERT_EQ(pages.size(), each.pageAskedFor ? 1u : 0u);
        if (each.pageAskedFor) {
            EXPECT_TRUE(pages[0].ends_with("/SL-7440/English/cmm_choice.html")) << pages[0];
        }
        EXPECT_EQ(values, (ICCOptionValues{1, 1, 1, 0}));
    }
}

TEST_F(IccOption, ABlackPointOtherThanTheHostsIsConfirmedByHostType) {
    struct Case {
        std::uint8_t hostType;
        int answer;
        const char* message;  // none: no confirmation
        // The black point after the answer. The user's new value is 1 and the host's is 0, so OK
        // leaves 1 and Cancel goes back to 0. Host type 0 is not asked, so its 1 stays although a
        // Cancel is waiting as the answer. Host type 3 is asked with the editor's message.
        std::uint8_t stored;
    };
    const Case cases[] = {
        {kHostTypeImageEditor, kOk, kEditorConfirmation, 1},
        {kHostTypeImageEditor, kCancel, kEditorConfirmation, 0},
        {3, kCancel, kEditorConfirmation, 0},
        {kHostTypePhotoApplication, kOk, kPhotoApplicationConfirmation, 1},
        {kHostTypePhotoApplication, kCancel, kPhotoApplicationConfirmation, 0},
        {0, kCancel, nullptr, 1},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(testing::Message()
                     << "host " << int{each.hostType} << " answers " << each.answer);
        // Ticking the box away from the host's value.
        port.alerts.clear();
        // The answers are assigned, not appended, so one left unused by a host type that is not
        // asked cannot reach the next run.
        port.alertResponses = {each.answer};
        values = {2, 0, 0, 0};
        bool checkedAfter = false;
        ASSERT_EQ(run({.hostType = each.hostType, .firstBPC = 0},
                      [&] {
                          port.clickCheckBox(kIccDialog, Icc::kBlackCorectChk);
                          checkedAfter = control(Icc::kBlackCorectChk).checked;
                          click(subdialogs::kOkButton);
                      }),
                  1);
        EXPECT_EQ(checkedAfter, each.stored == 1);
        EXPECT_EQ(values.blackCorect, each.stored);
        if (each.message == nullptr) {
            EXPECT_TRUE(port.alerts.empty());
        } else {
            EXPECT_EQ(alertMessages(), std::vector<std::string>{each.message});
            EXPECT_EQ(port.alerts[0].style, ui::AlertStyle::question);
            EXPECT_EQ(port.alerts[0].buttons,
                      (std::vector<std::string>{"STEXT_OK_BUTTON", "STEXT_CANCEL_BUTTON"}));
        }

        // Switching to the host's engine with a stored value other than the host's: Cancel puts
        // the host's value into the box and the record.
        port.alerts.clear();
        port.alertResponses = {each.answer};
        // Under engine 1 the box opens unticked although the record holds 1. Choosing engine 2
        // brings that 1 back, it differs from the host's 0, and this alone raises the confirmation
        // without a click on the box.
        values = {1, 1, 0, 0};
        std::pair<bool, bool> boxAfter;
        ASSERT_EQ(run({.hostType = each.hostType, .firstBPC = 0},
                      [&] {
                          ASSERT_TRUE(chooseEngine(2));
                          boxAfter = blackPointBox();
                          click(subdialogs::kOkButton);
                      }),
                  1);
        EXPECT_EQ(boxAfter, (std::pair{each.stored == 1, true}));
        EXPECT_EQ(values, (ICCOptionValues{2, each.stored, 0, 0}));
        EXPECT_EQ(port.alerts.size(), each.message == nullptr ? 0u : 1u);
    }

    // Only a value other than the host's is asked about; choosing the plug-in's engine is not.
    port.alerts.clear();
    values = {2, 0, 0, 0};
    ASSERT_EQ(run({.firstBPC = 1},
                  [&] {
                      port.alertResponses = {kOk};
                      port.clickCheckBox(kIccDialog, Icc::kBlackCorectChk);  // the host's 1
                      port.clickCheckBox(kIccDialog, Icc::kBlackCorectChk);  // 0 differs: asked
                      ASSERT_TRUE(chooseEngine(1));
                      click(subdialogs::kOkButton);
                  }),
              1);
    // One alert in all. Opening over a stored 0 while the host has 1 asks nothing, the first click
    // makes the box equal to the host's 1, and only the second, back to 0, is asked about. The
    // confirmed 0 is then stored along with engine 1.
    EXPECT_EQ(alertMessages(), std::vector<std::string>{kEditorConfirmation});
    EXPECT_EQ(values, (ICCOptionValues{1, 0, 0, 0}));
}

TEST_F(IccOption, AVersion4ProfileWithTheHostEngineInstalledLocksTheEngineMenu) {
    const cf::Value pathV2((folder / "v2.icc").string());
    const cf::Value pathV4((folder / "v4.icc").string());
    const std::string displayV4 = (folder / "v4.icc").string();
    // A complete ICC header has 128 bytes. These 100 still contain the version field, so the case
    // shows that a version 4 number in bytes that do not form a profile does not lock the menu.
    const Bytes unreadable(v4.begin(), v4.begin() + 100);  // the header, cut off
    struct Case {
        const char* name;
        std::uint8_t hostType;
        ProfileTable profile;
        const std::string& display;
        std::uint8_t installed;
        bool menuEnabled;
    };
    // The menu is locked when the host's engine is installed and either the source or the display
    // has a version 4 profile. The editor's source comes as bytes and the photo application's as a
    // file path, so each case fills only the field its host type uses.
    const Case cases[] = {
        {"editor, v4 source", kHostTypeImageEditor, bytesOf(v4), displayV2, 1, false},
        {"editor, v2 source", kHostTypeImageEditor, bytesOf(v2), displayV2, 1, true},
        {"editor, v4 source, engine not installed", kHostTypeImageEditor, bytesOf(v4), displayV2, 0,
         true},
        {"photo application, v4 file",
         kHostTypePhotoApplication,
         {nullptr, 0, &pathV4},
         displayV2,
         1,
         false},
        {"photo application, v2 file",
         kHostTypePhotoApplication,
         {nullptr, 0, &pathV2},
         displayV2,
         1,
         true},
        {"v2 source, v4 display", kHostTypeImageEditor, bytesOf(v2), displayV4, 1, false},
        {"unreadable source alone", kHostTypeImageEditor, bytesOf(unreadable), displayV2, 1, true},
        {"no source, v4 display", kHostTypeImageEditor, {nullptr, 0, nullptr}, displayV4, 1, false},
        {"no source, v4 display, engine not installed",
         kHostTypeImageEditor,
         {nullptr, 0, nullptr},
         displayV4,
         0,
         true},
    };
    // The window stays between openings: each one locks or unlocks the menu anew.
    for (const Case& each : cases) {
        SCOPED_TRACE(each.name);
        // Replaces the fixture's display profile for this case only; the scope ends with the
        // loop's body, before the next case sets its own.
        const testsupport::ScopedVariable display("STRATOLINE_DISPLAY_PROFILE",
                                                  each.display.c_str());
        values = {2, 0, 0, 0};
        bool enabled = false;
        bool enabledAfterDefaults = false;
        ASSERT_EQ(run(
                      {.hostType = each.hostType, .installed = each.installed},
                      [&] {
                          enabled = control(Icc::kConvertEnginePopup).enabled;
                          // Defaults sets the engine again, so the menu is read a second time to
                          // show that this neither unlocks a locked menu nor locks a free one.
                          click(subdialogs::kDefaultButton);
                          enabledAfterDefaults = control(Icc::kConvertEnginePopup).enabled;
                          click(subdialogs::kCancelButton);
                      },
                      each.profile),
                  0);
        EXPECT_EQ(enabled, each.menuEnabled);
        EXPECT_EQ(enabledAfterDefaults, each.menuEnabled);
    }
}

TEST_F(IccOption, OkStoresTheChoicesAndCancelLeavesTheRecord) {
    // The fields are engine, black point, paper colour and the hidden flag. The host's black point
    // equals the stored 1, so the change to engine 2 needs no answer from the user.
    values = {1, 1, 0, 1};
    ASSERT_EQ(run({.firstBPC = 1},
                  [&] {
                      ASSERT_TRUE(chooseEngine(2));
                      port.clickCheckBox(kIccDialog, Icc::kPaperColorSimulationChk);
                      click(subdialogs::kOkButton);
                  }),
              1);
    // The hidden fourth flag is carried through.
    EXPECT_EQ(values, (ICCOptionValues{2, 1, 1, 1}));
    EXPECT_EQ(port.key, kMainWindow);

    const ICCOptionValues before = values;
    struct Case {
        const char* name;
        std::function<void()> acts;
    };
    const Case cases[] = {
        {"changes then Cancel",
         [this] {
             port.alertResponses = {kOk};
             port.clickCheckBox(kIccDialog, Icc::kBlackCorectChk);
             port.clickCheckBox(kIccDialog, Icc::kPaperColorSimulationChk);
             ASSERT_TRUE(chooseEngine(1));
             click(subdialogs::kCancelButton);
         }},
        {"Defaults then Cancel",
         [this] {
             // With the host's engine not installed, Defaults shows engine 1 and no paper colour
             // simulation, while the record holds engine 2 with the simulation on. Had the button
             // written to the record at once, the comparison after Cancel would show it.
             click(subdialogs::kDefaultButton);
             click(subdialogs::kCancelButton);
         }},
        {"closed without a button", [] {}},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.name);
        EXPECT_EQ(run({.installed = 0, .firstBPC = 0}, each.acts), 0);
        EXPECT_EQ(values, before);
    }

    Icc dialog(port);
    // Without a record to fill, the answer is 0, the same as for a cancelled dialog, so a caller
    // that acts only on 1 needs no separate case.
    EXPECT_EQ(dialog.show(strings, "SL-7440", kShippedPrinter, 1, 1, 0, {}, nullptr), 0);
}

TEST_F(IccOption, DefaultsTakeTheHostsBlackPointWhenItsEngineIsInstalled) {
    struct Case {
        std::uint8_t installed;
        std::uint8_t firstBPC;
        ICCOptionValues shown;  // the shipped model's default paper colour simulation is off
    };
    const Case cases[] = {
        {1, 1, {2, 1, 0, 0}},
        {1, 0, {2, 0, 0, 0}},
        {0, 1, {1, 0, 0, 0}},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(testing::Message()
                     << "installed " << int{each.installed} << " host " << int{each.firstBPC});
        // The record starts with the engine that Defaults must not choose and with every flag set.
        // With the engine installed it goes from 1 to 2, otherwise from 2 to 1. The hidden fourth
        // flag also falls from 1 to 0 here, whereas OK alone carries it through.
        values = {each.installed == 1 ? 1 : 2, 1, 1, 1};
        int engine = -1;
        std::pair<bool, bool> box;
        bool paperColor = true;
        ASSERT_EQ(run({.installed = each.installed, .firstBPC = each.firstBPC},
                      [&] {
                          click(subdialogs::kDefaultButton);
                          engine = selectedEngine();
                          box = blackPointBox();
                          paperColor = control(Icc::kPaperColorSimulationChk).checked;
                          click(subdialogs::kOkButton);
                      }),
                  1);
        EXPECT_EQ(engine, each.shown.convertEngine);
        EXPECT_EQ(box, (std::pair{each.shown.blackCorect == 1, each.shown.convertEngine == 2}));
        EXPECT_FALSE(paperColor);
        EXPECT_EQ(values, each.shown);
        // Defaults asks for no confirmation, even in the last case, where the black point becomes
        // 0 while the host's value is 1: that default is the plug-in's engine, for which the box
        // is off.
        EXPECT_TRUE(port.alerts.empty());
    }

    // A model without default settings: the button does nothing.
    values = {2, 1, 1, 1};
    ASSERT_EQ(run({.firstBPC = 1, .printer = kUnknownPrinter},
                  [&] {
                      click(subdialogs::kDefaultButton);
                      click(subdialogs::kOkButton);
                  }),
              1);
    // All four fields survive, the hidden flag included, which tells a button without effect from
    // one that falls back to zeros.
    EXPECT_EQ(values, (ICCOptionValues{2, 1, 1, 1}));
}

TEST_F(IccOption, HelpOpensTheOptionsPageAndNothingWithoutACapabilityRecord) {
    struct Case {
        const char* name;
        std::int32_t printer;
        bool workspaceOpens;
        // Counts the pages asked for, so a page that cannot be opened still counts as 1 and
        // differs from the opened one only by its alert. Without a capability record Help stays
        // silent: no page and no alert.
        std::size_t pages;
        std::vector<std::string> alerts;
    };
    const Case cases[] = {
        {"page opened", kShippedPrinter, true, 1, {}},
        {"page that cannot be opened", kShippedPrinter, false, 1, {"MESS_NO_HELP"}},
        {"no capability record", kUnknownPrinter, true, 0, {}},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.name);
        port.alerts.clear();
        port.log.clear();
        port.workspaceOpens = each.workspaceOpens;
        ASSERT_EQ(run({.printer = each.printer},
                      [this] {
                          click(subdialogs::kHelpButton);
                          click(subdialogs::kCancelButton);
                      }),
                  0);
        const std::vector<std::string> pages = opened();
        ASSERT_EQ(pages.size(), each.pages);
        if (!pages.empty()) {
            EXPECT_TRUE(pages[0].ends_with("/SL-7440/English/icc_options.html")) << pages[0];
        }
        EXPECT_EQ(alertMessages(), each.alerts);
    }
}

}  // namespace
