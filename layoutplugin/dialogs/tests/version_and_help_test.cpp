// The about box's texts and its run, the help pages' place beside the bundle and the message when
// a page cannot be opened, and the plug-in's string table as the build stages it.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "cf/bundle.h"
#include "cf/property_list.h"
#include "dialogs/help_pages.h"
#include "dialogs/layout_strings.h"
#include "dialogs/version_dialog.h"
#include "layout_dialogs_fixture.h"
#include "support/scoped_variable.h"

namespace layout {
namespace {

TEST(LayoutVersionDialog, ShowsNameVersionAndCopyrightAndClosesWithItsButton) {
    dialogtest::ScriptedLayoutPort port;
    const auto strings = dialogtest::layoutTexts();
    port.key = "Resource";
    // The click made here ends the modal run: the button's action closes the window and stops the
    // run, so showVersionDialog can return.
    port.userDuringModalRun = [&] { port.click(VersionDialog::kWindow, VersionDialog::kCloseBtn); };
    VersionDialog dialog(port, strings, "6.0.0");
    // A 400 by 200 window on a visible area that starts at 100, 50 and measures 1000 by 800: x is
    // 100 + (1000 - 400) / 2 = 400 and y is 50 + (800 - 200) / 2 = 350. An origin other than 0, 0
    // shows that the screen's offset is counted in.
    port.windows[VersionDialog::kWindow].frame = {0, 0, 400, 200};
    port.windows[VersionDialog::kWindow].visibleFrame = {100, 50, 1000, 800};
    dialog.showVersionDialog();

    const auto text = [&](const char* control) {
        return port.control(VersionDialog::kWindow, control).text;
    };
    EXPECT_EQ(port.windows[VersionDialog::kWindow].title, "About");
    EXPECT_EQ(text(VersionDialog::kPluginTitle), "Layout Plug-in");
    EXPECT_EQ(text(VersionDialog::kPluginVersion), "Version 6.0.0") << "joined with no separator";
    EXPECT_EQ(text(VersionDialog::kPluginInfo), "Copyright line\nReserved line");
    EXPECT_EQ(text(VersionDialog::kCloseBtn), "Yes");
    // The order matters: the frame is set before the run, and the close comes before the stop, as
    // closeModalWindow makes them.
    EXPECT_EQ(port.log,
              (std::vector<std::string>{"frame VersionDialog", "runModal VersionDialog",
                                        "close VersionDialog", "stopModal VersionDialog"}));
    EXPECT_FALSE(port.isVisible(VersionDialog::kWindow));
    EXPECT_EQ(port.windowFrame(VersionDialog::kWindow), (ui::Rect{400, 350, 400, 200}))
        << "centred on its screen";
}

TEST(LayoutHelp, OpensThePageOfTheUsersLanguageBesideTheBundle) {
    dialogtest::ScriptedLayoutPort port;
    const auto strings = dialogtest::layoutTexts();
    // The pages are expected in a help folder next to the bundle, not inside it, so the bundle's
    // own name drops out of the paths below.
    const std::filesystem::path bundle = "/opt/host/Plug-ins/OrvaneLayoutPlugIn.bundle";
    EXPECT_EQ(cRequestHelp::openHelp(port, strings, kLayoutDialogHelpPage, bundle), 0);
    EXPECT_EQ(cRequestHelp::openHelp(port, strings, kCustomCanvasHelpPage, bundle), 0);
    EXPECT_EQ(port.log,
              (std::vector<std::string>{"help /opt/host/Plug-ins/help/en.lproj/lyh001001.html",
                                        "help /opt/host/Plug-ins/help/en.lproj/lyh101001.html"}));
    EXPECT_TRUE(port.alerts.empty());
}

TEST(LayoutHelp, AnUnopenablePageIsToldAndAnswersOne) {
    dialogtest::ScriptedLayoutPort port;
    const auto strings = dialogtest::layoutTexts();
    // Makes the port refuse to open the page; the answer turns from 0 to 1 and one critical alert
    // tells the user.
    port.workspaceOpens = false;
    EXPECT_EQ(cRequestHelp::openHelp(port, strings, kLayoutDialogHelpPage, "/x/L.bundle"), 1);
    ASSERT_EQ(port.alerts.size(), 1u);
    EXPECT_EQ(port.alerts[0].informative, "No help page.");
    EXPECT_EQ(port.alerts[0].style, ui::AlertStyle::critical);
    EXPECT_EQ(port.alerts[0].buttons, (std::vector<std::string>{"Cancel"}));
}

// The staged bundle: its texts in English, every key but the help pages' language an "STR_" key,
// and both help pages where the plug-in looks for them.
TEST(LayoutResources, StringTableAndHelpPagesAreWhereThePlugInLooks) {
    // Set before the strings are looked up, since the texts expected below are the English ones.
    const testsupport::ScopedVariable language{"LANGUAGE", "en_US"};
    std::shared_ptr<const cf::Bundle> bundle(cf::Bundle::open(LAYOUT_RESOURCES).release());
    ASSERT_NE(bundle, nullptr);
    EXPECT_EQ(bundle->identifier(), kLayoutBundleIdentifier);
    const LayoutStrings strings(bundle);
    EXPECT_EQ(strings.text("STR_PLUGIN_NAME"), "Stratoline Layout Plug-In");
    EXPECT_EQ(strings.text(kDecimalMarkKey), ".");
    // A key without an entry comes back as its own text, and so does the key asked for without a
    // bundle.
    EXPECT_EQ(strings.text("STR_NO_SUCH_KEY"), "STR_NO_SUCH_KEY");
    EXPECT_EQ(LayoutStrings(nullptr).text("STR_MAIN_OK"), "STR_MAIN_OK");

    // The table is also read straight from its file, because a lookup answers for one key at a
    // time, while the loop below reaches every entry the file holds.
    cf::Value table;
    ASSERT_EQ(cf::readPropertyListFile(bundle->resourcesPath() / "en.lproj" / "Localizable.strings",
                                       table),
              cf::PlistStatus::Ok);
    ASSERT_TRUE(table.isDictionary());
    for (const auto& [key, text] : *table.dictionary()) {
        EXPECT_TRUE(key.starts_with("STR_") || key == "country_cord") << key;
        EXPECT_TRUE(text.isString() && !text.string()->empty()) << key;
    }
    // Only the presence of the files is checked; no page is opened.
    for (const char* page : {kLayoutDialogHelpPage, kCustomCanvasHelpPage}) {
        EXPECT_TRUE(std::filesystem::is_regular_file(
            cRequestHelp::helpPagePath(strings, page, bundle->path())))
            << page;
    }
}

}  // namespace
}  // namespace layout
