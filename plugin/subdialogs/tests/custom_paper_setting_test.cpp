// The custom paper dialog through the scripted port, with the shipped model-information bundle
// and the user's custom paper file in a temporary Preferences folder: the settings model reads the
// file before the dialog and writes it back after, as the print dialog does. The list of all
// papers, registration and its refusals, overwriting, deletion, the unit and OK.
#include "subdialogs/custom_paper_setting.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "common_data.h"
#include "custom_paper_names.h"
#include "paper_units.h"
#include "scripted_port.h"
#include "settings/custom_paper_file.h"
#include "support/model_atlas_host.h"
#include "support/scoped_variable.h"
#include "support/temporary_folder.h"
#include "window_names.h"

namespace {

using dialogs_test::ScriptedPort;
using dialogs_test::TableStrings;
using subdialogs::kCustomPaperSetting;
using subdialogs::PaperEntry;
using subdialogs::PaperList;
using Dialog = kCustomPaperSetting;
using subdialogs_test::kInch;
using subdialogs_test::kMM;

using subdialogs_test::kMainWindow;
constexpr char kCustomPaperDialog[] = "PLCustomPaperSetting";
// Model numbers whose limits come from the shipped model bundle; run() also builds the printer
// name from the number, as in SL-7440.
constexpr std::int32_t kWideModel = 7440;    // roll widths 203.2 to 1117.6 mm
constexpr std::int32_t kNarrowModel = 5170;  // roll widths 203.2 to 432.0 mm (17.01 in shown)

// Builds a user-defined entry, with the standard flag off. Sides are in tenths of a millimetre, so
// the defaults mean 300.0 x 400.0 mm, which fits both models used here.
PaperEntry own(std::string name, std::int32_t id, std::int32_t width = 3000,
               std::int32_t height = 4000) {
    return {std::move(name), id, width, height, false};
}

// Holds everything one dialog run needs. A test normally calls storeSizes to fill the file and
// open the model's list, run to show the dialog with scripted user actions, and savedSizes to
// close the list and read the file back. The members are ordered on purpose: the preferences
// folder and its variable are set up before the settings model and outlive it.
class CustomPaperDialog : public testing::Test {
  protected:
    CustomPaperDialog() {
        std::filesystem::create_directories(preferences_.path());
        port.layouts.insert(kCustomPaperDialog);
        port.layouts.insert(kMainWindow);
        // The main window is loaded and made key first, so the dialog opens over a print dialog as
        // it does in use.
        port.loadWindow(kMainWindow);
        port.key = kMainWindow;
    }
    // Runs while the temporary folder and its variable still exist, so this last write stays out
    // of the real preferences. Tests that used savedSizes have closed the list already, so the
    // model has to accept a second close.
    ~CustomPaperDialog() override { model.saveAndCloseCustomPaper(); }

    /// Writes the user's file with `sizes`, and the settings model reads it.
    void storeSizes(const PaperList& sizes) {
        MenuDataArray list = nullptr;
        KMenu::NewMenuData(&list);
        for (const PaperEntry& size : sizes) {
            subdialogs::appendCustomPaper(list, size.id, size.name, size.width, size.height);
        }
        // The file must be written before createCustomPaper, which is what reads it into the
        // model. The local list is only a means to write the file and is disposed of here.
        SaveCustomPaperFile(list);
        KMenu::DisposeMenuData(&list);
        model.createCustomPaper();
    }
    /// What the settings model writes into the user's file when the print dialog closes.
    PaperList savedSizes() {
        // Closing comes first because that is when the model writes the file. The sizes are then
        // loaded into a fresh list, so the result is what reached the disk and not what is in
        // memory. Another storeSizes is needed before the next dialog run.
        model.saveAndCloseCustomPaper();
        MenuDataArray list = nullptr;
        KMenu::NewMenuData(&list);
        LoadCustomPaperFile(list);
        PaperList sizes = subdialogs::customPapers(list);
        KMenu::DisposeMenuData(&list);
        return sizes;
    }

    /// Runs the dialog; the user acts once the list of all papers is in the table, or at once.
    std::uint8_t run(std::function<void()> acts, std::int32_t printer = kWideModel,
                     std::optional<std::string> inUse = "A4", std::int16_t unit = kMM,
                     bool waitForWorker = true) {
        kCustomPaperSetting dialog(port);
        // The port calls this while the dialog is modal, so everything in it happens inside show()
        // below.
        port.userDuringModalRun = [&] {
            // Taken before any posted call is run, so a list handed over by the worker cannot have
            // arrived yet.
            rowsBeforeTheWorker = table().rowCount;
            if (waitForWorker) {
                // A failed ASSERT leaves only this lambda: the actions are skipped, but show()
                // still returns and the test goes on. That is why the tests start their result
                // variables at values the checks would reject.
                ASSERT_TRUE(waitForTheList());
            }
            port.key = kCustomPaperDialog;
            acts();
        };
        // The dialog gets the model's own list, not a copy made here. Registering, overwriting and
        // deleting change it at once, so several tests close with Cancel and still find the change
        // in savedSizes.
        const std::uint8_t answer = dialog.show(strings, "SL-" + std::to_string(printer), printer,
                                                inUse, unit, model.getCustomPaper());
        unitAtEnd = dialog.getUnit();
        return answer;
    }
    /// Runs what the worker posts until the table has rows; false after ten seconds.
    bool waitForTheList() {
        // The build time on the worker thread is not known, so this polls with a deadline. The
        // posted calls run here, on the test's thread, which is the one allowed to touch the
        // controls.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (table().rowCount == 0 && std::chrono::steady_clock::now() < deadline) {
            port.runPosted();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return table().rowCount > 0;
    }

    ScriptedPort::Control& control(const char* name) {
        return port.control(kCustomPaperDialog, name);
    }
    ScriptedPort::Control& table() { return control(Dialog::kSizeListView); }
    std::string cell(const char* column, int row) {
        return port.shownCell(kCustomPaperDialog, Dialog::kSizeListView, column, row).text;
    }
    std::string icon(int row) {
        return port.shownCell(kCustomPaperDialog, Dialog::kSizeListView, Dialog::kNameColumn, row)
            .picture;
    }
    // Asks the table's data source directly, since whether a row can be chosen is decided per row
    // and not stored in the control.
    bool rowEnabled(int row) { return table().source.rowEnabled(row); }
    // Counts the leading rows that carry the standard icon. As the user's sizes follow the
    // standard ones, the result is also the row of the first own size: standardRows() + 1 is the
    // second own size. It needs a filled table; on an empty one it gives 0.
    int standardRows() {
        int rows = 0;
        while (rows < table().rowCount && icon(rows) == Dialog::kStandardSizeIcon) {
            ++rows;
        }
        return rows;
    }
    void type(const char* field, std::string text) {
        port.setTextByUser(kCustomPaperDialog, field, std::move(text));
    }
    void typeSize(const char* name, const char* width, const char* height) {
        type(Dialog::kCustomPaperNameEText, name);
        type(Dialog::kPaperWidthEText, width);
        type(Dialog::kPaperHeightEText, height);
    }
    void click(const char* name) { port.click(kCustomPaperDialog, name); }
    /// Clicks a unit radio, which turns the other one off, as on the screen.
    void clickRadio(const char* radio) {
        // Both states are set before the click so that the dialog finds them as a real radio pair
        // would leave them. The dialog may set them back, as it does when it refuses a change of
        // unit.
        control(Dialog::kUnitRadioMM).checked = std::string_view(radio) == Dialog::kUnitRadioMM;
        control(Dialog::kUnitRadioINCH).checked = std::string_view(radio) == Dialog::kUnitRadioINCH;
        click(radio);
    }
    // Looks only at the last log line, so it must be called directly after the click in question;
    // anything logged later would hide the end of the modal run. The log must not be empty.
    bool stillOpen() const {
        return port.log.back() != std::string("stopModal ") + kCustomPaperDialog;
    }
    // Gives the messages in the order shown. The port keeps alerts across runs, so tests with
    // several cases clear them before each one.
    std::vector<std::string> alertMessages() const {
        std::vector<std::string> messages;
        for (const ui::Alert& alert : port.alerts) {
            messages.push_back(alert.message);
        }
        return messages;
    }

    testsupport::ModelAtlasHost atlas_{ATLAS_SHIPPED_SHELL};
    testsupport::TemporaryFolder preferences_;
    // Declared after the folder whose path it uses and before the model, because members are
    // initialised in the order of declaration. The settings then resolve to the temporary folder
    // from the start.
    testsupport::ScopedVariable preferencesVariable_{"XDG_CONFIG_HOME",
                                                     preferences_.path().c_str()};
    ScriptedPort port;
    // Only texts whose wording is checked are listed. A key without an entry comes back as itself,
    // which is why expected alerts are written as keys such as MESS_INVALID_VALUE. The range texts
    // take three values, the lower limit, the STEXT_TO sign and the upper limit, giving "W
    // 203.2~1117.6 mm".
    TableStrings strings{{"STEXT_X", "x"},
                         {"STEXT_TO", "~"},
                         {"STEXT_WIDTH_MM_RANGE", "W %@%@%@ mm"},
                         {"STEXT_HEIGHT_MM_RANGE", "H %@%@%@ mm"},
                         {"STEXT_WIDTH_INCH_RANGE", "W %@%@%@ in"},
                         {"STEXT_HEIGHT_INCH_RANGE", "H %@%@%@ in"},
                         {"MESS_USER_MEDIA_SETTING_DELETE", "Delete %@?"}};
    kCommonDataClass_ZORVEX_common_V600_PS model;
    // Starts at -1 so that a modal run that never happened is not mistaken for an empty table.
    int rowsBeforeTheWorker = -1;
    std::int16_t unitAtEnd = 0;
};

TEST_F(CustomPaperDialog, TheTableShowsTheStandardSizesThenTheOwnOnesOnceTheWorkerHasThem) {
    // Only Poster, 610.0 x 914.0 mm, fits the wide model. Too wide has 1200.0 mm against a maximum
    // of 1117.6, and Too small has 100.0 mm against a minimum of 203.2.
    const PaperList stored = {own("Poster", 30000, 6100, 9140), own("Too wide", 30001, 12000),
                              own("Too small", 30002, 1000, 1000)};
    storeSizes(stored);
    int standard = 0;
    int rows = 0;
    std::vector<std::string> ownRows, ownRowsInInches;
    std::vector<bool> enabled;
    ASSERT_EQ(run([&] {
                  standard = standardRows();
                  for (int row = standard; row < table().rowCount; ++row) {
                      ownRows.push_back(cell(Dialog::kNameColumn, row) + " " +
                                        cell(Dialog::kSizeColumn, row) + " " + icon(row));
                      enabled.push_back(rowEnabled(row));
                  }
                  for (int row = 0; row < standard; ++row) {
                      EXPECT_TRUE(rowEnabled(row)) << row;
                  }
                  rows = table().rowCount;
                  EXPECT_EQ(control(Dialog::kPaperWidthRatio).text, "W 203.2~1117.6 mm");
                  EXPECT_EQ(control(Dialog::kPaperHeightRatio).text, "H 203.2~18000.0 mm");
                  // The unit switch redraws the existing rows: 6100 tenths / 254 = 24.016 and 9140
                  // / 254 = 35.984, shown with two decimals as 24.02x35.98.
                  clickRadio(Dialog::kUnitRadioINCH);
                  ownRowsInInches.push_back(cell(Dialog::kSizeColumn, standard));
                  EXPECT_EQ(control(Dialog::kPaperWidthRatio).text, "W 8.00~44.00 in");
                  click(subdialogs::kCancelButton);
              }),
              0);
    EXPECT_EQ(rowsBeforeTheWorker, 0);  // never filled from a list still being built
    EXPECT_GT(standard, 0);
    EXPECT_EQ(rows, standard + 3);
    EXPECT_EQ(ownRows, (std::vector<std::string>{"Poster 610.0x914.0 no_mark.tiff",
                                                 "Too wide 1200.0x400.0 no_mark.tiff",
                                                 "Too small 100.0x100.0 no_mark.tiff"}));
    // Sizes that do not fit the printer are listed but cannot be chosen.
    EXPECT_EQ(enabled, (std::vector<bool>{true, false, false}));
    EXPECT_EQ(ownRowsInInches, std::vector<std::string>{"24.02x35.98"});
    // The port counts calls made from a thread other than the main one; the worker may only post.
    EXPECT_EQ(port.offThreadCalls, 0);
    // Sizes unusable on this model must survive the dialog, as another model may take them.
    EXPECT_EQ(savedSizes(), stored);
}

// The table of cases matches the identifier rule of the list functions, but here the number is
// seen through the dialog and the saved file. The third case has its highest identifier in the
// middle, so counting on from the last entry would give 30002 instead of 30008.
TEST_F(CustomPaperDialog, ARegisteredSizeCountsOnFromTheHighestIdentifierAndIsSelected) {
    struct Case {
        PaperList stored;
        std::int32_t id;
    };
    const Case cases[] = {
        {{}, 30000},
        {{own("First", 30000), own("Last", 30007)}, 30008},
        {{own("A", 30003), own("B", 30007), own("C", 30001)}, 30008},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored.size());
        storeSizes(c.stored);
        port.alerts.clear();
        // These two start at different values, so comparing them fails if the scripted actions
        // never ran.
        int selected = -1;
        int lastRow = -2;
        std::string selectedName;
        bool deletable = false;
        std::vector<std::string> fields;
        ASSERT_EQ(
            run([&] {
                // The height lies between tenths on purpose: 400.05 mm is 4000.5 tenths and rounds
                // up to 4001. After registration the field shows 400.1, the stored size and not
                // the typed text.
                typeSize("New", "300", "400.05");
                click(Dialog::kSizeRegistButton);
                selected = table().selectedRow;
                lastRow = table().rowCount - 1;
                selectedName = cell(Dialog::kNameColumn, selected);
                // The new row is appended at the end, so it also has to be scrolled into view.
                EXPECT_EQ(table().scrolledTo, selected);
                deletable = control(Dialog::kSizeDeleateButton).enabled;
                for (const char* field : {Dialog::kCustomPaperNameEText, Dialog::kPaperWidthEText,
                                          Dialog::kPaperHeightEText}) {
                    fields.push_back(control(field).text);
                }
                click(subdialogs::kOkButton);  // nothing left unregistered: no question
            }),
            1);
        EXPECT_TRUE(port.alerts.empty());
        EXPECT_EQ(selected, lastRow);
        EXPECT_EQ(selectedName, "New");
        EXPECT_TRUE(deletable);
        EXPECT_EQ(fields, (std::vector<std::string>{"New", "300.0", "400.1"}));
        PaperList expected = c.stored;
        expected.push_back(own("New", c.id, 3000, 4001));
        EXPECT_EQ(savedSizes(), expected);
    }
}

// Each refusal must show exactly one critical alert, select the text of the field at fault, keep
// the dialog open and leave the stored sizes as they were.
TEST_F(CustomPaperDialog, RefusedRegistrationsChangeNothingAndSelectTheField) {
    const PaperList stored = {own("Poster", 30000), own("Banner", 30001)};
    struct Case {
        std::string name;  // "<standard>": the first standard size's name
        const char* width;
        const char* height;
        const char* message;
        const char* selected;
        const char* language = "en_US.UTF-8";
    };
    const char* kName = Dialog::kCustomPaperNameEText;
    // Poster is refused outright although it is an own size, because run() below names it as the
    // paper in use; other own sizes can be overwritten after a question. The sides are tried just
    // outside the limits, 1117.7 against 1117.6 and 203.19 against 203.2, and left empty, which is
    // an invalid value and not zero.
    const Case cases[] = {
        {"", "300", "400", "MESS_USER_MEDIA_NAME_NOTHING", kName},
        {"   ", "300", "400", "MESS_USER_MEDIA_NAME_NOTHING", kName},
        {"\xE3\x80\x80 \xE3\x80\x80", "300", "400", "MESS_USER_MEDIA_NAME_NOTHING", kName},
        {"A\\B", "300", "400", "MESS_USER_MEDIA_SETTING_BACK_SLASH_ERR", kName},
        {"\xC2\xA5"
         "100",
         "300", "400", "MESS_USER_MEDIA_SETTING_BACK_SLASH_ERR", kName},
        {"Fullwidth \xEF\xBF\xA5", "300", "400", "MESS_USER_MEDIA_SETTING_BACK_SLASH_ERR", kName,
         "ja_JP.UTF-8"},
        {"Poster", "300", "400", "MESS_USER_MEDIA_SETTING_CHANGE_ERROR", kName},  // in use
        {"<standard>", "300", "400", "MESS_SAME_MEDIA_NAME", kName},
        {"Wide", "1117.7", "400", "MESS_INVALID_VALUE", Dialog::kPaperWidthEText},
        {"Wide", "203.19", "400", "MESS_INVALID_VALUE", Dialog::kPaperWidthEText},
        {"Wide", "", "400", "MESS_INVALID_VALUE", Dialog::kPaperWidthEText},
        {"Wide", "300", "", "MESS_INVALID_VALUE", Dialog::kPaperHeightEText},
        {"Wide", "300", "18000.1", "MESS_INVALID_VALUE", Dialog::kPaperHeightEText},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name + " " + c.width + " x " + c.height);
        // Both variables last for one case. LANGUAGE gets no value so that LC_ALL alone names the
        // language of the case.
        const testsupport::ScopedVariable language("LANGUAGE", nullptr);
        const testsupport::ScopedVariable locale("LC_ALL", c.language);
        storeSizes(stored);
        port.alerts.clear();
        int selections = 0;
        bool open = false;
        ASSERT_EQ(run(
                      [&] {
                          // The name of a standard size comes from the model data and is known
                          // only once the table is filled, so the placeholder is replaced here,
                          // inside the run.
                          const std::string name =
                              c.name == "<standard>" ? cell(Dialog::kNameColumn, 0) : c.name;
                          typeSize(name.c_str(), c.width, c.height);
                          // Counts the difference, since the field may have been selected before,
                          // for instance while the dialog opened.
                          const int before = control(c.selected).selections;
                          click(Dialog::kSizeRegistButton);
                          selections = control(c.selected).selections - before;
                          // Read before Cancel, which ends the modal run itself.
                          open = stillOpen();
                          click(subdialogs::kCancelButton);
                      },
                      kWideModel, "Poster"),
                  0);
        EXPECT_EQ(alertMessages(), std::vector<std::string>{c.message});
        EXPECT_EQ(port.alerts[0].style, ui::AlertStyle::critical);
        EXPECT_EQ(selections, 1);
        EXPECT_TRUE(open);
        EXPECT_EQ(savedSizes(), stored);
    }
}

// The limit on a name counts bytes in the encoding of the user's region, not UTF-8 bytes or
// characters. The asserts below guard the fixture: without a name on either side of the limit, the
// loop could pass without testing it.
TEST_F(CustomPaperDialog, NamesAreMeasuredInTheRegionsEncoding) {
    // The fixture holds both sides of the limit in Shift JIS: 31 and 32 double-byte characters.
    ASSERT_EQ(kCountedNames[2].regionBytes, 62);
    ASSERT_EQ(kCountedNames[3].regionBytes, 64);
    for (const CountedName& c : kCountedNames) {
        SCOPED_TRACE(testing::Message() << c.language << " " << c.regionBytes.value_or(-1));
        const testsupport::ScopedVariable language("LANGUAGE", nullptr);
        const testsupport::ScopedVariable locale("LC_ALL", c.language);
        storeSizes({});
        port.alerts.clear();
        run([&] {
            typeSize(c.utf8, "300", "400");
            click(Dialog::kSizeRegistButton);
            click(subdialogs::kCancelButton);
        });
        // Read once per case, before the branches, because savedSizes closes the model's list;
        // storeSizes opens it again for the next name.
        const PaperList saved = savedSizes();
        // No byte count means the name cannot be written in that region's encoding. The dialog
        // then answers as if no name had been typed.
        if (!c.regionBytes) {
            EXPECT_EQ(alertMessages(), std::vector<std::string>{"MESS_USER_MEDIA_NAME_NOTHING"});
            EXPECT_TRUE(saved.empty());
        } else if (*c.regionBytes > Dialog::kNameBytes) {
            EXPECT_EQ(alertMessages(), std::vector<std::string>{"MESS_INPUTTEXT_LONG_ERR"});
            EXPECT_TRUE(saved.empty());
        } else {
            EXPECT_TRUE(port.alerts.empty());
            EXPECT_EQ(saved, (PaperList{own(c.utf8, 30000, 3000, 4000)}));
        }
    }
}

// The limit applies to adding, not to replacing. With fifty sizes a new name is refused, while a
// name already in the list leads to the question whether to overwrite.
TEST_F(CustomPaperDialog, FiftySizesTakeNoMoreButOneOfThemCanBeOverwritten) {
    PaperList fifty;
    for (int i = 0; i < 50; ++i) {
        fifty.push_back(own("Size " + std::to_string(i), 30000 + i));
    }
    struct Case {
        const char* name;
        int answer;  // to the question whether to overwrite
        std::vector<std::string> messages;
        bool overwritten;
    };
    // The answer in the first row is not used, as the limit alert is a refusal and not a question.
    // The two rows for Size 7 differ only in the button pressed.
    const Case cases[] = {
        {"Size 50", ui::kAlertFirstButtonReturn, {"MESS_USER_MEDIA_SETTING_LIMIT"}, false},
        {"Size 7", ui::kAlertFirstButtonReturn, {"MESS_SAME_USER_MEDIA_NAME"}, true},
        {"Size 7", ui::kAlertSecondButtonReturn, {"MESS_SAME_USER_MEDIA_NAME"}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.name << " " << c.answer);
        storeSizes(fifty);
        port.alerts.clear();
        port.alertResponses = {c.answer};
        int selected = -1;
        int standard = 0;
        int nameSelections = 0;
        run([&] {
            standard = standardRows();
            typeSize(c.name, "500", "600");
            const int before = control(Dialog::kCustomPaperNameEText).selections;
            click(Dialog::kSizeRegistButton);
            nameSelections = control(Dialog::kCustomPaperNameEText).selections - before;
            selected = table().selectedRow;
            click(subdialogs::kCancelButton);
        });
        EXPECT_EQ(alertMessages(), c.messages);
        PaperList expected = fifty;
        if (c.overwritten) {
            // Overwriting keeps the place and the identifier: entry 7 is still 30007 and only its
            // sides change, to 500.0 x 600.0 mm.
            expected[7] = own("Size 7", 30007, 5000, 6000);
            EXPECT_EQ(selected, standard + 7);
            EXPECT_EQ(nameSelections, 0);
        } else {
            // A refusal and a declined question both lead back to the name field, so that another
            // name can be typed at once.
            EXPECT_EQ(nameSelections, 1);
        }
        EXPECT_EQ(savedSizes(), expected);
    }
}

// Each question before a size is deleted, replaced or left unregistered asks as a question: the
// question icon (the caution icon before what was typed is dropped), and buttons that say what
// they do, Cancel second.
TEST_F(CustomPaperDialog, TheQuestionsBeforeAnActionShowTheirIconAndSayWhatTheyDo) {
    const PaperList stored = {own("One", 30000), own("Two", 30001)};
    struct Case {
        const char* what;
        std::function<void()> ask;
        const char* message;
        ui::AlertStyle icon;
        const char* action;
    };
    // Each action leads up to one question and stops there. The first picks the second own row,
    // the second types the name of an existing size, and the third presses OK with a size typed
    // but not registered.
    const Case cases[] = {
        {"delete",
         [&] {
             port.clickRow(kCustomPaperDialog, Dialog::kSizeListView, standardRows() + 1);
             click(Dialog::kSizeDeleateButton);
         },
         "Delete Two?", ui::AlertStyle::question, "STEXT_DELETE"},
        {"replace",
         [&] {
             typeSize("Two", "500", "600");
             click(Dialog::kSizeRegistButton);
         },
         "MESS_SAME_USER_MEDIA_NAME", ui::AlertStyle::question, "STEXT_REPLACE_BUTTON"},
        {"close unregistered",
         [&] {
             typeSize("Three", "500", "600");
             click(subdialogs::kOkButton);
         },
         "MESS_USER_MEDIA_SETTING_CONFIRMATION", ui::AlertStyle::warning,
         "STEXT_CLOSE_UNREGISTERED_BUTTON"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        storeSizes(stored);
        port.alerts.clear();
        // The second button is Cancel, so every question is declined. In the last case this also
        // keeps the dialog open, and the Cancel click in run() is what closes it.
        port.alertResponses = {ui::kAlertSecondButtonReturn};
        run([&] {
            c.ask();
            click(subdialogs::kCancelButton);
        });
        // Exactly one alert: closing with Cancel asks nothing, even though two of the cases leave
        // typed values unregistered.
        ASSERT_EQ(port.alerts.size(), 1u);
        EXPECT_EQ(port.alerts[0].message, c.message);
        EXPECT_EQ(port.alerts[0].style, c.icon);
        EXPECT_EQ(port.alerts[0].buttons,
                  (std::vector<std::string>{c.action, "STEXT_CANCEL_BUTTON"}));
        EXPECT_EQ(savedSizes(), stored) << "nothing done";
    }
}

// After a deletion the selection stays at the same row number, where the following size has moved
// up. If the deleted row was the last, the selection goes to the new last one.
TEST_F(CustomPaperDialog, DeletingSelectsTheFollowingRowOrTheNewLastOne) {
    const PaperList stored = {own("One", 30000), own("Two", 30001), own("Three", 30002)};
    struct Case {
        int ownRow;  // the own size selected
        int answer;  // to the question whether to delete
        PaperList left;
        std::string selectedName;
    };
    // Deleting Two from One, Two, Three leaves Three in its row; deleting Three leaves nothing at
    // that row, so Two is selected. When the question is declined, Two stays both stored and
    // selected.
    const Case cases[] = {
        {1, ui::kAlertFirstButtonReturn, {stored[0], stored[2]}, "Three"},
        {2, ui::kAlertFirstButtonReturn, {stored[0], stored[1]}, "Two"},
        {1, ui::kAlertSecondButtonReturn, stored, "Two"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.ownRow << " " << c.answer);
        storeSizes(stored);
        port.alerts.clear();
        port.alertResponses = {c.answer};
        std::string selectedName, shownName;
        bool deletable = false;
        run([&] {
            port.clickRow(kCustomPaperDialog, Dialog::kSizeListView, standardRows() + c.ownRow);
            click(Dialog::kSizeDeleateButton);
            selectedName = cell(Dialog::kNameColumn, table().selectedRow);
            // The name field has to follow the selection, otherwise it would still show the
            // deleted size.
            shownName = control(Dialog::kCustomPaperNameEText).text;
            deletable = control(Dialog::kSizeDeleateButton).enabled;
            // OK closes without a second alert, as the size count below shows: the fields now hold
            // the selected size, so nothing counts as unregistered.
            click(subdialogs::kOkButton);
        });
        ASSERT_EQ(port.alerts.size(), 1u);
        EXPECT_EQ(port.alerts[0].message, "Delete " + stored[c.ownRow].name + "?");
        EXPECT_EQ(selectedName, c.selectedName);
        EXPECT_EQ(shownName, c.selectedName);
        EXPECT_TRUE(deletable);
        EXPECT_EQ(savedSizes(), c.left);
    }
}

// The two protections work differently: a standard size disables the delete button, while the
// paper in use is refused with an alert after the click, before any question is asked.
TEST_F(CustomPaperDialog, ThePaperInUseCannotBeDeletedAndStandardSizesNotAtAll) {
    const PaperList stored = {own("Poster", 30000), own("Banner", 30001)};
    storeSizes(stored);
    // Starts as true so that the check below fails if the row was never clicked.
    bool standardDeletable = true;
    run(
        [&] {
            port.clickRow(kCustomPaperDialog, Dialog::kSizeListView, 0);
            standardDeletable = control(Dialog::kSizeDeleateButton).enabled;
            // Selecting a standard size leaves the name empty, because its name could not be
            // registered again; an own size puts its name in the field.
            EXPECT_EQ(control(Dialog::kCustomPaperNameEText).text, "");
            port.clickRow(kCustomPaperDialog, Dialog::kSizeListView, standardRows());
            EXPECT_EQ(control(Dialog::kCustomPaperNameEText).text, "Poster");
            click(Dialog::kSizeDeleateButton);
            click(subdialogs::kCancelButton);
        },
        kWideModel, "Poster");
    EXPECT_FALSE(standardDeletable);
    EXPECT_EQ(alertMessages(), std::vector<std::string>{"MESS_USER_MEDIA_SETTING_CHANGE_ERROR"});
    EXPECT_EQ(savedSizes(), stored);
}

// No case registers anything, so the sizes are stored once and the list stays open for all of
// them. The dialog is shown in inches with A4 in use, which is the size the fields start from.
TEST_F(CustomPaperDialog, OkWithEditsNotRegisteredAsksFirst) {
    storeSizes({own("Poster", 30000, 6100, 9140)});
    struct Case {
        std::function<void()> edit;
        bool asks;
    };
    // What counts as an edit is decided on tenths of a millimetre and not on the text: 8.268 in is
    // 8268 x 0.254 = 2100.07, so 2100, the 210.0 mm width of A4. A value outside the limits, such
    // as 250 in, is still an edit and leads to the question.
    const Case cases[] = {
        {[] {}, false},
        {[this] { type(Dialog::kCustomPaperNameEText, "Draft"); }, true},
        {[this] { type(Dialog::kPaperWidthEText, "250"); }, true},
        // A width that comes to the tenths of a millimetre already there is no edit.
        {[this] { type(Dialog::kPaperWidthEText, "8.268"); }, false},
        // A selection shows that size: nothing is edited any more.
        {[this] {
             type(Dialog::kPaperWidthEText, "250");
             port.clickRow(kCustomPaperDialog, Dialog::kSizeListView, standardRows());
         },
         false},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(i);
        const Case& c = cases[i];
        port.alerts.clear();
        // Only the first question has a scripted answer, Cancel, which must leave the dialog open.
        // For the second the test relies on the port pressing the first button, so that the run
        // ends with OK.
        port.alertResponses = {ui::kAlertSecondButtonReturn};
        bool openAfterCancel = false;
        const std::uint8_t answer = run(
            [&] {
                c.edit();
                click(subdialogs::kOkButton);
                openAfterCancel = stillOpen();
                if (openAfterCancel) {
                    click(subdialogs::kOkButton);  // and OK to the question this time
                }
            },
            kWideModel, "A4", kInch);
        EXPECT_EQ(answer, 1);
        EXPECT_EQ(unitAtEnd, kInch);
        EXPECT_EQ(openAfterCancel, c.asks);
        // A case that asks does so twice, once for each OK click; declining the question must not
        // make the edits count as settled.
        EXPECT_EQ(alertMessages(),
                  c.asks ? std::vector<std::string>(2, "MESS_USER_MEDIA_SETTING_CONFIRMATION")
                         : std::vector<std::string>{});
    }
}

// Follows the displayed inch limit from the range text through to the stored size, on the model
// whose 432.0 mm maximum is 17.0079 in and is shown as 17.01.
TEST_F(CustomPaperDialog, AnInchWidthAtTheMaximumAsShownIsTaken) {
    storeSizes({});
    std::string range;
    ASSERT_EQ(run(
                  [&] {
                      range = control(Dialog::kPaperWidthRatio).text;
                      typeSize("Widest", "17.01", "20");
                      click(Dialog::kSizeRegistButton);
                      click(subdialogs::kOkButton);
                  },
                  kNarrowModel, "A4", kInch),
              1);
    // The lower limit of 203.2 mm is exactly 8.00 in, so only the upper one depends on rounding.
    EXPECT_EQ(range, "W 8.00~17.01 in");
    EXPECT_TRUE(port.alerts.empty());
    // 17.01 in is 432.05 mm: stored as the widest the model takes.
    EXPECT_EQ(savedSizes(), (PaperList{own("Widest", 30000, 4320, 5080)}));
}

// A change of unit converts the typed sides, so they have to be valid first. If one is not, the
// dialog keeps the old unit, turns the millimetre radio on again and leaves the typed text as it
// was.
TEST_F(CustomPaperDialog, TheUnitChangesOnlyOverSizesWithinTheLimits) {
    storeSizes({});
    struct Case {
        const char* width;
        std::int16_t unit;
        std::vector<std::string> messages;
        std::string shownWidth;
    };
    // 300 mm / 25.4 = 11.811, shown as 11.81. 100 mm is below the 203.2 mm minimum, so the switch
    // is refused.
    const Case cases[] = {
        {"300", kInch, {}, "11.81"},
        {"100", kMM, {"MESS_INVALID_VALUE"}, "100"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        port.alerts.clear();
        std::string shown;
        bool mmChecked = false;
        run([&] {
            type(Dialog::kPaperWidthEText, c.width);
            clickRadio(Dialog::kUnitRadioINCH);
            shown = control(Dialog::kPaperWidthEText).text;
            mmChecked = control(Dialog::kUnitRadioMM).checked;
            click(subdialogs::kCancelButton);
        });
        EXPECT_EQ(unitAtEnd, c.unit);
        EXPECT_EQ(mmChecked, c.unit == kMM);
        EXPECT_EQ(alertMessages(), c.messages);
        EXPECT_EQ(shown, c.shownWidth);
    }
}

// Runs without waiting for the worker, so the click on Register comes while the table is still
// empty. The dialog must then fetch the list itself, because without the standard names it could
// not tell that A4 is already taken.
TEST_F(CustomPaperDialog, ActingBeforeTheListArrivesWaitsForItAndTheHandOverDoesNotRefill) {
    storeSizes({own("Poster", 30000)});
    int rowsAfterTheClick = 0;
    int reloadsAfterTheClick = 0;
    run(
        [&] {
            typeSize("A4", "300", "400");  // a standard size's name
            click(Dialog::kSizeRegistButton);
            rowsAfterTheClick = table().rowCount;
            reloadsAfterTheClick = table().reloads;
            // Runs the hand-over that the worker posted. The list was already taken by the click,
            // so a reload or a change in the row count here would mean it was filled in twice.
            port.runPosted();
            EXPECT_EQ(table().reloads, reloadsAfterTheClick);
            EXPECT_EQ(table().rowCount, rowsAfterTheClick);
            // The user's size is the last row, so filling the table early still puts own sizes
            // after the standard ones.
            EXPECT_EQ(cell(Dialog::kNameColumn, rowsAfterTheClick - 1), "Poster");
            click(subdialogs::kCancelButton);
        },
        kWideModel, "Letter", kMM, false);
    EXPECT_EQ(rowsBeforeTheWorker, 0);
    EXPECT_GT(rowsAfterTheClick, 1);
    EXPECT_EQ(alertMessages(), std::vector<std::string>{"MESS_SAME_MEDIA_NAME"});
}

// The stored size gives the table a row even if an unknown model yields no standard sizes; with an
// empty table waitForTheList would give up after ten seconds and the help button would not be
// clicked.
TEST_F(CustomPaperDialog, HelpOpensTheModelsPageAndAnUnknownModelNothing) {
    storeSizes({own("Poster", 30000)});
    // Counts over the whole log, which is not cleared between the two runs. The second check
    // therefore expects 1 again, meaning that nothing was added.
    const auto opened = [this] {
        return std::count_if(port.log.begin(), port.log.end(),
                             [](const std::string& line) { return line.starts_with("open "); });
    };
    run([this] {
        click(subdialogs::kHelpButton);
        click(subdialogs::kCancelButton);
    });
    ASSERT_EQ(opened(), 1);
    // The folder of the page is built from the printer name and a text from the string table. That
    // key has no entry in this fixture, so it appears in the path as itself.
    EXPECT_TRUE(std::find_if(port.log.begin(), port.log.end(), [](const std::string& line) {
                    return line.starts_with("open ") &&
                           line.ends_with("/SL-7440/STEXT_HELP_RES_LOCALE/custom_paper.html");
                }) != port.log.end());
    run(
        [this] {
            click(subdialogs::kHelpButton);
            click(subdialogs::kCancelButton);
        },
        4711);
    EXPECT_EQ(opened(), 1);
    EXPECT_TRUE(port.alerts.empty());
}

// The worker alone: its list is handed over once, either through the call it posts or at once
// when taken, and never after the worker is gone.
class CustomPaperWorkerTest : public testing::Test {
  protected:
    /// Runs what was posted until a delivery came; false after ten seconds.
    bool runPostedUntilDelivered() {
        // Polls as the dialog fixture does, but waits for a delivery instead of table rows, since
        // no dialog is involved here.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (deliveries.empty() && std::chrono::steady_clock::now() < deadline) {
            port.runPosted();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return !deliveries.empty();
    }
    // Keeps every delivery separately, so a list handed over twice shows up as two entries. The
    // callback refers to the fixture, which outlives the workers created inside the tests.
    subdialogs::CustomPaperWorker::Delivery recorder() {
        return [this](PaperList papers) { deliveries.push_back(std::move(papers)); };
    }

    testsupport::ModelAtlasHost atlas_{ATLAS_SHIPPED_SHELL};
    ScriptedPort port;
    std::vector<PaperList> deliveries;
};

TEST_F(CustomPaperWorkerTest, TheListIsHandedOverOnceOnTheMainThread) {
    // Built directly on this thread, as the reference for what the worker must deliver.
    const PaperList standard = subdialogs::standardPapers(kWideModel);
    ASSERT_FALSE(standard.empty());
    // Standard identifiers lie below the first custom one, so a newly numbered own size cannot
    // clash with them.
    EXPECT_TRUE(std::all_of(standard.begin(), standard.end(), [](const PaperEntry& paper) {
        return paper.standard && paper.id < subdialogs::kFirstCustomPaperID;
    }));

    subdialogs::CustomPaperWorker worker(port);
    worker.start(kWideModel, recorder());
    ASSERT_TRUE(runPostedUntilDelivered());
    EXPECT_EQ(deliveries, std::vector<PaperList>{standard});
    // A delivered list is no longer there to be taken: delivery and take() share a single
    // hand-over.
    EXPECT_EQ(worker.take(), std::nullopt);

    // Taken at once: the posted call then hands over nothing.
    deliveries.clear();
    worker.start(kWideModel, recorder());
    // Called right after start, so take() has to wait for the build to finish and return its
    // complete list.
    EXPECT_EQ(worker.take(), standard);
    worker.start(kNarrowModel, recorder());  // the one before is done: nothing of it is left
    EXPECT_NE(worker.take(), std::nullopt);
    // The pause gives late posts time to arrive before they are run. Both lists were taken, so
    // none of these calls may deliver anything.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    port.runPosted();
    EXPECT_TRUE(deliveries.empty());
    EXPECT_EQ(port.offThreadCalls, 0);
}

// A posted call can outlive the build it belongs to, because it waits in the port's queue until
// the main thread runs it. Neither a restart nor the end of the worker may let such a call reach
// the recorder.
TEST_F(CustomPaperWorkerTest, NothingIsHandedOverAfterTheWorkerIsGoneOrRestarted) {
    {
        subdialogs::CustomPaperWorker worker(port);
        worker.start(kWideModel, recorder());
        worker.start(kNarrowModel, recorder());  // drops the first build
        ASSERT_TRUE(runPostedUntilDelivered());
        // Exactly one delivery, for the narrow model: a list from the first start would be a
        // second entry or the wrong one.
        EXPECT_EQ(deliveries, std::vector<PaperList>{subdialogs::standardPapers(kNarrowModel)});
        deliveries.clear();
        // Started and then left at once, so the worker is destroyed before anything it posted has
        // been run.
        worker.start(kWideModel, recorder());
    }
    // The worker has ended with it; its posted call finds the hand-over cancelled.
    EXPECT_GE(port.runPosted(), 1u);
    // At least one posted call did run just above, so the empty result shows that the hand-over
    // was cancelled and not that nothing had been posted.
    EXPECT_TRUE(deliveries.empty());
}

}  // namespace
