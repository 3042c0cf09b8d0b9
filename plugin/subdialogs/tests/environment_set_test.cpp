// The environment settings dialog through the scripted port, with the shipped model-information
// bundle: the window fitted to the printer's disk, the output methods and their rows, the checks
// of OK, Cancel, Defaults, the live sharpness and Help.
#include "subdialogs/environment_set.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "cf/notification_center.h"
#include "patched_model_atlas.h"
#include "scripted_port.h"
#include "support/model_atlas_host.h"
#include "support/scoped_variable.h"
#include "test_printers.h"
#include "window_names.h"

namespace {

using dialogs_test::ScriptedPort;
using dialogs_test::TableStrings;
using subdialogs::kEnvironmentSet;
using Env = kEnvironmentSet;
using subdialogs_test::kMainWindow;
using subdialogs_test::kUnknownPrinter;

// The key for every lookup of the dialog's window and controls in the port; the data name test
// also matches it against the port's "stopModal" log line.
constexpr char kEnvDialog[] = "PLEnvironmentSet";

// The shipped models: one without a disk, one with a disk of 9 boxes and no automatic deletion,
// one with a disk of 29 boxes that deletes printed jobs.
constexpr std::int32_t kNoDisk = 2400;
constexpr std::int32_t kDiskOnly = 5170;
constexpr std::int32_t kAutoDelete = 7440;

// The top edge lies at y + height = 200 + 460 = 660, which every fitted frame must keep.
constexpr ui::Rect kFrame{100, 200, 420, 460};
// The dialog is expected to shrink by this height plus 5 when the group goes: 460 - 175 = 285.
constexpr double kGroupBoxHeight = 170;

/// The shipped model-information tables, with the largest box number of the 7440 changed.
dialogs_test::PatchedModelAtlas boxMaximumAtlas(int boxMaximum) {
    // The key in front picks the one integer to replace. For 29 the replacement equals the shipped
    // text, so that case runs with the shipped value by the same route as the others.
    return dialogs_test::PatchedModelAtlas(
        ATLAS_SHIPPED_SHELL,
        {{"SL-7440/SL7440_Function.xml", "<key>BoxMaxNum</key>", "<integer>29</integer>",
          "<integer>" + std::to_string(boxMaximum) + "</integer>"}});
}

// Fixture for all the tests: the constructor prepares the port, run() opens the dialog, and the
// user's acts play inside its modal run. The port, the model and the values live for a whole test,
// so a test that opens the dialog several times must reset whatever an earlier round left behind,
// such as alerts or stored values.
class EnvironmentSet : public testing::Test {
  protected:
    // The main window is loaded and made key before any dialog opens, so that a test can see the
    // key return to it afterwards. The box number's stepper gets no range here, unlike the
    // sharpness controls, because its limits are expected to come from the dialog.
    EnvironmentSet() {
        port.layouts.insert(kEnvDialog);
        port.layouts.insert(kMainWindow);
        port.loadWindow(kMainWindow);
        port.key = kMainWindow;
        auto& window = port.windows[kEnvDialog];
        window.frame = kFrame;
        window.visibleFrame = {0, 0, 1600, 1000};
        // Uses the same constant as the expected shrink of the printer without a disk, so the two
        // cannot drift apart.
        port.control(kEnvDialog, Env::kOutputMethodGroupBox).size = {380, kGroupBoxHeight};
        for (const char* sharpness : {Env::kSharpnessSpin, Env::kSharpnessSlider}) {
            port.control(kEnvDialog, sharpness).range = {0, 100};
        }
    }

    /// Shows the dialog for `printerID` (with a disk when the model has one) over `values`; the
    /// user acts while it runs, the window key meanwhile. The dialog's answer.
    bool run(std::int32_t printerID, std::function<void()> acts) {
        // Each run builds its own dialog object, so nothing carries over from one opening to the
        // next except through the port, the model and the values.
        kEnvironmentSet dialog(port);
        return runDialog(dialog, printerID, std::move(acts));
    }
    // Returns only when the modal run is over, so the acts may capture a test's locals by
    // reference. They have to end the dialog themselves with OK or Cancel, as the port merely
    // plays them once the dialog is up.
    bool runDialog(kEnvironmentSet& dialog, std::int32_t printerID, std::function<void()> acts) {
        port.userDuringModalRun = [this, acts = std::move(acts)] {
            // The order matters: the posted work may move the window, so the frame is copied
            // first. Read after runPosted(), x and the top edge would be those of the centred
            // window and the fitting checks would fail.
            frameAtRun = port.windows[kEnvDialog].frame;  // before it is centred
            port.runPosted();
            port.key = kEnvDialog;
            acts();
        };
        // The flag is 1 for the two disk models and 0 for any other ID, so the unknown printer
        // also runs without a disk.
        const std::uint8_t disk = printerID == kDiskOnly || printerID == kAutoDelete ? 1 : 0;
        // The name is built from the number, for example "SL-7440", and turns up again in the path
        // of the help page. The values go in by address because OK writes its results back into
        // them.
        return dialog.show(strings, "SL-" + std::to_string(printerID), printerID, disk, &model,
                           &values);
    }
    // A reference into the port's own state, which outlasts the dialog. Tests can therefore check
    // a control after run() has returned, or alter it directly without the dialog being told.
    ScriptedPort::Control& control(const char* name) { return port.control(kEnvDialog, name); }
    std::string text(const char* name) { return control(name).text; }
    void click(const char* name) { port.click(kEnvDialog, name); }
    // Goes through the port's user input, so the dialog reacts to the text, for instance by
    // cutting 250 down to 100. Writing to control(name).text skips that reaction.
    void type(const char* name, std::string typed) {
        port.setTextByUser(kEnvDialog, name, std::move(typed));
    }
    // Gives -1 when no cell is selected, which cannot be mistaken for row 0.
    int selectedRow() { return control(Env::kOutputMethodRadio).cell.value_or(ui::Cell{-1}).row; }
    /// Counts the posts of kImageUpdateNotification from now on.
    void countImageUpdates() {
        // The callback writes to the fixture through this, so the returned observer is kept as a
        // member and not dropped at the end of this call.
        imageUpdates_ = cf::NotificationCenter::defaultCenter().addObserver(
            subdialogs::kImageUpdateNotification, nullptr,
            [this](const cf::Notification&) { ++imageUpdates; });
    }

    // Declared first, so the model tables are in place before the other members are built and
    // remain until those are gone.
    testsupport::ModelAtlasHost atlas_{ATLAS_SHIPPED_SHELL};
    ScriptedPort port;
    // Only these four keys have a text. Any other key comes back unchanged, which is why the tests
    // compare controls with names such as STEXT_JOB_PRINT.
    TableStrings strings{{"MENU_NEARESTNEIGHBOR", "Nearest"},
                         {"MENU_BILINEAR", "Bilinear"},
                         {"MENU_BICUBIC", "Bicubic"},
                         {"STEXT_HELP_RES_LOCALE", "English"}};
    kCommonDataClass_ZORVEX_common_V600_PS model;
    // All but printAfterEnd and jobOutputMethod differ from the shipped 7440 defaults. The
    // Defaults test changes those two as well before it opens the dialog, so that every field has
    // to move.
    EnvironmentValues values{.sharpness = 40,
                             .expandMethod = 2,
                             .backgroundPrint = 1,
                             .printAfterEnd = 0,
                             .jobOutputMethod = 0,
                             .boxNumber = 3,
                             .saveDataName = "proofs",
                             .printAlldataReceved = 1,
                             .defaultAlertDialog = 1};
    int imageUpdates = 0;
    ui::Rect frameAtRun;

  private:
    // Declared last and so destroyed first, before the counter that its callback increments.
    cf::NotificationCenter::Observer imageUpdates_;
};

TEST_F(EnvironmentSet, TheWindowFitsThePrintersDisk) {
    struct Case {
        std::int32_t printer;
        bool groupShown;
        bool lastRowShown;
        double shorterBy;  // the top edge stays
        const char* row1;
        const char* row2;  // its text, when the row is shown
        const char* lastDataCheck;
    };
    // The row's flag is its own, not what the user sees: without a disk the whole group is hidden
    // while its last row stays unhidden, hence false beside true in the first case.
    const Case cases[] = {
        {kNoDisk, false, true, kGroupBoxHeight + 5, "STEXT_JOB_BOXSAVE", "",
         "STEXT_ALLDATA_RECEVE_PRINT"},
        {kDiskOnly, true, false, 25, "STEXT_JOB_BOXSAVE", "", "STEXT_ALLDATA_RECEVE_PRINT"},
        {kAutoDelete, true, true, 0, "STEXT_JOB_PRINT_AUTO_DELETE", "STEXT_JOB_BOXSAVE",
         "STEXT_ALLDATA_SAVE_PRINT"},
    };
    // One window for every opening, as the port keeps it: each printer fits it anew.
    for (const Case& each : cases) {
        SCOPED_TRACE(each.printer);
        // The shrink is taken from the current frame, so it starts from 460 in each round. The
        // hidden flags are left as the previous printer set them, so the dialog has to set them in
        // both directions.
        port.windows[kEnvDialog].frame = kFrame;
        // The first two printers give this row no text. Emptying it here keeps a leftover from
        // another opening out of the comparison with "".
        control(Env::kOutputMethodRow2).text.clear();
        ASSERT_FALSE(run(each.printer, [this] { click(subdialogs::kCancelButton); }));
        EXPECT_EQ(control(Env::kOutputMethodGroupBox).hidden, !each.groupShown);
        EXPECT_EQ(control(Env::kSeparator0).hidden, !each.groupShown);
        EXPECT_EQ(control(Env::kOutputMethodRow2).hidden, !each.lastRowShown);
        EXPECT_EQ(frameAtRun.height, kFrame.height - each.shorterBy);
        // With y growing upwards, a shorter window must also move up. For the 5170, 25 shorter
        // means height 435 and y 225, which again adds up to 660.
        EXPECT_EQ(frameAtRun.y + frameAtRun.height, kFrame.y + kFrame.height);
        EXPECT_EQ(frameAtRun.x, kFrame.x);
        EXPECT_EQ(text(Env::kOutputMethodRow0), "STEXT_JOB_PRINT");
        EXPECT_EQ(text(Env::kOutputMethodRow1), each.row1);
        EXPECT_EQ(text(Env::kOutputMethodRow2), each.row2);
        EXPECT_EQ(text(Env::kPrintAlldataRecevedChk), each.lastDataCheck);
    }
    EXPECT_EQ(port.windows[kEnvDialog].title, "STEXT_ENVIRONMENT_CAP");
    // Checked once, on the window as the last opening, the 7440, left it.
    for (const auto& [name, key] : std::vector<std::pair<const char*, const char*>>{
             {subdialogs::kOkButton, "STEXT_OK_BUTTON"},
             {subdialogs::kCancelButton, "STEXT_CANCEL_BUTTON"},
             {subdialogs::kDefaultButton, "STEXT_DEFAULT_BUTTON"},
             {Env::kSharpnessTitle, "STEXT_SHARPNESS_TITLE"},
             {Env::kSharpnessRange, "STEXT_SHARPNESS_RANGE"},
             {Env::kExpandMethodTitle, "STEXT_EXPANDMETHOD_TITLE"},
             {Env::kBackgroundPrintChk, "STEXT_BACKGROUNDPRINT"},
             {Env::kPrintAfterEndChk, "STEXT_PRINTAFTER_END"},
             {Env::kOutputMethodGroupBox, "STEXT_OUTPUT_METHOD"},
             {Env::kBoxNumberTitle, "STEXT_BOXNUM_TITLE"},
             {Env::kSaveDataNameTitle, "STEXT_SAVE_DATANAME_TITLE"},
             {Env::kDefaultAlertDialogChk, "STEXT_DEFAULT_ALERTDIALOG"}}) {
        EXPECT_EQ(text(name), key) << name;
    }
}

TEST_F(EnvironmentSet, OnlyALargestBoxOf29GetsTheLongRange) {
    struct Case {
        int boxMaximum;
        double stepperMaximum;
        const char* rangeText;
    };
    // The long range hangs on the exact number 29, not on a threshold: 30 is larger and still gets
    // 1 to 9, as does 0.
    for (const Case& each :
         {Case{29, 29, "STEXT_BOXNUM_RANGE29"}, Case{30, 9, "STEXT_BOXNUM_RANGE9"},
          Case{9, 9, "STEXT_BOXNUM_RANGE9"}, Case{0, 9, "STEXT_BOXNUM_RANGE9"}}) {
        SCOPED_TRACE(each.boxMaximum);
        // Lives for one round, so each case reads its own changed table and the next round starts
        // from the shipped text again.
        const dialogs_test::PatchedModelAtlas host = boxMaximumAtlas(each.boxMaximum);
        ASSERT_TRUE(host.ready());
        // 25 fits the long range but not the short one, so three of the cases open with a stored
        // number beyond their stepper's end. The previous round's OK overwrote it, so it is set
        // anew.
        values.boxNumber = 25;
        // On the 7440 the box number can be edited only while saving to a box is selected.
        values.jobOutputMethod = Env::kMethodBoxSave;
        // 35 lies past both ends, so OK stores 29 in the first case and 9 in the others.
        ASSERT_TRUE(run(kAutoDelete, [this] {
            // Typing past the end stops at the stepper's end.
            type(Env::kBoxNumberEditText, "35");
            click(subdialogs::kOkButton);
        }));
        EXPECT_EQ(control(Env::kBoxNumberSpin).range.minimum, 1);
        EXPECT_EQ(control(Env::kBoxNumberSpin).range.maximum, each.stepperMaximum);
        EXPECT_EQ(text(Env::kBoxNumberRange), each.rangeText);
        EXPECT_EQ(values.boxNumber, each.stepperMaximum);
    }
}

TEST_F(EnvironmentSet, TheRadioRowsAndTheOutputMethods) {
    struct Case {
        std::int32_t printer;
        std::int32_t stored;
        int shownRow;
        int clickedRow;
        std::int32_t storedOnOk;
    };
    // On the 5170 rows 0 and 1 stand for methods 0 and 2, so a stored 2 shows row 1 and a click on
    // row 1 stores 2. The unknown values 7 and -1 show row 0, and OK then replaces them with the
    // method of the chosen row.
    const Case cases[] = {
        // Without automatic deletion row 1 stores a box, and a stored deletion shows printing.
        {kDiskOnly, 0, 0, 1, 2},
        {kDiskOnly, 1, 0, 1, 2},
        {kDiskOnly, 2, 1, 0, 0},
        {kDiskOnly, 7, 0, 0, 0},
        // With it the row is the method.
        {kAutoDelete, 0, 0, 1, 1},
        {kAutoDelete, 1, 1, 2, 2},
        {kAutoDelete, 2, 2, 0, 0},
        {kAutoDelete, -1, 0, 2, 2},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(testing::Message() << each.printer << " stores " << each.stored);
        values.jobOutputMethod = each.stored;
        // -1 is no row, so the check below fails if the acts never ran.
        int shown = -1;
        ASSERT_TRUE(run(each.printer, [&] {
            shown = selectedRow();
            // A failing ASSERT returns from this lambda only, not from the test, and it compiles
            // because the lambda returns nothing.
            ASSERT_TRUE(port.clickCell(kEnvDialog, Env::kOutputMethodRadio, {each.clickedRow, 0}));
            click(subdialogs::kOkButton);
        }));
        EXPECT_EQ(shown, each.shownRow);
        EXPECT_EQ(values.jobOutputMethod, each.storedOnOk);
    }
}

TEST_F(EnvironmentSet, APrinterWithoutADiskKeepsTheMethodOfTheHiddenRowsAndTheBoxAndName) {
    // The hidden rows were set from the stored method: a box shows as row 1, a deletion as 0.
    for (const auto& [stored, kept] : {std::pair{2, 2}, std::pair{1, 0}}) {
        // OK reads the hidden rows all the same. A stored 2 selects row 1 and comes back as 2,
        // while a stored 1 selects row 0 and comes back as 0.
        values.jobOutputMethod = stored;
        // With a disk and box saving, a name of 40 bytes or an empty box number would each raise
        // an alert and keep the dialog open. Here OK accepts both and leaves the stored name and
        // number alone.
        ASSERT_TRUE(run(kNoDisk, [this] {
            type(Env::kSaveDataNameEditText, std::string(40, 'x'));  // never checked
            control(Env::kBoxNumberEditText).text.clear();
            click(subdialogs::kOkButton);
        }));
        EXPECT_EQ(values.jobOutputMethod, kept);
        EXPECT_EQ(values.saveDataName, "proofs");
        EXPECT_EQ(values.boxNumber, 3);
        EXPECT_TRUE(port.alerts.empty());
    }
}

TEST_F(EnvironmentSet, TheBoxControlsFollowTheMethod) {
    struct Case {
        std::int32_t printer;
        int row;
        bool box;  // the box number and data name usable, their texts black
        bool lastDataUsable;
    };
    // The controls follow the method, not the row number: row 1 saves to a box on the 5170 but
    // deletes after printing on the 7440, where row 2 is the box.
    const Case cases[] = {
        {kDiskOnly, 0, false, true},   {kDiskOnly, 1, true, false},  {kAutoDelete, 0, false, true},
        {kAutoDelete, 1, false, true}, {kAutoDelete, 2, true, true},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(testing::Message() << each.printer << " row " << each.row);
        // The check starts set in each round, so finding it clear afterwards shows that choosing
        // the row cleared it.
        values.printAlldataReceved = 1;
        ASSERT_FALSE(run(each.printer, [&] {
            port.clickCell(kEnvDialog, Env::kOutputMethodRadio, {each.row, 0});
            click(subdialogs::kCancelButton);
        }));
        for (const char* name :
             {Env::kBoxNumberTitle, Env::kBoxNumberRange, Env::kSaveDataNameTitle}) {
            EXPECT_EQ(control(name).greyText, !each.box) << name;
        }
        for (const char* name :
             {Env::kBoxNumberEditText, Env::kBoxNumberSpin, Env::kSaveDataNameEditText}) {
            EXPECT_EQ(control(name).enabled, each.box) << name;
        }
        EXPECT_EQ(control(Env::kPrintAlldataRecevedChk).enabled, each.lastDataUsable);
        // A box without automatic deletion prints once the whole job is there: the check goes.
        EXPECT_EQ(control(Env::kPrintAlldataRecevedChk).checked, each.lastDataUsable);
    }
}

TEST_F(EnvironmentSet, OkStoresEveryControlAndCancelNothing) {
    values.jobOutputMethod = Env::kMethodPrint;
    // Holds what the controls showed on opening, read before the user changes anything. Compared
    // separately from the results, it tells a loading error from a storing error.
    EnvironmentValues shown;
    ASSERT_TRUE(run(kAutoDelete, [&] {
        shown.sharpness = std::stoi(text(Env::kSharpnessEditText));
        shown.boxNumber = std::stoi(text(Env::kBoxNumberEditText));
        shown.saveDataName = text(Env::kSaveDataNameEditText);
        shown.expandMethod = port.selectedMenuTag(kEnvDialog, Env::kExpandMethodPopup).value_or(-1);
        shown.defaultAlertDialog = control(Env::kDefaultAlertDialogChk).checked;
        // Moving the slider updates what is shown; the release hands the value over.
        port.moveByUser(kEnvDialog, Env::kSharpnessSlider, 65);
        port.release(kEnvDialog, Env::kSharpnessSlider);
        ASSERT_TRUE(port.chooseMenuItem(kEnvDialog, Env::kExpandMethodPopup, {0}));
        // Each click flips a check. Background printing goes from 1 to 0, printing after the end
        // from 0 to 1, the all-data check from 1 to 0, and the alert check from its clear start to
        // 1.
        port.clickCheckBox(kEnvDialog, Env::kBackgroundPrintChk);
        port.clickCheckBox(kEnvDialog, Env::kPrintAfterEndChk);
        port.clickCheckBox(kEnvDialog, Env::kPrintAlldataRecevedChk);
        port.clickCheckBox(kEnvDialog, Env::kDefaultAlertDialogChk);
        // Has to come before the typing below: the stored method is printing, under which the box
        // number and data name are disabled.
        port.clickCell(kEnvDialog, Env::kOutputMethodRadio, {2, 0});
        type(Env::kBoxNumberEditText, "17");
        type(Env::kSaveDataNameEditText, "");
        click(subdialogs::kOkButton);
    }));
    EXPECT_EQ(shown.sharpness, 40);
    EXPECT_EQ(shown.boxNumber, 3);
    EXPECT_EQ(shown.saveDataName, "proofs");
    EXPECT_EQ(shown.expandMethod, 2);
    EXPECT_EQ(shown.defaultAlertDialog, 0);  // always starts clear
    const std::vector<std::string> menu = {
        port.menuItem(kEnvDialog, Env::kExpandMethodPopup, {0})->title,
        port.menuItem(kEnvDialog, Env::kExpandMethodPopup, {1})->title,
        port.menuItem(kEnvDialog, Env::kExpandMethodPopup, {2})->title};
    EXPECT_EQ(menu, (std::vector<std::string>{"Nearest", "Bilinear", "Bicubic"}));
    const EnvironmentValues stored{.sharpness = 65,
                                   .expandMethod = 0,
                                   .backgroundPrint = 0,
                                   .printAfterEnd = 1,
                                   .jobOutputMethod = 2,
                                   .boxNumber = 17,
                                   .saveDataName = "",  // an emptied name is empty, not none
                                   .printAlldataReceved = 0,
                                   .defaultAlertDialog = 1};
    EXPECT_EQ(values, stored);
    // run() made the dialog the key window, so this shows that closing it gave the key back.
    EXPECT_EQ(port.key, kMainWindow);

    // The second opening starts from the values just stored. Cancel has to leave this copy's equal
    // untouched although several controls were changed.
    const EnvironmentValues before = values;
    ASSERT_FALSE(run(kAutoDelete, [this] {
        port.moveByUser(kEnvDialog, Env::kSharpnessSlider, 5);
        port.clickCheckBox(kEnvDialog, Env::kBackgroundPrintChk);
        port.clickCell(kEnvDialog, Env::kOutputMethodRadio, {0, 0});
        type(Env::kSaveDataNameEditText, "other");
        click(subdialogs::kCancelButton);
    }));
    EXPECT_EQ(values, before);
}

TEST_F(EnvironmentSet, TheDataNameMustFitThe32BytesOfTheRegionsEncoding) {
    // 48 bytes in UTF-8 but 16 × 2 = 32 in Shift JIS, exactly at the limit; one more "a" makes 33.
    const std::string kanji16 = [] {
        std::string text;
        for (int i = 0; i < 16; ++i) {
            text += "\xE5\x86\x99";  // 写: three bytes in UTF-8, two in Shift JIS
        }
        return text;
    }();
    struct Case {
        const char* language;
        std::string name;
        bool accepted;
    };
    // The limit counts converted bytes, not those typed: 31 letters and an é are 33 bytes in UTF-8
    // but 32 in Mac Roman, and pass. A name that cannot be converted is refused however short it
    // is, as the single kanji under en_US shows.
    const Case cases[] = {
        {"en_US.UTF-8", std::string(32, 'a'), true},
        {"en_US.UTF-8", std::string(33, 'a'), false},
        {"fr_FR.UTF-8", std::string(31, 'a') + "\xC3\xA9", true},  // é: one byte in Mac Roman
        {"en_US.UTF-8", "\xE5\x86\x99", false},                    // no Mac Roman form
        {"ja_JP.UTF-8", kanji16, true},
        {"ja_JP.UTF-8", kanji16 + "a", false},
        {"en_US.UTF-8", "", true},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(testing::Message() << each.language << " " << each.name.size());
        const testsupport::ScopedVariable language("LANGUAGE", nullptr);
        // LC_ALL outranks the other locale variables, so each round is judged by its own language
        // whatever the machine is set to.
        const testsupport::ScopedVariable locale("LC_ALL", each.language);
        // Starts every round without a name, so that after a refusal saveDataName must still be
        // nullopt rather than a name from an earlier round.
        values = EnvironmentValues{};
        values.jobOutputMethod = Env::kMethodBoxSave;
        // A number within the 7440's range of 1 to 29, so the name is the only thing OK can object
        // to.
        values.boxNumber = 4;
        port.alerts.clear();
        int selectionsBefore = 0;
        int selectionsAfter = 0;
        bool openAfterOk = false;
        const bool answer = run(kAutoDelete, [&] {
            type(Env::kSaveDataNameEditText, each.name);
            selectionsBefore = control(Env::kSaveDataNameEditText).selections;
            click(subdialogs::kOkButton);
            selectionsAfter = control(Env::kSaveDataNameEditText).selections;
            // An accepted OK ends the modal run, and the port logs that last. Any other last line
            // means the dialog is still open.
            openAfterOk = port.log.back() != "stopModal " + std::string(kEnvDialog);
            if (openAfterOk) {
                // A refused OK does not end the dialog, so Cancel has to; the answer is then
                // false.
                click(subdialogs::kCancelButton);
            }
        });
        EXPECT_EQ(answer, each.accepted);
        EXPECT_EQ(openAfterOk, !each.accepted);
        if (each.accepted) {
            EXPECT_TRUE(port.alerts.empty());
            EXPECT_EQ(values.saveDataName, each.name);
        } else {
            ASSERT_EQ(port.alerts.size(), 1u);
            EXPECT_EQ(port.alerts[0].message, "MESS_INPUTTEXT_LONG_ERR");
            EXPECT_EQ(port.alerts[0].style, ui::AlertStyle::critical);
            // The refusal selects the field once more, ready for retyping. The count from before
            // the click is subtracted because opening the dialog may select it too.
            EXPECT_EQ(selectionsAfter, selectionsBefore + 1);
            EXPECT_EQ(values.saveDataName, std::nullopt);
        }
    }
}

TEST_F(EnvironmentSet, AnEmptySharpnessOrBoxNumberIsRefusedAndReset) {
    struct Case {
        const char* field;
        const char* reset;
        std::vector<const char*> links;  // the controls that show the reset value too
        double linkValue;
    };
    // Each field falls back to the lower end of its range, 0 for the sharpness and 1 for the box
    // number, not to the value it had on opening.
    const Case cases[] = {
        {Env::kSharpnessEditText, "0", {Env::kSharpnessSpin, Env::kSharpnessSlider}, 0},
        {Env::kBoxNumberEditText, "1", {Env::kBoxNumberSpin}, 1},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.field);
        // Box saving keeps the box number in use on the 5170, so its emptiness matters to OK.
        values.jobOutputMethod = Env::kMethodBoxSave;
        port.alerts.clear();
        std::string shownAfter;
        std::vector<double> linksAfter;
        int selected = 0;
        ASSERT_TRUE(run(kDiskOnly, [&] {
            // Emptied directly and not by type(), so the linked controls keep their old number
            // until OK resets them.
            control(each.field).text.clear();
            const int before = control(each.field).selections;
            click(subdialogs::kOkButton);
            selected = control(each.field).selections - before;
            shownAfter = text(each.field);
            for (const char* link : each.links) {
                linksAfter.push_back(control(link).value);
            }
            // Still open: a second OK takes the reset value.
            click(subdialogs::kOkButton);
        }));
        // One alert for two clicks of OK: the first was refused, the second accepted the reset
        // value.
        ASSERT_EQ(port.alerts.size(), 1u);
        EXPECT_EQ(port.alerts[0].message, "MESS_INVALID_VALUE_ALERT");
        EXPECT_EQ(port.alerts[0].style, ui::AlertStyle::critical);
        EXPECT_EQ(port.alerts[0].buttons, std::vector<std::string>{"STEXT_OK_BUTTON"});
        EXPECT_EQ(shownAfter, each.reset);
        EXPECT_EQ(linksAfter, std::vector<double>(each.links.size(), each.linkValue));
        EXPECT_EQ(selected, 1);
    }
    EXPECT_EQ(values.boxNumber, 1);
}

TEST_F(EnvironmentSet, TheSharpnessFollowsInTheModelAtOnce) {
    countImageUpdates();
    // The same 40 that the dialog opens with, so model and controls start out equal.
    model.setSharpness(40);
    ASSERT_FALSE(run(kAutoDelete, [this] {
        // A slider or stepper hands its value over when the mouse lets go of it.
        port.moveByUser(kEnvDialog, Env::kSharpnessSlider, 70);
        // Dragging already changes the number in the text field, but the model and its observers
        // hear nothing until the release.
        EXPECT_EQ(imageUpdates, 0);
        EXPECT_EQ(text(Env::kSharpnessEditText), "70");
        port.release(kEnvDialog, Env::kSharpnessSlider);
        EXPECT_EQ(model.sharpness(), 70);
        EXPECT_EQ(imageUpdates, 1);
        port.moveByUser(kEnvDialog, Env::kSharpnessSpin, 71);
        port.release(kEnvDialog, Env::kSharpnessSpin);
        EXPECT_EQ(model.sharpness(), 71);
        // Typing hands over every keystroke, kept within the range.
        type(Env::kSharpnessEditText, "250");
        EXPECT_EQ(text(Env::kSharpnessEditText), "100");
        EXPECT_EQ(model.sharpness(), 100);
        // One post each for the slider's release, the stepper's release and the typed text. The
        // typed 250 was cut to 100 before it reached the model, so it counts once.
        EXPECT_EQ(imageUpdates, 3);
        click(subdialogs::kCancelButton);
    }));
    EXPECT_EQ(values.sharpness, 40);  // the opener puts the model back
}

TEST_F(EnvironmentSet, DefaultsComeFromTheModelsDefaultSettings) {
    countImageUpdates();
    ExportImageData image;
    image.dataFileName = "harbour.tif";
    // The name of the exported image becomes the default data name.
    model.setExportImageData(nullptr, image);
    values.jobOutputMethod = Env::kMethodBoxSave;
    values.printAfterEnd = 1;
    ASSERT_TRUE(run(kAutoDelete, [this] {
        click(subdialogs::kDefaultButton);
        // The button only fills the controls and the model; the values follow with OK.
        EXPECT_EQ(text(Env::kSharpnessEditText), "0");
        EXPECT_EQ(control(Env::kSharpnessSlider).value, 0);
        EXPECT_EQ(selectedRow(), 0);
        EXPECT_FALSE(control(Env::kBoxNumberEditText).enabled);  // enabling follows
        EXPECT_EQ(text(Env::kSaveDataNameEditText), "harbour.tif");
        click(subdialogs::kOkButton);
    }));
    // The shipped 7440 defaults.
    EXPECT_EQ(values, (EnvironmentValues{.sharpness = 0,
                                         .expandMethod = 1,
                                         .backgroundPrint = 0,
                                         .printAfterEnd = 0,
                                         .jobOutputMethod = 0,
                                         .boxNumber = 0,
                                         .saveDataName = "harbour.tif",
                                         .printAlldataReceved = 0,
                                         .defaultAlertDialog = 0}));
    EXPECT_EQ(model.saveDataName(), "harbour.tif");
    EXPECT_EQ(model.sharpness(), 0);
    // The click on Defaults posts once, although it changes many controls, and OK adds no further
    // post.
    EXPECT_EQ(imageUpdates, 1);

    // A model without default settings: the button does nothing.
    model.setSharpness(55);
    values = EnvironmentValues{};
    // Equal to the model's 55, so any difference afterwards could only come from the button.
    values.sharpness = 55;
    values.saveDataName = "kept";
    const EnvironmentValues before = values;
    ASSERT_TRUE(run(kUnknownPrinter, [this] {
        click(subdialogs::kDefaultButton);
        click(subdialogs::kOkButton);
    }));
    EXPECT_EQ(values, before);
    EXPECT_EQ(model.sharpness(), 55);
    // Still 1 from the first half: neither setSharpness() nor the button without defaults posted
    // anything.
    EXPECT_EQ(imageUpdates, 1);
}

TEST_F(EnvironmentSet, HelpOpensTheModelsEnvironmentPage) {
    ASSERT_FALSE(run(kAutoDelete, [this] {
        click(subdialogs::kHelpButton);
        click(subdialogs::kCancelButton);
    }));
    // Searched for by its prefix, because the port logs other events too and Cancel came after it.
    const auto opened = std::find_if(port.log.begin(), port.log.end(), [](const std::string& line) {
        return line.starts_with("open ");
    });
    // Must stop the test here, since the next line dereferences the iterator.
    ASSERT_NE(opened, port.log.end());
    // The folders come from the model name passed to show() and from the text of
    // STEXT_HELP_RES_LOCALE, "English".
    EXPECT_TRUE(opened->ends_with("/SL-7440/English/environment.html")) << *opened;
    EXPECT_TRUE(port.alerts.empty());

    ASSERT_FALSE(run(kUnknownPrinter, [this] {
        click(subdialogs::kHelpButton);
        click(subdialogs::kCancelButton);
    }));
    // The first opening left no alert, so this one comes from the printer without a help page.
    ASSERT_EQ(port.alerts.size(), 1u);
    EXPECT_EQ(port.alerts[0].message, subdialogs::kNoHelpMessage);
}

}  // namespace
