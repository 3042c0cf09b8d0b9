// The roll options and roll width dialogs through the scripted port, with the shipped
// model-information bundle (and copies of it with other defaults): the widths each model lists,
// with borderless printing only those without margins; the stored width or else the first one
// selected, and OK answering the width from the model's tables; the cuts, the blank areas,
// Cancel, Defaults and Help.
#include "subdialogs/roll_dialogs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "patched_model_atlas.h"
#include "scripted_port.h"
#include "support/model_atlas_host.h"
#include "test_printers.h"
#include "window_names.h"

namespace {

using dialogs_test::ScriptedPort;
using dialogs_test::TableStrings;
using subdialogs::kRollPaperOption;
using subdialogs::kRollWidthDialog;
using subdialogs::kRollWidthSelect;

using subdialogs_test::kMainWindow;
constexpr char kOptions[] = "PLRollPaperOption";
constexpr char kWidthOnly[] = "PLRollWidthSelect";
// The width menu works alike in both dialogs, so the tests of it run once for each of these
// layouts.
constexpr const char* kBothDialogs[] = {kOptions, kWidthOnly};

// The shipped models: the 7440 has seven roll widths, four of them borderless; the 5170 has four,
// two of them borderless; the 2400 has three, one of them borderless. An unknown model has none.
constexpr std::int32_t kSevenWidths = 7440;
constexpr std::int32_t kFourWidths = 5170;
constexpr std::int32_t kThreeWidths = 2400;
using subdialogs_test::kUnknownPrinter;

/// A roll width of the shipped tables: its identifier, name and width in tenths of a millimetre.
struct Width {
    std::int32_t id;
    const char* name;
    std::int32_t width;
};
// The identifiers do not follow the size: 10 in is 123, 14 in is 122 and 44 in is 119. Expected
// values are therefore taken from these constants and not worked out. The widths are the inches in
// tenths of a millimetre, such as 8 x 254 = 2032.
constexpr Width k8in{101, "8 in (203 mm)", 2032};
constexpr Width k10in{123, "10 in (254 mm)", 2540};
constexpr Width k14in{122, "14 in (356 mm)", 3556};
constexpr Width k17in{103, "17 in (432 mm)", 4318};
constexpr Width k24in{106, "24 in (610 mm)", 6096};
constexpr Width k30in{107, "30 in (762 mm)", 7620};
constexpr Width k36in{110, "36 in (914 mm)", 9144};
constexpr Width k42in{118, "42 in (1067 mm)", 10668};
constexpr Width k44in{119, "44 in (1118 mm)", 11176};

// The record a dialog should answer for a width: k24in gives {106, 6096}.
RollWidthValues valuesOf(const Width& width) {
    return {width.id, width.width};
}

/// What a roll-width menu shows: each item's title and tag, and whether it is enabled.
std::vector<std::string> itemsOf(const std::vector<ui::MenuItem>& menu) {
    std::vector<std::string> items;
    for (const ui::MenuItem& item : menu) {
        // One string holds all that is compared, such as "24 in (610 mm) #106", so a mismatch in
        // title, tag or state shows up readably in the failure message.
        items.push_back(item.title + " #" + std::to_string(item.tag) +
                        (item.enabled ? "" : " (disabled)"));
    }
    return items;
}
// The expected side of the same comparison. It adds no "(disabled)", so a menu that matches also
// has all its items enabled, and in this order.
std::vector<std::string> itemsOf(std::initializer_list<Width> widths) {
    std::vector<std::string> items;
    for (const Width& width : widths) {
        items.push_back(std::string(width.name) + " #" + std::to_string(width.id));
    }
    return items;
}

/// Changes of the shipped tables: the 7440's default roll width, default cut and blank-area
/// choice, and its model's default roll width.
std::vector<dialogs_test::AtlasChange> defaultsChanges(int recordWidth, int cut, int conserve,
                                                       int modelWidth) {
    const auto integer = [](int value) {
        return "<integer>" + std::to_string(value) + "</integer>";
    };
    const std::string defaults = "SL-7440/SL7440_UIDefault.xml";
    // Each change gives the file, the key, the shipped integer and its replacement. The shipped
    // defaults are thus 44 in, cut 1 and blank areas 0, the same values that the defaults test
    // expects from unpatched tables. A recordWidth of 0 stands for a record that names no width.
    return {{defaults, "<key>RollPaperWidth</key>", integer(k44in.id), integer(recordWidth)},
            {defaults, "<key>AutomaticCutting</key>", integer(1), integer(cut)},
            {defaults, "<key>ConservePaper</key>", integer(0), integer(conserve)},
            {"SL-7440/SL7440_RollWidth.xml", "<key>DefaultRollWidthID</key>", integer(k44in.id),
             integer(modelWidth)}};
}

// Runs either dialog against the scripted port and the shipped tables. A test sets `width` and
// `options`, calls run() with what the user does, then looks at the answer, at those two records
// and at the port's controls, which can still be read once the dialog has closed.
class RollDialogs : public testing::Test {
  protected:
    RollDialogs() {
        // The port is told which layouts exist before the first window is loaded from one of them.
        for (const char* layout : {kMainWindow, kOptions, kWidthOnly}) {
            port.layouts.insert(layout);
        }
        port.loadWindow(kMainWindow);
        // Makes the main window key at the start, so that the last test can check that it is key
        // again after a dialog.
        port.key = kMainWindow;
        port.pictures["note.tiff"] = noteIcon;
    }
    // Checked here and not in the constructor, where a fatal assertion cannot be used. If the
    // tables are not ready, the test's body is not run.
    void SetUp() override { ASSERT_TRUE(atlas_.ready()); }

    /// Shows the dialog of `layout` for `printer`, borderless when `noFrame` says so, over `width`
    /// (and `options`); the user acts while it runs. The dialog's answer.
    std::uint8_t run(const char* layout, std::int32_t printer, std::uint8_t noFrame,
                     std::function<void()> acts) {
        // Stored before show(), which calls it while the dialog runs. Posted work is done first
        // and the dialog is made key, so `acts` finds it as a user would. Each test's `acts`
        // finishes with a click on OK or Cancel.
        port.userDuringModalRun = [this, layout, acts = std::move(acts)] {
            port.runPosted();
            port.key = layout;
            acts();
        };
        // Builds the model's short name from its number: 7440 becomes "SL-7440".
        const std::string shortName = "SL-" + std::to_string(printer);
        // Compares the characters; comparing two `const char*` would compare addresses instead.
        if (std::string_view(layout) == kOptions) {
            kRollPaperOption dialog(port);
            // The dialog gets the addresses of the fixture's own records, so what OK writes can be
            // read in `width` and `options` after the run.
            return dialog.show(strings, shortName, printer, noFrame, &width, &options);
        }
        kRollWidthSelect dialog(port);
        // This dialog is given no option record, so `options` stays as the test left it.
        return dialog.show(strings, shortName, printer, noFrame, &width);
    }
    ScriptedPort::Control& control(const char* layout, const char* name) {
        return port.control(layout, name);
    }
    std::optional<int> selectedTag(const char* layout, const char* name) {
        // Empty when no item is selected, as with the empty menu of an unknown model.
        return port.selectedMenuTag(layout, name);
    }
    bool choose(const char* layout, const char* name, int tag) {
        // Gives false if the item cannot be chosen, which the cut line test uses to find out that
        // an item is disabled.
        return port.chooseMenuItem(layout, name, {tag});
    }
    void click(const char* layout, const char* name) { port.click(layout, name); }

    // A picture of 2 by 2 pixels with four bytes each, all 200, so small that the centred position
    // in the last test is easy to work out.
    const ui::RgbaImage noteIcon{2, 2, std::vector<std::uint8_t>(2 * 2 * 4, 200)};
    testsupport::ModelAtlasHost atlas_{ATLAS_SHIPPED_SHELL};
    ScriptedPort port;
    // Texts for the cut menu and the help folder. A key that is not listed comes back as itself,
    // and the test of the texts relies on that to see which key each control asked for.
    TableStrings strings{{"MENU_AUTOCUT_PANEL", "Printer Setting"},
                         {"MENU_AUTOCUT_NONE", "Off"},
                         {"MENU_AUTOCUT_CUTLINEPRINT", "Print Cut Line"},
                         {"STEXT_HELP_RES_LOCALE", "English"}};
    // The starting records: 24 in is on the 7440's list both with and without borders, so it stays
    // selected in tests that do not deal with the width.
    RollWidthValues width = valuesOf(k24in);
    RollOptionValues options{.autoCut = kRollPaperOption::kAutoCutNone, .conservePaper = 0};
};

TEST_F(RollDialogs, TheMenuListsTheModelsWidthsAndBorderlessOnlyThoseWithoutMargins) {
    struct Case {
        std::int32_t printer;
        std::uint8_t noFrame;
        std::vector<std::string> items;
    };
    // The order counts too. It is not sorted by size across models: the 7440 goes from 14 in up to
    // 44 in, the 5170 from 17 in down to 8 in. Borderless lists keep the order and drop entries:
    // the 5170's 14 in and 8 in go, leaving 17 in and 10 in.
    const Case cases[] = {
        {kSevenWidths, 0, itemsOf({k14in, k17in, k24in, k30in, k36in, k42in, k44in})},
        {kSevenWidths, 1, itemsOf({k17in, k24in, k36in, k44in})},
        {kFourWidths, 0, itemsOf({k17in, k14in, k10in, k8in})},
        {kFourWidths, 1, itemsOf({k17in, k10in})},
        {kThreeWidths, 0, itemsOf({k24in, k17in, k10in})},
        {kThreeWidths, 1, itemsOf({k24in})},
        {kUnknownPrinter, 0, {}},
        {kUnknownPrinter, 1, {}},
    };
    for (const char* layout : kBothDialogs) {
        for (const Case& each : cases) {
            SCOPED_TRACE(std::string(layout) + " " + std::to_string(each.printer) +
                         (each.noFrame != 0 ? " borderless" : ""));
            // An earlier opening's items go.
            control(layout, kRollWidthDialog::kRollPaperWidthMenu).menu = {ui::MenuItem{}};
            // Cancel suffices here, since the menu is filled when the dialog opens.
            ASSERT_EQ(run(layout, each.printer, each.noFrame,
                          [&] { click(layout, subdialogs::kCancelButton); }),
                      0);
            EXPECT_EQ(itemsOf(control(layout, kRollWidthDialog::kRollPaperWidthMenu).menu),
                      each.items);
        }
    }
}

TEST_F(RollDialogs, BorderlessPrintingDisablesTheCutLine) {
    struct Case {
        std::uint8_t noFrame;
        std::vector<std::string> items;
        bool cutLineChosen;
    };
    // The item stays in the menu in both cases and keeps its tag 3; borderless printing changes
    // just whether it can be chosen.
    for (const Case& each : {
             Case{0, {"Printer Setting #1", "Off #2", "Print Cut Line #3"}, true},
             Case{1, {"Printer Setting #1", "Off #2", "Print Cut Line #3 (disabled)"}, false},
         }) {
        SCOPED_TRACE(static_cast<int>(each.noFrame));
        // Set anew for each case, because OK in the first one stores the cut line in `options`.
        options = {.autoCut = kRollPaperOption::kAutoCutNone, .conservePaper = 0};
        bool chosen = false;
        ASSERT_EQ(run(kOptions, kSevenWidths, each.noFrame,
                      [&] {
                          // The outcome is kept and not asserted here, since being refused is what
                          // the borderless case expects.
                          chosen = choose(kOptions, kRollPaperOption::kAutoCutMenu,
                                          kRollPaperOption::kAutoCutLinePrint);
                          click(kOptions, subdialogs::kOkButton);
                      }),
                  1);
        EXPECT_EQ(itemsOf(control(kOptions, kRollPaperOption::kAutoCutMenu).menu), each.items);
        EXPECT_EQ(chosen, each.cutLineChosen);
        // When the choice is refused, OK must answer the cut that was stored before, not the one
        // that was tried.
        EXPECT_EQ(options.autoCut, each.cutLineChosen ? kRollPaperOption::kAutoCutLinePrint
                                                      : kRollPaperOption::kAutoCutNone);
    }
}

TEST_F(RollDialogs, TheStoredWidthOrTheFirstIsSelectedAndOkAnswersItsWidthFromTheTables) {
    // Marks a case in which the user leaves the menu alone; none of the widths above has the
    // identifier 0.
    constexpr int kNoChoice = 0;
    struct Case {
        const char* name;
        std::int32_t printer;
        std::uint8_t noFrame;
        RollWidthValues stored;
        // What the menu selects on opening, before any choice; empty if there is nothing to
        // select.
        std::optional<int> shown;
        int chosen;
        RollWidthValues answered;
    };
    // The identifier decides, and the width is looked up again: {106, 0} comes back as {106,
    // 6096}. An identifier that is not on the list gives way to the first item: 30 in stored for
    // the 7440 without borders meets the list 17, 24, 36, 44 in, so 17 in is shown and {103, 4318}
    // answered. With an empty list the record is left as it was, even its width of 1234.
    const Case cases[] = {
        {"a listed width, its width taken anew",
         kSevenWidths,
         0,
         {k24in.id, 0},
         k24in.id,
         kNoChoice,
         valuesOf(k24in)},
        {"a width the borderless list lacks", kSevenWidths, 1, valuesOf(k30in), k17in.id, kNoChoice,
         valuesOf(k17in)},
        {"a width the model does not have", kSevenWidths, 0, valuesOf(k10in), k14in.id, kNoChoice,
         valuesOf(k14in)},
        {"an unknown identifier", kSevenWidths, 0, {999, 5}, k14in.id, kNoChoice, valuesOf(k14in)},
        {"no width yet", kFourWidths, 0, {0, 0}, k17in.id, kNoChoice, valuesOf(k17in)},
        {"another width chosen", kSevenWidths, 1, valuesOf(k44in), k44in.id, k36in.id,
         valuesOf(k36in)},
        {"no width to choose",
         kUnknownPrinter,
         0,
         {k24in.id, 1234},
         std::nullopt,
         kNoChoice,
         {k24in.id, 1234}},
    };
    for (const char* layout : kBothDialogs) {
        for (const Case& each : cases) {
            SCOPED_TRACE(std::string(layout) + ": " + each.name);
            width = each.stored;
            std::optional<int> shown;
            ASSERT_EQ(run(layout, each.printer, each.noFrame,
                          [&] {
                              // Read before the user chooses anything, so it tells the dialog's
                              // own selection from the user's.
                              shown = selectedTag(layout, kRollWidthDialog::kRollPaperWidthMenu);
                              if (each.chosen != kNoChoice) {
                                  // A failed assertion leaves just this lambda and not the test,
                                  // so the answer of run() is asserted as well.
                                  ASSERT_TRUE(choose(layout, kRollWidthDialog::kRollPaperWidthMenu,
                                                     each.chosen));
                              }
                              click(layout, subdialogs::kOkButton);
                          }),
                      1);
            EXPECT_EQ(shown, each.shown);
            EXPECT_EQ(width, each.answered);
        }
    }
}

TEST_F(RollDialogs, RollOptionsShowAndTakeTheCutAndTheBlankAreas) {
    struct Case {
        RollOptionValues stored;
        std::optional<int> chosenCut;
        bool clickBox;
        bool shownChecked;
        RollOptionValues answered;
    };
    // The first two cases press OK without a change and must get the stored values back. The
    // others change both: {1, 0} with cut 2 and a click on the box becomes {2, 1}, while {2, 1}
    // with cut 3 and a click becomes {3, 0}, because a click toggles the box.
    const Case cases[] = {
        {{1, 0}, std::nullopt, false, false, {1, 0}},
        {{3, 1}, std::nullopt, false, true, {3, 1}},
        {{1, 0}, 2, true, false, {2, 1}},
        {{2, 1}, 3, true, true, {3, 0}},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(std::to_string(each.stored.autoCut) + "/" +
                     std::to_string(each.stored.conservePaper));
        options = each.stored;
        std::optional<int> shownCut;
        bool shownChecked = false;
        ASSERT_EQ(run(kOptions, kSevenWidths, 0,
                      [&] {
                          // Cut and box are read before the user acts, so they show what the
                          // dialog took from the stored record.
                          shownCut = selectedTag(kOptions, kRollPaperOption::kAutoCutMenu);
                          shownChecked =
                              control(kOptions, kRollPaperOption::kNoPrintWhiteSkipChk).checked;
                          if (each.chosenCut) {
                              ASSERT_TRUE(choose(kOptions, kRollPaperOption::kAutoCutMenu,
                                                 *each.chosenCut));
                          }
                          if (each.clickBox) {
                              port.clickCheckBox(kOptions, kRollPaperOption::kNoPrintWhiteSkipChk);
                          }
                          click(kOptions, subdialogs::kOkButton);
                      }),
                  1);
        // Comparing with an optional also fails when nothing is selected, as an empty one equals
        // no number.
        EXPECT_EQ(shownCut, each.stored.autoCut);
        EXPECT_EQ(shownChecked, each.shownChecked);
        EXPECT_EQ(options, each.answered);
        // Passing through the dialog must leave the width alone when the user changes just the cut
        // and the box.
        EXPECT_EQ(width, valuesOf(k24in));
    }
}

TEST_F(RollDialogs, CancelLeavesTheRecordsUntouched) {
    // 42 in, cut 3 and a ticked box differ both from what the user picks below and from the
    // shipped defaults of 44 in, cut 1 and no tick. A value that slipped through on Cancel would
    // therefore show.
    const RollWidthValues storedWidth = valuesOf(k42in);
    const RollOptionValues storedOptions{.autoCut = 3, .conservePaper = 1};
    for (const char* layout : kBothDialogs) {
        SCOPED_TRACE(layout);
        width = storedWidth;
        options = storedOptions;
        ASSERT_EQ(
            run(layout, kSevenWidths, 0,
                [&] {
                    ASSERT_TRUE(choose(layout, kRollWidthDialog::kRollPaperWidthMenu, k14in.id));
                    // The cut menu, the box and the Defaults button belong to the roll options
                    // dialog alone; the width dialog is tested with its menu.
                    if (std::string_view(layout) == kOptions) {
                        choose(layout, kRollPaperOption::kAutoCutMenu, 1);
                        port.clickCheckBox(layout, kRollPaperOption::kNoPrintWhiteSkipChk);
                        // Pressed after the edits, so that Cancel has to drop what Defaults put
                        // into the controls as well.
                        click(layout, subdialogs::kDefaultButton);
                    }
                    click(layout, subdialogs::kCancelButton);
                }),
            0);
        EXPECT_EQ(width, storedWidth);
        // Holds for the width dialog too, which is not handed the options at all.
        EXPECT_EQ(options, storedOptions);
    }
}

TEST_F(RollDialogs, DefaultsShowTheModelsRollWidthCutAndBlankAreas) {
    struct Case {
        const char* name;
        std::vector<dialogs_test::AtlasChange> changes;  // none: the shipped tables
        std::int32_t printer;
        std::uint8_t noFrame;
        RollWidthValues answered;
        RollOptionValues answeredOptions;
    };
    // The width is found in steps. The default record's own width comes first, 44 in as shipped.
    // If that is 0, the model's default is used, here 36 in. If the list lacks that one, as the
    // borderless list lacks 30 in, the first item is taken, 17 in. An unknown model has no
    // defaults, so the button leaves the cut and the box as they were.
    const Case cases[] = {
        {"the default record's width", {}, kSevenWidths, 0, valuesOf(k44in), {1, 0}},
        {"no width in the default record: the model's default width",
         defaultsChanges(0, 2, 1, k36in.id),
         kSevenWidths,
         0,
         valuesOf(k36in),
         {2, 1}},
        {"the model's default width is not borderless",
         defaultsChanges(0, 1, 0, k30in.id),
         kSevenWidths,
         1,
         valuesOf(k17in),
         {1, 0}},
        {"no default record: nothing changes", {}, kUnknownPrinter, 0, valuesOf(k24in), {3, 1}},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.name);
        // Declared inside the loop so that the changed copy exists during the whole run and goes
        // at the end of its case. Cases without changes leave it empty and use the shipped tables.
        std::optional<dialogs_test::PatchedModelAtlas> patched;
        if (!each.changes.empty()) {
            patched.emplace(ATLAS_SHIPPED_SHELL, each.changes);
            ASSERT_TRUE(patched->ready());
        }
        width = valuesOf(k24in);
        // Cut 3 is the default in none of the cases, so any other value shown must come from the
        // button. In the last case keeping 3 and the tick is the expected result.
        options = {.autoCut = 3, .conservePaper = 1};
        std::optional<int> shownWidth, shownCut;
        bool shownChecked = true;
        ASSERT_EQ(run(kOptions, each.printer, each.noFrame,
                      [&] {
                          // The controls are read between Defaults and OK: the button must change
                          // what is shown at once, and OK then carries it into the records.
                          click(kOptions, subdialogs::kDefaultButton);
                          shownWidth = selectedTag(kOptions, kRollWidthDialog::kRollPaperWidthMenu);
                          shownCut = selectedTag(kOptions, kRollPaperOption::kAutoCutMenu);
                          shownChecked =
                              control(kOptions, kRollPaperOption::kNoPrintWhiteSkipChk).checked;
                          click(kOptions, subdialogs::kOkButton);
                      }),
                  1);
        // An unknown model has an empty width menu and so no selected tag to compare; its record
        // must still come back as 24 in, which is checked below.
        if (each.printer != kUnknownPrinter) {
            EXPECT_EQ(shownWidth, each.answered.rollPaperWidthID);
        }
        EXPECT_EQ(shownCut, each.answeredOptions.autoCut);
        EXPECT_EQ(shownChecked, each.answeredOptions.conservePaper != 0);
        EXPECT_EQ(width, each.answered);
        EXPECT_EQ(options, each.answeredOptions);
    }
}

TEST_F(RollDialogs, HelpOpensTheModelsRollOptionsPage) {
    // The 2400's capability record without its roll options page.
    const dialogs_test::PatchedModelAtlas withoutPage(
        ATLAS_SHIPPED_SHELL, {{"SL-2400/SL2400_Function.xml", "", "<key>RollOptionDLGHelp</key>",
                               "<key>UnknownDLGHelp</key>"}});
    // The changed copy lasts for the whole test, but its one change is in the 2400's file, so the
    // 5170 still finds its page.
    ASSERT_TRUE(withoutPage.ready());
    struct Case {
        std::int32_t printer;
        const char* page;   // opened, ending so
        const char* alert;  // shown instead
    };
    // Three outcomes: a model with a page opens it, a known model without one shows the alert, and
    // an unknown model does neither.
    for (const Case& each : {
             Case{kFourWidths, "/SL-5170/English/roll_options.html", nullptr},
             Case{kThreeWidths, nullptr, subdialogs::kNoHelpMessage},
             Case{kUnknownPrinter, nullptr, nullptr},
         }) {
        SCOPED_TRACE(each.printer);
        // The port serves all the cases, so the log and alerts of the one before must go;
        // otherwise its "open" line would be found again.
        port.log.clear();
        port.alerts.clear();
        ASSERT_EQ(run(kOptions, each.printer, 0,
                      [&] {
                          // Help does not end the dialog, so Cancel has to follow, and the answer
                          // is 0.
                          click(kOptions, subdialogs::kHelpButton);
                          click(kOptions, subdialogs::kCancelButton);
                      }),
                  0);
        // Finds the first log line of an opened page; the end of the log means that nothing was
        // opened.
        const auto opened =
            std::find_if(port.log.begin(), port.log.end(),
                         [](const std::string& line) { return line.starts_with("open "); });
        if (each.page != nullptr) {
            // Fatal, because the next line reads through the iterator, which must not be the end.
            ASSERT_NE(opened, port.log.end());
            // Just the end of the path is compared, as its beginning depends on where the tables
            // lie. The folder English matches the text given for STEXT_HELP_RES_LOCALE.
            EXPECT_TRUE(opened->ends_with(each.page)) << *opened;
        } else {
            EXPECT_EQ(opened, port.log.end());
        }
        if (each.alert != nullptr) {
            // Fatal for the same reason: the first alert is read next. The count also rules out a
            // second message.
            ASSERT_EQ(port.alerts.size(), 1u);
            EXPECT_EQ(port.alerts[0].message, each.alert);
        } else {
            EXPECT_TRUE(port.alerts.empty());
        }
    }
}

TEST_F(RollDialogs, TheTextsAndTheNoteIcon) {
    struct Case {
        const char* layout;
        std::string title;
        std::vector<std::pair<const char*, const char*>> texts;  // control, key
    };
    // The expected texts are keys, since the fixture's table has no entry for them and they come
    // back unchanged. This pins down which key each control uses, not its wording.
    const Case cases[] = {
        {kOptions,
         "STEXT_ROLLOPTION_CAP",
         {{subdialogs::kOkButton, "STEXT_OK_BUTTON"},
          {subdialogs::kCancelButton, "STEXT_CANCEL_BUTTON"},
          {subdialogs::kDefaultButton, "STEXT_DEFAULT_BUTTON"},
          {kRollWidthDialog::kRollPaperWidthTitle, "STEXT_ROLLWIDTH_TITLE"},
          {kRollPaperOption::kAutoCutTitle, "STEXT_AUTOCUT_TITLE"},
          {kRollPaperOption::kNoPrintWhiteSkipChk, "STEXT_NOPRINT_WS"}}},
        {kWidthOnly,
         "STEXT_ROLLWIDTHSELECT_CAP",
         {{subdialogs::kOkButton, "STEXT_OK_BUTTON"},
          {subdialogs::kCancelButton, "STEXT_CANCEL_BUTTON"},
          {kRollWidthDialog::kRollPaperWidthTitle, "STEXT_ROLLWIDTH_TITLE"},
          {kRollWidthSelect::kMessageView, "STEXT_ROLLWIDTHSELECT_TITLE"}}},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.layout);
        ASSERT_EQ(run(each.layout, kSevenWidths, 0,
                      [&] { click(each.layout, subdialogs::kCancelButton); }),
                  0);
        // Title and texts are read after Cancel; the port keeps them when the dialog has closed.
        EXPECT_EQ(port.windows[each.layout].title, each.title);
        for (const auto& [name, key] : each.texts) {
            EXPECT_EQ(control(each.layout, name).text, key) << name;
        }
    }
    // Read after the loop, whose last case ran the width dialog; this icon view belongs to that
    // layout.
    const ScriptedPort::Control& icon = control(kWidthOnly, kRollWidthSelect::kIconView);
    EXPECT_EQ(icon.marker.pixels, noteIcon.pixels);
    // The picture is centred in a view of 201 by 81, at (99.5, 39.5); the halves are kept, not
    // rounded to whole points.
    EXPECT_EQ(icon.markerOrigin, (ui::Point{(201 - 2) / 2.0, (81 - 2) / 2.0}));
    // The key window before the dialog is key again.
    EXPECT_EQ(port.key, kMainWindow);
}

}  // namespace
