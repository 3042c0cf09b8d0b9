// The black ink dialog through the scripted port, with the shipped model-information bundle: the
// ink system shown and the one OK answers, Cancel, Defaults from the model's default settings and
// Help.
#include "subdialogs/ink_select.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "patched_model_atlas.h"
#include "scripted_port.h"
#include "support/model_atlas_host.h"
#include "test_printers.h"
#include "window_names.h"

namespace {

using dialogs_test::ScriptedPort;
using dialogs_test::TableStrings;
using subdialogs::kInkSelect;
using subdialogs_test::kMainWindow;
using subdialogs_test::kShippedPrinter;  // its default ink system is photo black
using subdialogs_test::kUnknownPrinter;

// Sets only the title and the tag, so every other field keeps its default value in the expected
// menus.
ui::MenuItem item(std::string title, int tag) {
    ui::MenuItem made;
    made.title = std::move(title);
    made.tag = tag;
    return made;
}

class InkSelect : public testing::Test {
  protected:
    // The main window is loaded and made key before a dialog opens, so that a test can check that
    // the key status comes back to it.
    InkSelect() {
        port.layouts.insert(kInkSelect::kLayout);
        port.layouts.insert(kMainWindow);
        port.loadWindow(kMainWindow);
        port.key = kMainWindow;
    }

    /// Shows the dialog over `inkType` for `printerID`; the user acts while it runs, after
    /// noting the selected item. The dialog's answer.
    std::uint8_t run(kInkSelect& dialog, std::int32_t inkType, std::function<void()> acts,
                     std::int32_t printerID = kShippedPrinter) {
        // The port calls this while the dialog runs. The posted work goes first, then the selected
        // tag is noted before the acts, because the acts may choose another item and the opening
        // selection would be lost.
        port.userDuringModalRun = [this, acts = std::move(acts)] {
            port.runPosted();
            shownTag = selectedTag();
            acts();
        };
        return dialog.show(strings, "SL-7440", printerID, inkType);
    }
    int selectedTag() {
        // `selectedItem` is an index into the menu, and a negative one means nothing is selected.
        // That gives 0, which is neither of the two tags (1 and 2). An index past the end throws
        // from `at`.
        const auto& popUp = port.control(kInkSelect::kLayout, kInkSelect::kInkKindPopup);
        return popUp.selectedItem < 0 ? 0 : popUp.menu.at(popUp.selectedItem).tag;
    }
    void click(const char* name) { port.click(kInkSelect::kLayout, name); }
    void choose(int tag) {
        // A failed assertion here leaves only this helper. The acts that called it go on to their
        // click, so the dialog is still closed.
        ASSERT_TRUE(port.chooseMenuItem(kInkSelect::kLayout, kInkSelect::kInkKindPopup, {tag}));
    }
    bool stopped() const {
        // The log keeps growing while the port lives. A test that shows several dialogs must clear
        // it first, or an earlier stop is found.
        return std::find(port.log.begin(), port.log.end(), "stopModal PLInkChange") !=
               port.log.end();
    }

    // Declared before the port, so it is constructed first and destroyed last.
    testsupport::ModelAtlasHost atlas_{ATLAS_SHIPPED_SHELL};
    ScriptedPort port;
    TableStrings strings{{"MENU_INK_PHOTOBLACK", "Photo Black"},
                         {"MENU_INK_MATBLACK", "Matte Black"},
                         {"STEXT_HELP_RES_LOCALE", "English"}};
    // Written by `run` at each showing; 0 is no menu tag, so it cannot pass for a real selection.
    int shownTag = 0;
};

TEST_F(InkSelect, ShowsTheInkSystemAndOkAnswersTheOneShown) {
    // The answered code is the shown tag plus one: 3 shows tag 2 and answers 3, while 7 shows tag
    // 1 and answers 2.
    struct Case {
        std::int32_t given;
        int shownTag;
        std::int32_t answered;
    };
    // Matte black alone shows as matte; every other code as photo black, which OK then answers.
    const Case cases[] = {{1, 1, 2}, {2, 1, 2}, {3, 2, 3}, {0, 1, 2}, {7, 1, 2}};
    for (const Case& each : cases) {
        SCOPED_TRACE(each.given);
        // Each round has its own dialog but shares the port.
        kInkSelect dialog(port);
        EXPECT_EQ(run(dialog, each.given, [this] { click(subdialogs::kOkButton); }), 1);
        EXPECT_EQ(shownTag, each.shownTag);
        EXPECT_EQ(dialog.getInkKind(), each.answered);
    }
    // Whole menus are compared, so there must be exactly two items even after five showings.
    const std::vector<ui::MenuItem> menu{item("Photo Black", 1), item("Matte Black", 2)};
    EXPECT_EQ(port.control(kInkSelect::kLayout, kInkSelect::kInkKindPopup).menu, menu);
    // The table has no text for this key, nor for those in the loop below. The key itself is
    // expected in its place, which tells what the dialog asked for.
    EXPECT_EQ(port.windows[kInkSelect::kLayout].title, "STEXT_INKCHANGE_CAP");
    for (const auto& [name, key] : std::vector<std::pair<const char*, const char*>>{
             {subdialogs::kOkButton, "STEXT_OK_BUTTON"},
             {subdialogs::kCancelButton, "STEXT_CANCEL_BUTTON"},
             {subdialogs::kDefaultButton, "STEXT_DEFAULT_BUTTON"},
             {kInkSelect::kInkSelectText, "STEXT_INKSELECT_TEXT"},
             {kInkSelect::kInkKindTitle, "STEXT_INKKIND_TITLE"}}) {
        EXPECT_EQ(port.control(kInkSelect::kLayout, name).text, key) << name;
    }
    EXPECT_EQ(port.key, kMainWindow);
}

TEST_F(InkSelect, TheChosenInkIsAnsweredOnlyThroughOk) {
    // Each choice differs from the code given. With 2 given and tag 2 chosen, OK returns 1 and
    // leaves code 3, while Cancel returns 0 and leaves code 2.
    struct Case {
        std::int32_t given;
        int chosenTag;
        const char* button;
        std::uint8_t answer;
        std::int32_t inkKind;
    };
    const Case cases[] = {
        {2, 2, subdialogs::kOkButton, 1, 3},
        {3, 1, subdialogs::kOkButton, 1, 2},
        {2, 2, subdialogs::kCancelButton, 0, 2},
        {3, 1, subdialogs::kCancelButton, 0, 3},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(std::to_string(each.given) + " " + each.button);
        kInkSelect dialog(port);
        EXPECT_EQ(run(dialog, each.given,
                      [&] {
                          choose(each.chosenTag);
                          click(each.button);
                      }),
                  each.answer);
        EXPECT_EQ(dialog.getInkKind(), each.inkKind);
    }
}

TEST_F(InkSelect, DefaultsShowTheModelsDefaultInkAndKeepTheDialogOpen) {
    // The given code 2 opens on photo black, which is also the shipped default. Making the default
    // 3 is what lets the test see that the Defaults button moves the selection.
    const dialogs_test::PatchedModelAtlas matteModel(
        ATLAS_SHIPPED_SHELL, {{"SL-7440/SL7440_UIDefault.xml", "<key>InkSystem</key>",
                               "<integer>2</integer>", "<integer>3</integer>"}});
    ASSERT_TRUE(matteModel.ready());
    struct Case {
        const char* button;
        std::uint8_t answer;
        std::int32_t inkKind;
    };
    // Cancel after Defaults still answers the code the dialog was given.
    for (const Case& each :
         {Case{subdialogs::kOkButton, 1, 3}, Case{subdialogs::kCancelButton, 0, 2}}) {
        SCOPED_TRACE(each.button);
        // The round before ended with a stop in the log, which `stopped` would find again.
        port.log.clear();
        kInkSelect dialog(port);
        int afterDefaults = 0;
        // Starts as true so that the check below fails if the acts never run.
        bool stoppedByDefaults = true;
        EXPECT_EQ(run(dialog, 2,
                      [&] {
                          click(subdialogs::kDefaultButton);
                          afterDefaults = selectedTag();
                          // Must be read before the next click, since that one ends the dialog and
                          // logs the stop.
                          stoppedByDefaults = stopped();
                          click(each.button);
                      }),
                  each.answer);
        EXPECT_EQ(shownTag, kInkSelect::kPhotoBlackItem);
        EXPECT_EQ(afterDefaults, kInkSelect::kMatteBlackItem);
        EXPECT_FALSE(stoppedByDefaults);
        EXPECT_EQ(dialog.getInkKind(), each.inkKind);
    }
}

TEST_F(InkSelect, DefaultsOfAModelWithoutDefaultSettingsChangeNothing) {
    // The dialog is given matte black, the second item, so a fall back to the first item would be
    // noticed.
    kInkSelect dialog(port);
    int afterDefaults = 0;
    EXPECT_EQ(run(
                  dialog, 3,
                  [&] {
                      click(subdialogs::kDefaultButton);
                      afterDefaults = selectedTag();
                      click(subdialogs::kOkButton);
                  },
                  kUnknownPrinter),
              1);
    EXPECT_EQ(afterDefaults, kInkSelect::kMatteBlackItem);
    EXPECT_EQ(dialog.getInkKind(), 3);
}

TEST_F(InkSelect, HelpOpensTheModelsInkChangePage) {
    kInkSelect dialog(port);
    EXPECT_EQ(run(dialog, 2,
                  [this] {
                      click(subdialogs::kHelpButton);
                      click(subdialogs::kCancelButton);
                  }),
              0);
    const auto opened = std::find_if(port.log.begin(), port.log.end(), [](const std::string& line) {
        return line.starts_with("open ");
    });
    // The iterator is dereferenced below, so the test has to end here if no page was opened.
    ASSERT_NE(opened, port.log.end());
    // The path is built from the model name given to `show` and the table's text for the help
    // locale, here English.
    EXPECT_TRUE(opened->ends_with("/SL-7440/English/ink_change.html")) << *opened;
    EXPECT_TRUE(port.alerts.empty());

    // From now on the port reports that opening fails. No alert was raised before this, so the
    // single one counted below belongs to the second dialog.
    port.workspaceOpens = false;
    kInkSelect unopened(port);
    run(unopened, 2, [this] {
        click(subdialogs::kHelpButton);
        click(subdialogs::kCancelButton);
    });
    ASSERT_EQ(port.alerts.size(), 1u);
    EXPECT_EQ(port.alerts[0].message, subdialogs::kNoHelpMessage);
}

}  // namespace
