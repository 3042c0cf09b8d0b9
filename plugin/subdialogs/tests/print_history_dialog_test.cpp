// The history and favourites dialog through the scripted port over settings models of the shipped
// printers: what it shows when it opens, one selected entry of the two lists, the enable rules,
// adding a print to the favourites (at the limit, over an existing name, without a selected
// print), deleting prints and favourites, the maintenance tab of type 2 printers, viewing that
// changes no entry, reordering, help, and a favourite exported, deleted and imported again.
#include "subdialogs/print_history_dialog.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "history/print_jobs.h"
#include "model_test_support.h"
#include "scripted_port.h"
#include "subdialogs/add_favorite.h"
#include "window_names.h"

namespace {

using dialogs_test::ScriptedPort;
using dialogs_test::TableStrings;
using subdialogs::kPrintHistory;
using Strings = std::vector<std::string>;
using subdialogs_test::kMainWindow;
using subdialogs_test::kNameDialog;

constexpr char kPrintHistoryDialog[] = "PLPrintHistory";
// Opens with three setting tabs, the maintenance tab taken away; its help page lies in the folder
// SL-7440.
constexpr std::int32_t kNotType2 = 7440;
// Keeps all four setting tabs, the maintenance tab last.
constexpr std::int32_t kType2 = 2400;

/// An entry named `name` whose copies count tells it apart in the detail pane.
SetDataList entryNamed(const std::string& name, std::int32_t copies, std::int16_t medium) {
    SetDataList entry;
    // The file name and the comment are derived from the name: "1" gives "1.tif" and "about 1",
    // which the history columns are later compared with.
    entry.NameString = name;
    entry.FileNameString = name + ".tif";
    entry.DateString = "2024/03/05 14:07";
    entry.ColorSetString = "C:0 M:0 Y:0";
    entry.PrinterNameString = "SL printer";
    entry.CommentString = "about " + name;
    // `settings` is optional and starts empty, so it has to be created before its fields are
    // written.
    entry.settings.emplace();
    entry.settings->MediaType = medium;
    entry.settings->Copies = copies;
    entry.settings->ColorMode = 1;
    entry.settings->PrintMode = 2;
    return entry;
}

// Runs the dialog against a real model with made-up lists. A test calls makeModel() first, since
// run() dereferences `model`, then run() with what the user does. Actions are kept in `users` by
// window name, so the name dialog that opens on top of the history dialog gets its own. The port
// and its controls outlive each dialog, so a test can read their last state after run() returns,
// and a second opening finds the window as the first left it.
class PrintHistoryDialog : public testing::Test {
  protected:
    PrintHistoryDialog() {
        for (const char* layout : {kMainWindow, kPrintHistoryDialog, kNameDialog}) {
            port.layouts.insert(layout);
        }
        port.loadWindow(kMainWindow);
        port.key = kMainWindow;
        // Called for each modal run, nested ones included. The innermost window is the last in
        // port.modal, and its name picks the action, so one hook serves both the history dialog
        // and the name dialog.
        port.userDuringModalRun = [this] {
            // Work that the dialog posted while opening is done first, so the user's action finds
            // the lists filled and the selection made.
            port.runPosted();
            const std::string window = port.modal.back();
            port.key = window;
            // A window without an action is left alone. The second test keeps an empty
            // std::function from being called, which would throw.
            if (const auto user = users.find(window); user != users.end() && user->second) {
                user->second();
            }
        };
    }
    void SetUp() override { ASSERT_TRUE(env.ready()); }

    /// A model of `printerID` with `prints` history entries ("1", "2", ...; every second one
    /// unfinished) and favourites: the default one, then `favorites` - 1 named "F1", "F2", ...
    modeltest::Model& makeModel(std::int32_t printerID, int prints, int favorites) {
        // `printerID` has to be one of kShippedModels: without a match `model` keeps its former
        // value, which is null on the first call.
        for (const auto& shipped : modeltest::kShippedModels) {
            if (shipped.printerID == printerID) {
                model = modeltest::modelFor(shipped, env);
            }
        }
        // The entries are made for a medium the model itself names, so their details can be looked
        // up for either printer.
        const std::int16_t medium = model->getDefaultMediumID();
        auto history = std::make_unique<PrintJobs>();
        for (int i = 0; i < prints; ++i) {
            // Prints count copies from 10 and favourites from 30, so the copies shown tell both
            // the list and the row: 11 is the print in row 1, 33 the favourite in row 3. This
            // holds for fewer than 20 prints.
            SetDataList entry = entryNamed(std::to_string(i + 1), 10 + i, medium);
            entry.listNumber = i + 1;
            // 0 is a print that ended without error. Rows 0 and 2 therefore show mark2.tiff and
            // row 1 shows no_mark.tiff.
            entry.PrintFinish = i % 2;
            history->entries.push_back(entry);
        }
        model->setPrintHistoryData(std::move(history));
        auto list = std::make_unique<PrintJobs>();
        // With `favorites` 0 the list stays empty and has no default favourite either.
        for (int i = 0; i < favorites; ++i) {
            SetDataList entry = entryNamed("F" + std::to_string(i), 30 + i, medium);
            entry.listNumber = i + 1;
            entry.DefaultFlg = i == 0 ? 1 : 0;
            list->entries.push_back(entry);
        }
        model->setFavoriteData(std::move(list));
        // The reference is good until the next makeModel(), which replaces the model.
        return *model;
    }

    /// Opens the dialog on the favourites row `favorite`; `acts` while it runs. Its answer.
    std::uint8_t run(std::function<void()> acts, std::int32_t favorite = 0,
                     bool withFunction = true) {
        // Replaces the action of any earlier opening; the one set for the name dialog stays.
        users[kPrintHistoryDialog] = std::move(acts);
        // The layout's tabs, the first time; the window keeps them from one opening to the next.
        ScriptedPort::Control& tabs = port.control(kPrintHistoryDialog, kPrintHistory::kSettingTab);
        // Both lists are empty only before the first opening. Once a dialog has moved a tab to
        // removedTabs the tabs are not reset here, so the next dialog has to put it back itself.
        if (tabs.tabs.empty() && tabs.removedTabs.empty()) {
            tabs.tabs = {{"1", ""}, {"2", ""}, {"3", ""}, {"4", ""}};
        }
        // Owned here, so the raw pointer handed to show() stays valid until the dialog has ended.
        const PrinterFunctionPtr function(GetPrinterFunctionInfo(model->getPrinterID()));
        // A new dialog for each opening, so nothing but the window in the port and the model
        // carries over from one to the next.
        kPrintHistory dialog(port);
        return dialog.show(strings, nullptr, model->getPrinterShortName(),
                           withFunction ? function.get() : nullptr, model.get(), favorite);
    }

    ScriptedPort::Control& control(const char* name) {
        return port.control(kPrintHistoryDialog, name);
    }
    void click(const char* name) { port.click(kPrintHistoryDialog, name); }
    bool enabled(const char* name) { return control(name).enabled; }
    /// The names of a detail list, and the value of its row `item`.
    std::string detail(const char* table, const char* item) {
        const ScriptedPort::Control& list = control(table);
        // Columns are named by the first letter of their table: the basic list has "bitem" for the
        // names and "bcontent" for the values.
        const std::string column(1, table[0]);  // "b", "p", "c" or "m"
        for (int row = 0; row < list.rowCount; ++row) {
            if (port.shownCell(kPrintHistoryDialog, table, column + "item", row).text == item) {
                return port.shownCell(kPrintHistoryDialog, table, column + "content", row).text;
            }
        }
        // Cannot be mistaken for a value, so a failed check tells a missing row from an empty one.
        return "<no row>";
    }
    // The copies count is the tests' fingerprint of the detailed entry, as makeModel() gives each
    // entry its own.
    std::string copiesShown() { return detail(kPrintHistory::kBasicSettingList, "HIST_ITEM_COPY"); }
    Strings favoriteNames() const {
        Strings names;
        for (const SetDataList& entry : model->getFavoriteData()->entries) {
            // An entry without a name still takes its place in the result, so positions match the
            // rows.
            names.push_back(entry.NameString.value_or("<none>"));
        }
        return names;
    }
    Strings alertMessages() const {
        Strings messages;
        for (const ui::Alert& alert : port.alerts) {
            messages.push_back(alert.message);
        }
        return messages;
    }
    /// The favourite name dialog, when it runs, takes `name` and ends with OK.
    void nameFavorite(const std::string& name) {
        // `name` is captured by value, since the action runs later, when the history dialog opens
        // the name dialog, and the argument may be gone by then.
        users[kNameDialog] = [this, name] {
            // The text is set before OK is clicked, as the click ends the name dialog.
            port.control(kNameDialog, subdialogs::kAddFavorite::kNameField).text = name;
            port.click(kNameDialog, subdialogs::kOkButton);
        };
    }
    /// What the lists show, taken while the dialog runs.
    struct Shown {
        int favoriteRow = ui::kNoRow;
        int favoriteScroll = ui::kNoRow;
        std::string focus;
        // Four cells for each row in the order of the columns, so row r starts at index 4 * r.
        std::vector<ui::TableCell> history;  // hmark, hnumber, hfile, hcomment of each row
    };
    Shown shown() {
        // Has to be called while the dialog runs, since it records the focus and the rows as the
        // user sees them at that moment.
        Shown s;
        s.favoriteRow = control(kPrintHistory::kFavoriteList).selectedRow;
        s.favoriteScroll = control(kPrintHistory::kFavoriteList).scrolledTo;
        s.focus = port.windows[kPrintHistoryDialog].focus;
        const char* list = kPrintHistory::kPrintHistoryList;
        for (int row = 0; row < control(list).rowCount; ++row) {
            for (const char* column : {"hmark", "hnumber", "hfile", "hcomment"}) {
                s.history.push_back(port.shownCell(kPrintHistoryDialog, list, column, row));
            }
        }
        return s;
    }
    /// Ends the dialog with OK once it has taken what the lists show.
    void okAfter(Shown* taken) {
        *taken = shown();
        click(subdialogs::kOkButton);
    }

    // Counts over the whole log, so a test with several cases clears port.log before each one.
    int runsOf(const std::string& window) const {
        return static_cast<int>(std::count(port.log.begin(), port.log.end(), "runModal " + window));
    }

    // Declared before the model and so destroyed after it, as members go in reverse order.
    modeltest::ModelEnvironment env;
    std::unique_ptr<modeltest::Model> model;
    ScriptedPort port;
    TableStrings strings;
    std::map<std::string, std::function<void()>> users;
};

TEST_F(PrintHistoryDialog, OpensOnTheCallersFavouriteAloneSelected) {
    makeModel(kNotType2, 3, 5);
    // The lists are changed by copying them, editing the copy and handing it back to the model,
    // which takes ownership.
    auto history = std::make_unique<PrintJobs>(*model->getPrintHistoryData());
    // The third print loses its comment, so the last expected cell is a single blank and not
    // "about 3".
    history->entries[2].CommentString.reset();
    model->setPrintHistoryData(std::move(history));
    std::string shownCopies;
    int historyRow = ui::kNoRow;
    Shown taken;
    ASSERT_EQ(run(
                  [&] {
                      shownCopies = copiesShown();
                      historyRow = control(kPrintHistory::kPrintHistoryList).selectedRow;
                      okAfter(&taken);
                  },
                  3),
              1);
    // Row 3 is "F3", made with 30 + 3 copies, so the detail pane shows the caller's favourite and
    // not the default one.
    EXPECT_EQ(shownCopies, "33");
    EXPECT_EQ(taken.favoriteRow, 3);
    EXPECT_EQ(taken.favoriteScroll, 3);
    EXPECT_EQ(taken.focus, kPrintHistory::kFavoriteList);
    // One entry is selected across both lists, so opening on a favourite leaves the history
    // without a selection.
    EXPECT_EQ(historyRow, ui::kNoRow);
    EXPECT_EQ(port.windows[kPrintHistoryDialog].title, "STEXT_PRINTHISTORYDETAIL_CAP");

    // The mark shows whether a print ended without error; a missing text shows a blank.
    const std::vector<ui::TableCell> rows = {
        {"", "mark2.tiff"},   {"1", ""}, {"1.tif", ""}, {"about 1", ""},
        {"", "no_mark.tiff"}, {"2", ""}, {"2.tif", ""}, {"about 2", ""},
        {"", "mark2.tiff"},   {"3", ""}, {"3.tif", ""}, {" ", ""},
    };
    EXPECT_EQ(taken.history, rows);
    const char* list = kPrintHistory::kPrintHistoryList;
    EXPECT_EQ(control(list).columnTitles["hmark"], "");
    EXPECT_EQ(control(list).columnTitles["hnumber"], "COL_PRINT_HISTORY_NUM");
    EXPECT_EQ(control(kPrintHistory::kFavoriteList).columnTitles["fname"], "COL_NAME");
    EXPECT_EQ(control(kPrintHistory::kColorSettingList).columnTitles["ccontent"], "COL_CONTENT");

    // Cancel answers 0; the model keeps what the dialog did (its opener restores the lists).
    EXPECT_EQ(run([&] { click(subdialogs::kCancelButton); }), 0);
}

TEST_F(PrintHistoryDialog, TheOneSelectedEntryOfTheTwoListsIsTheOneDetailed) {
    makeModel(kNotType2, 3, 4);
    struct Choice {
        const char* list;  ///< none: as the dialog opens
        int row;
        int historyRow, favoriteRow;
        const char* copies;
    };
    // Played in order in one opening, so each choice starts from the selection the last one left.
    // Changing list every time shows that a click in one clears the other.
    const Choice choices[] = {
        {nullptr, 0, ui::kNoRow, 2, "32"},
        {kPrintHistory::kPrintHistoryList, 1, 1, ui::kNoRow, "11"},
        {kPrintHistory::kFavoriteList, 3, ui::kNoRow, 3, "33"},
        {kPrintHistory::kPrintHistoryList, 0, 0, ui::kNoRow, "10"},
    };
    run(
        [&] {
            for (const Choice& c : choices) {
                SCOPED_TRACE(testing::Message() << (c.list ? c.list : "opening") << " " << c.row);
                // The first choice clicks nothing and checks the state the dialog opened with:
                // favourite 2, and so 30 + 2 = 32 copies.
                if (c.list != nullptr) {
                    port.clickRow(kPrintHistoryDialog, c.list, c.row);
                }
                EXPECT_EQ(control(kPrintHistory::kPrintHistoryList).selectedRow, c.historyRow);
                EXPECT_EQ(control(kPrintHistory::kFavoriteList).selectedRow, c.favoriteRow);
                EXPECT_EQ(copiesShown(), c.copies);
            }
            click(subdialogs::kOkButton);
        },
        2);
}

// An entry on the model's default medium (a default favourite) shows the print quality that
// the basic tab selects for it: a quality the model's print-mode table lacks for that medium and
// input is that of the medium's default.
TEST_F(PrintHistoryDialog, TheDefaultMediumsEntryShowsTheQualityTheBasicTabGivesIt) {
    struct Case {
        std::int16_t resolution, bit;
        std::int32_t mode;
        const char* shown;
    };
    // The shipped database's first medium of the printer, Plain Paper, takes 300 ppi at 8 bits
    // in the fast quality alone.
    const Case cases[] = {
        {2, 1, 16, "QUAL1_KEY"},
        {1, 0, 4, "QUAL1_KEY"},
        {1, 0, 1, "QUAL1_KEY"},
    };
    makeModel(kNotType2, 0, 1);
    // The quality shown is checked against this table, so it has to exist before the dialog
    // details the entries.
    ASSERT_TRUE(model->createPrintModeTbl());
    auto list = std::make_unique<PrintJobs>(*model->getFavoriteData());
    for (const Case& c : cases) {
        // Medium 0 puts the entry on the model's default medium. The name and number come from the
        // size before the entry is added: with the default favourite alone in the list, the first
        // case becomes "F1" with number 2.
        SetDataList entry = entryNamed("F" + std::to_string(list->entries.size()), 1, 0);
        entry.listNumber = static_cast<std::int32_t>(list->entries.size()) + 1;
        entry.settings->InputResolution = c.resolution;
        entry.settings->InputBit = c.bit;
        entry.settings->PrintMode = c.mode;
        list->entries.push_back(entry);
    }
    model->setFavoriteData(std::move(list));
    Strings shown;
    run([&] {
        // Row 0 is the default favourite from makeModel(), so the cases begin at row 1.
        for (int row = 1; row <= static_cast<int>(std::size(cases)); ++row) {
            port.clickRow(kPrintHistoryDialog, kPrintHistory::kFavoriteList, row);
            shown.push_back(detail(kPrintHistory::kBasicSettingList, "HIST_ITEM_PRINTMODE"));
        }
        click(subdialogs::kOkButton);
    });
    // Comparing whole lists also fails when a row was never shown.
    EXPECT_EQ(shown, (Strings{cases[0].shown, cases[1].shown, cases[2].shown}));
}

TEST_F(PrintHistoryDialog, TheMaintenanceTabBelongsToType2PrintersOnly) {
    // The second opening, for a printer of type 2, gets back the tab the first took away.
    makeModel(kNotType2, 1, 2);
    run([&] { click(subdialogs::kOkButton); });
    const auto& tabs = control(kPrintHistory::kSettingTab).tabs;
    // Checked before the second opening, because `tabs` refers to the port's own list, which that
    // opening changes.
    EXPECT_EQ(tabs.size(), 3u);
    EXPECT_EQ(control(kPrintHistory::kMaintenanceList).rowCount, 0);

    // The model is replaced but the port is not, so this dialog opens on a window that still has
    // three tabs.
    makeModel(kType2, 2, 2);
    auto history = std::make_unique<PrintJobs>(*model->getPrintHistoryData());
    // Just the second print gets another ink system, so the two readings below differ only if the
    // maintenance list follows the selection.
    history->entries[1].settings->InkSystem = 3;
    model->setPrintHistoryData(std::move(history));
    std::string ink;
    std::string matteInk;
    run([&] {
        // Read before any click, so this is the ink of the default favourite the dialog opened on.
        ink = detail(kPrintHistory::kMaintenanceList, "HIST_ITEM_INKKIND");
        port.clickRow(kPrintHistoryDialog, kPrintHistory::kPrintHistoryList, 1);
        matteInk = detail(kPrintHistory::kMaintenanceList, "HIST_ITEM_INKKIND");
        click(subdialogs::kOkButton);
    });
    EXPECT_EQ(control(kPrintHistory::kSettingTab).tabs.size(), 4u);
    EXPECT_EQ(control(kPrintHistory::kSettingTab).tabs[3].second, "STEXT_MAINTENANCE_TAB");
    EXPECT_EQ(ink, "MENU_INK_PHOTOBLACK");
    EXPECT_EQ(matteInk, "MENU_INK_MATBLACK");
}

TEST_F(PrintHistoryDialog, ButtonsFollowTheSelectedPrintOrFavourite) {
    struct Case {
        const char* name;
        int prints, favorites, favorite;
        bool favoriteButtons;  ///< as the dialog opens on `favorite`
    };
    const Case cases[] = {
        {"default favourite", 2, 3, 0, false},
        {"user's favourite", 2, 3, 2, true},
        {"empty history", 0, 3, 1, true},
        {"no favourites", 1, 0, 0, false},
    };
    // The buttons are read in pairs, because delete and add follow the same rule: both need a
    // selected print.
    const auto historyButtons = [this] {
        return std::pair{enabled(kPrintHistory::kPrintHistoryDelButton),
                         enabled(kPrintHistory::kFavoriteAddButton)};
    };
    // Delete and export share a rule as well: the selected favourite has to be one the user made,
    // not the default one.
    const auto favoriteButtons = [this] {
        return std::pair{enabled(kPrintHistory::kFavoriteDelButton),
                         enabled(kPrintHistory::kFavoriteSaveButton)};
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        makeModel(kNotType2, c.prints, c.favorites);
        std::pair<bool, bool> historyOnOpening;
        std::pair<bool, bool> historyOnAPrint;
        std::pair<bool, bool> favoriteOnAPrint;
        run(
            [&] {
                historyOnOpening = historyButtons();
                // An empty history has no row to click, so that case checks just the opening state
                // and the state after it.
                if (c.prints > 0) {
                    port.clickRow(kPrintHistoryDialog, kPrintHistory::kPrintHistoryList, 0);
                    historyOnAPrint = historyButtons();
                    favoriteOnAPrint = favoriteButtons();
                    // Goes back to the favourite the dialog opened on, so the buttons read after
                    // run() show the rule applied anew and not the state left by the print.
                    port.clickRow(kPrintHistoryDialog, kPrintHistory::kFavoriteList, c.favorite);
                }
                click(subdialogs::kOkButton);
            },
            c.favorite);
        // No print is selected as the dialog opens; a print chosen takes the favourite's place.
        EXPECT_EQ(historyOnOpening, std::pair(false, false));
        if (c.prints > 0) {
            EXPECT_EQ(historyOnAPrint, std::pair(true, true));
            EXPECT_EQ(favoriteOnAPrint, std::pair(false, false));
        }
        EXPECT_EQ(favoriteButtons(), std::pair(c.favoriteButtons, c.favoriteButtons));
        // Importing needs no selection, so the button is enabled in every case, with no favourites
        // too.
        EXPECT_TRUE(enabled(kPrintHistory::kFavoriteLoadButton));
    }
    // Choosing another favourite applies the rules again.
    makeModel(kNotType2, 1, 3);
    // Both flags start opposite to what is expected, so the checks fail if the action never runs.
    bool afterDefault = true;
    bool afterUser = false;
    run(
        [&] {
            port.clickRow(kPrintHistoryDialog, kPrintHistory::kFavoriteList, 0);
            afterDefault = enabled(kPrintHistory::kFavoriteDelButton);
            port.clickRow(kPrintHistoryDialog, kPrintHistory::kFavoriteList, 2);
            afterUser = enabled(kPrintHistory::kFavoriteDelButton);
            click(subdialogs::kOkButton);
        },
        1);
    EXPECT_FALSE(afterDefault);
    EXPECT_TRUE(afterUser);
}

TEST_F(PrintHistoryDialog, APrintIsAddedUpToTheLimitOf201Favourites) {
    // The 201 counts the default favourite. From 200 one more still fits; from 201 the dialog
    // refuses.
    for (const auto& [favorites, added] : {std::pair{200, true}, std::pair{201, false}}) {
        SCOPED_TRACE(favorites);
        makeModel(kNotType2, 2, favorites);
        port.alerts.clear();
        port.log.clear();
        // Set for the refused case too: if the name dialog did open there, it would end normally
        // and runsOf() would count it.
        nameFavorite("Gallery A3");
        Shown taken;
        run([&] {
            // Row 1 is an unfinished print, with PrintFinish 1, so the 0 expected below shows that
            // the new favourite does not take over that mark.
            port.clickRow(kPrintHistoryDialog, kPrintHistory::kPrintHistoryList, 1);
            click(kPrintHistory::kFavoriteAddButton);
            okAfter(&taken);
        });
        const auto& entries = model->getFavoriteData()->entries;
        if (added) {
            ASSERT_EQ(entries.size(), 201u);
            const SetDataList& last = entries.back();
            EXPECT_EQ(last.NameString, "Gallery A3");
            EXPECT_EQ(last.settings, model->getPrintHistoryData()->entries[1].settings);
            // Numbers start at 1 and rows at 0, so the new entry in row 200 gets number 201.
            EXPECT_EQ(last.listNumber, 201);
            EXPECT_EQ(last.DefaultFlg, 0);
            EXPECT_EQ(last.PrintFinish, 0);
            EXPECT_EQ(taken.favoriteRow, 200);
            EXPECT_EQ(taken.favoriteScroll, 200);
            EXPECT_EQ(taken.focus, kPrintHistory::kFavoriteList);
            EXPECT_TRUE(port.alerts.empty());
        } else {
            EXPECT_EQ(entries.size(), 201u);
            EXPECT_EQ(alertMessages(), Strings{"MESS_ERR_FAV_LIMIT"});
            EXPECT_EQ(port.alerts[0].style, ui::AlertStyle::critical);
            // The limit is checked before the name is asked for, so the user does not type a name
            // in vain.
            EXPECT_EQ(runsOf(kNameDialog), 0);
        }
    }
}

TEST_F(PrintHistoryDialog, AnExistingNameIsReplacedInPlaceAsAUsersFavourite) {
    makeModel(kNotType2, 2, 4);
    auto list = std::make_unique<PrintJobs>(*model->getFavoriteData());
    list->entries[2].listNumber = 77;  // a number from elsewhere
    // Neither the old favourite nor the print in row 1 has PrintFinish 0, so the 0 expected below
    // can come only from the dialog resetting it.
    list->entries[2].PrintFinish = 1;
    model->setFavoriteData(std::move(list));
    nameFavorite("F2");  // the user agrees to replace it (the alert's first button)
    Shown taken;
    run([&] {
        port.clickRow(kPrintHistoryDialog, kPrintHistory::kPrintHistoryList, 1);
        click(kPrintHistory::kFavoriteAddButton);
        okAfter(&taken);
    });
    EXPECT_EQ(alertMessages(), Strings{"MESS_MSG_EXIST_SAME_NAME_FAV"});
    // Same length and same order: the entry is overwritten where it stands, not removed and added
    // at the end.
    EXPECT_EQ(favoriteNames(), (Strings{"F0", "F1", "F2", "F3"}));
    const SetDataList& replaced = model->getFavoriteData()->entries[2];
    const SetDataList& print = model->getPrintHistoryData()->entries[1];
    EXPECT_EQ(replaced.settings, print.settings);
    EXPECT_EQ(replaced.FileNameString, print.FileNameString);
    EXPECT_EQ(replaced.CommentString, print.CommentString);
    // The row decides the number: row 2 gives 3, and the 77 is gone.
    EXPECT_EQ(replaced.listNumber, 3);
    EXPECT_EQ(replaced.DefaultFlg, 0);
    EXPECT_EQ(replaced.PrintFinish, 0);
    EXPECT_EQ(taken.favoriteRow, 2);
}

TEST_F(PrintHistoryDialog, NothingIsAddedWithoutASelectedPrintOrWhenTheNameIsCancelled) {
    makeModel(kNotType2, 2, 2);
    // A copy, because the model's own list is the one the dialog would change.
    const PrintJobs before = *model->getFavoriteData();
    users[kNameDialog] = [this] { port.click(kNameDialog, subdialogs::kCancelButton); };
    run([&] {
        port.clickRow(kPrintHistoryDialog, kPrintHistory::kPrintHistoryList, 0);
        click(kPrintHistory::kFavoriteAddButton);  // cancelled
        port.selectRow(kPrintHistoryDialog, kPrintHistory::kPrintHistoryList, ui::kNoRow);
        click(kPrintHistory::kFavoriteAddButton);  // no print to add
        click(subdialogs::kOkButton);
    });
    // One run for two clicks: the first opened the name dialog and was cancelled, the second
    // stopped before opening it.
    EXPECT_EQ(runsOf(kNameDialog), 1);
    EXPECT_EQ(*model->getFavoriteData(), before);
}

// Each question before a print or a favourite is deleted, or a favourite replaced, asks as a
// question: the question icon, and buttons that say what they do, Cancel second.
TEST_F(PrintHistoryDialog, TheQuestionsBeforeAnActionShowTheQuestionIconAndSayWhatTheyDo) {
    struct Case {
        const char* what;
        // Run inside the modal loop, once the lists are filled. Each one selects its row first,
        // since the button acts on the selection.
        std::function<void()> ask;
        const char* message;
        const char* action;
    };
    const Case cases[] = {
        {"delete a print",
         [&] {
             port.clickRow(kPrintHistoryDialog, kPrintHistory::kPrintHistoryList, 1);
             click(kPrintHistory::kPrintHistoryDelButton);
         },
         "MESS_MSG_DELETE_JOB", "STEXT_DELETE"},
        {"delete a favourite",
         [&] {
             port.clickRow(kPrintHistoryDialog, kPrintHistory::kFavoriteList, 1);
             click(kPrintHistory::kFavoriteDelButton);
         },
         "MESS_MSG_DELETE_FAVORITE", "STEXT_DELETE"},
        {"replace a favourite",
         [&] {
             // "F1" already exists among the two favourites, which is what makes the dialog ask.
             nameFavorite("F1");
             port.clickRow(kPrintHistoryDialog, kPrintHistory::kPrintHistoryList, 1);
             click(kPrintHistory::kFavoriteAddButton);
         },
         "MESS_MSG_EXIST_SAME_NAME_FAV", "STEXT_REPLACE_BUTTON"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        makeModel(kNotType2, 2, 2);
        const PrintJobs prints = *model->getPrintHistoryData();
        const PrintJobs favorites = *model->getFavoriteData();
        port.alerts.clear();
        // Answers the one question with Cancel. The list is filled again for each case because an
        // answer is used up by the alert that takes it.
        port.alertResponses = {ui::kAlertSecondButtonReturn};
        run([&] {
            c.ask();
            // Cancel ends just the question; the history dialog is still open and needs its own
            // OK.
            click(subdialogs::kOkButton);
        });
        // Fatal, because the next lines read port.alerts[0].
        ASSERT_EQ(alertMessages(), Strings{c.message});
        EXPECT_EQ(port.alerts[0].style, ui::AlertStyle::question);
        EXPECT_EQ(port.alerts[0].buttons, (Strings{c.action, "STEXT_CANCEL_BUTTON"}));
        EXPECT_EQ(*model->getPrintHistoryData(), prints) << "nothing done";
        EXPECT_EQ(*model->getFavoriteData(), favorites) << "nothing done";
    }
}

TEST_F(PrintHistoryDialog, DeletingPrintsRenumbersAndKeepsARowSelected) {
    makeModel(kNotType2, 4, 2);
    std::vector<int> selected;
    std::vector<std::string> shown;
    // One answer for three questions: once it is used up the port answers with the first button,
    // so the second and third deletions go through.
    port.alertResponses = {ui::kAlertSecondButtonReturn};  // the first deletion is cancelled
    run([&] {
        port.clickRow(kPrintHistoryDialog, kPrintHistory::kPrintHistoryList, 1);
        click(kPrintHistory::kPrintHistoryDelButton);
        // Print "2" in row 1 goes and "3" moves up into its place, so row 1 stays selected and
        // shows the 12 copies of "3".
        click(kPrintHistory::kPrintHistoryDelButton);
        selected.push_back(control(kPrintHistory::kPrintHistoryList).selectedRow);
        shown.push_back(copiesShown());
        port.clickRow(kPrintHistoryDialog, kPrintHistory::kPrintHistoryList, 2);
        // Rows are now "1", "3", "4". With the last one deleted no row moves up, so the selection
        // steps back to row 1, which is "3" again with 12 copies.
        click(kPrintHistory::kPrintHistoryDelButton);  // the last row
        selected.push_back(control(kPrintHistory::kPrintHistoryList).selectedRow);
        shown.push_back(copiesShown());
        click(subdialogs::kOkButton);
    });
    EXPECT_EQ(alertMessages(),
              (Strings{"MESS_MSG_DELETE_JOB", "MESS_MSG_DELETE_JOB", "MESS_MSG_DELETE_JOB"}));
    Strings names;
    std::vector<std::int32_t> numbers;
    for (const SetDataList& entry : model->getPrintHistoryData()->entries) {
        names.push_back(*entry.NameString);
        numbers.push_back(entry.listNumber);
    }
    EXPECT_EQ(names, (Strings{"1", "3"}));
    // The numbers close up after a deletion: "3" keeps its name but becomes number 2.
    EXPECT_EQ(numbers, (std::vector<std::int32_t>{1, 2}));
    EXPECT_EQ(selected, (std::vector<int>{1, 1}));
    EXPECT_EQ(shown, (Strings{"12", "12"}));

    // The last print deleted leaves the history buttons disabled.
    makeModel(kNotType2, 1, 2);
    run([&] {
        port.clickRow(kPrintHistoryDialog, kPrintHistory::kPrintHistoryList, 0);
        click(kPrintHistory::kPrintHistoryDelButton);
        click(subdialogs::kOkButton);
    });
    EXPECT_TRUE(model->getPrintHistoryData()->entries.empty());
    EXPECT_FALSE(enabled(kPrintHistory::kPrintHistoryDelButton));
    EXPECT_FALSE(enabled(kPrintHistory::kFavoriteAddButton));
}

TEST_F(PrintHistoryDialog, DeletingFavouritesSparesTheDefaultOne) {
    makeModel(kNotType2, 1, 4);
    Shown taken;
    run([&] {
        // The dialog opened on row 0, the default favourite. That the list of alerts below has one
        // message shows that this click asked nothing.
        click(kPrintHistory::kFavoriteDelButton);  // the default one: nothing, not even asked
        port.clickRow(kPrintHistoryDialog, kPrintHistory::kFavoriteList, 3);
        click(kPrintHistory::kFavoriteDelButton);
        okAfter(&taken);
    });
    EXPECT_EQ(alertMessages(), Strings{"MESS_MSG_DELETE_FAVORITE"});
    EXPECT_EQ(favoriteNames(), (Strings{"F0", "F1", "F2"}));
    // Row 3 was the last, so the selection moves to the new last row.
    EXPECT_EQ(taken.favoriteRow, 2);
}

TEST_F(PrintHistoryDialog, ViewingEveryEntryChangesNone) {
    // A type 2 printer, so the maintenance list is worked out for each entry as well.
    makeModel(kType2, 3, 3);
    // Entries on the model's default medium with inputs it may not support, as the dialog
    // adjusts what it shows of such entries.
    auto history = std::make_unique<PrintJobs>(*model->getPrintHistoryData());
    auto favorites = std::make_unique<PrintJobs>(*model->getFavoriteData());
    for (PrintJobs* list : {history.get(), favorites.get()}) {
        for (std::size_t i = 0; i < list->entries.size(); ++i) {
            UISave& s = *list->entries[i].settings;
            s.MediaType = 0;
            // Over three entries this gives resolutions 1, 2, 1 with bits 0, 1, 2, so the entries
            // of a list all differ in their input.
            s.InputResolution = static_cast<std::int16_t>(1 + i % 2);
            s.InputBit = static_cast<std::int16_t>(i % 3);
        }
    }
    model->setPrintHistoryData(std::move(history));
    model->setFavoriteData(std::move(favorites));
    // Copies taken after the lists are in the model, so the comparison covers nothing but what the
    // dialog does.
    const PrintJobs historyBefore = *model->getPrintHistoryData();
    const PrintJobs favoritesBefore = *model->getFavoriteData();
    run([&] {
        // Switching between the lists makes each click a real change of selection, so all six
        // entries are detailed once more.
        for (int row = 0; row < 3; ++row) {
            port.clickRow(kPrintHistoryDialog, kPrintHistory::kPrintHistoryList, row);
            port.clickRow(kPrintHistoryDialog, kPrintHistory::kFavoriteList, row);
        }
        click(subdialogs::kOkButton);
    });
    EXPECT_EQ(*model->getPrintHistoryData(), historyBefore);
    EXPECT_EQ(*model->getFavoriteData(), favoritesBefore);
}

TEST_F(PrintHistoryDialog, AFavouriteDraggedElsewhereIsDetailed) {
    makeModel(kNotType2, 1, 4);
    std::string copies;
    bool deletable = false;
    Shown taken;
    run(
        [&] {
            // The target 3 counts rows before the dragged one is taken out: F0 is put in front of
            // F3, and once its old place closes up it stands in row 2.
            ASSERT_TRUE(port.dragRow(kPrintHistoryDialog, kPrintHistory::kFavoriteList, 0, 3));
            copies = copiesShown();
            deletable = enabled(kPrintHistory::kFavoriteDelButton);
            okAfter(&taken);
        },
        1);
    EXPECT_EQ(favoriteNames(), (Strings{"F1", "F2", "F0", "F3"}));
    EXPECT_EQ(taken.favoriteRow, 2);
    // The dialog opened on F1 with 31 copies, so 30 shows that the detail pane moved on to the
    // dragged favourite.
    EXPECT_EQ(copies, "30");
    EXPECT_FALSE(deletable);  // the default favourite moved and is selected
}

TEST_F(PrintHistoryDialog, HelpOpensTheHistoryPageOrSaysThereIsNone) {
    makeModel(kNotType2, 1, 1);
    run([&] {
        click(subdialogs::kHelpButton);
        click(subdialogs::kOkButton);
    });
    ASSERT_FALSE(port.log.empty());
    // The log also holds the window and modal entries, so the opened page is searched for and not
    // taken by position.
    const auto opened = std::find_if(port.log.begin(), port.log.end(),
                                     [](const std::string& l) { return l.starts_with("open "); });
    ASSERT_NE(opened, port.log.end());
    // Just the end is compared, as the folder in front depends on where the tests run. The locale
    // part is a string key, because the table gives keys back.
    EXPECT_TRUE(opened->ends_with("/SL-7440/STEXT_HELP_RES_LOCALE/job_history.html")) << *opened;
    EXPECT_TRUE(port.alerts.empty());

    // Without the printer's function information the dialog has no help page to open and says so.
    // No alert came up before this, so the list below holds this one alone.
    run(
        [&] {
            click(subdialogs::kHelpButton);
            click(subdialogs::kOkButton);
        },
        0, false);
    EXPECT_EQ(alertMessages(), Strings{"MESS_NO_HELP"});
}

TEST_F(PrintHistoryDialog, AFavouriteExportedDeletedAndImportedComesBackWhole) {
    makeModel(kNotType2, 1, 3);
    auto list = std::make_unique<PrintJobs>(*model->getFavoriteData());
    // Values other than the defaults, the curve points among them, so a field lost on the way
    // through the file shows up in the comparison.
    list->entries[2].settings->Sharpen = 4;
    list->entries[2].settings->Curves_RGB_PointNum = 2;
    list->entries[2].settings->Curves_RGB_Y = {5, 250};
    list->entries[2].settings->UISaveVersion = kUISaveVersion;  // as every file holds it
    model->setFavoriteData(std::move(list));
    // A copy, since the entry itself is deleted before the comparison.
    const SetDataList exported = model->getFavoriteData()->entries[2];
    const std::string file = (env.folder() / "F2.pjb2").string();
    // Both panels answer with the same path, so the file read back is the one just written.
    port.savePanelAnswers = {file};
    port.openPanelAnswers = {file};
    Shown taken;
    run([&] {
        port.clickRow(kPrintHistoryDialog, kPrintHistory::kFavoriteList, 2);
        click(kPrintHistory::kFavoriteSaveButton);
        // The question is answered with the first button, so F2 is really gone before the import
        // and the entry found later can come only from the file.
        click(kPrintHistory::kFavoriteDelButton);
        click(kPrintHistory::kFavoriteLoadButton);
        okAfter(&taken);
    });
    ASSERT_TRUE(std::filesystem::exists(file));
    // Two favourites are left after the deletion, so the imported one is added as the third and
    // selected in row 2.
    EXPECT_EQ(favoriteNames(), (Strings{"F0", "F1", "F2"}));
    const SetDataList& imported = model->getFavoriteData()->entries[2];
    EXPECT_EQ(imported.settings, exported.settings);
    EXPECT_EQ(imported.CommentString, exported.CommentString);
    EXPECT_EQ(taken.favoriteRow, 2);
    EXPECT_EQ(taken.focus, kPrintHistory::kFavoriteList);
}

}  // namespace
