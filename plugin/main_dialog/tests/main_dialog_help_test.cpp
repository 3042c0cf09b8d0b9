// The main window's help and support: the help page of the tab shown, the alert when there is
// none, the help button of the support tab, the support tab's texts, and the support site, the
// online manual and the version dialog its buttons open.
#include <array>
#include <fstream>
#include <string>
#include <vector>

#include "main_window_test_support.h"
#include "subdialogs/sub_dialog_base.h"
#include "subdialogs/version_dialog.h"
#include "support/model_atlas_host.h"
#include "support/scoped_variable.h"
#include "support/temporary_folder.h"

namespace main_dialog_test {
namespace {

namespace fs = std::filesystem;
namespace layout = main_dialog;

// Models of the fixture model information: one with a support name and no help pages, one
// with neither.
constexpr std::int32_t kWithoutHelpID = 11;
constexpr std::int32_t kWithoutSupportID = 12;
// No record carries this ID, so a look-up fails altogether, unlike a record that is found with an
// empty field.
constexpr std::int32_t kUnknownModelID = 999;

/// The path of a help page of the test's model, in the language folder the texts name (the
/// test's texts show their keys).
std::string helpPage(const fs::path& root, const char* page) {
    // Page "history.html" gives root, the Manual folder, kModel, the text key standing in as
    // language folder, then "history.html". The model folder is fixed here and does not follow the
    // printer ID a test sets.
    return (root / "Library/Application Support/Orvane/Zelplugin2/Manual" / kModel /
            "STEXT_HELP_RES_LOCALE" / page)
        .string();
}

// The tests work on the port's log: they clear it, click a button, and compare what opened() still
// finds in it.
class MainDialogHelp : public WindowTest {
  protected:
    /// What the workspace was asked to open, in order ("help PATH", "open PATH").
    std::vector<std::string> opened() const {
        std::vector<std::string> found;
        // The log also holds entries of other kinds, such as modal runs being stopped. Those are
        // dropped and the rest keep their order and full text, so a test can compare the result
        // with an exact list.
        for (const std::string& entry : port.log) {
            if (entry.starts_with("help ") || entry.starts_with("open ")) {
                found.push_back(entry);
            }
        }
        return found;
    }
};

TEST_F(MainDialogHelp, HelpOpensThePageOfTheTabShownAndOfTheColourMode) {
    struct PageCase {
        const char* identifier;
        std::int32_t colorMode;
        const char* page;
    };
    // Tab "3" stands here twice because its page also depends on the colour mode: mode 1 gives
    // color_setup.html, kMonochromePhoto gives mono_setup.html. The other tabs are tried with mode
    // 1.
    constexpr std::array<PageCase, 7> kCases{{
        {"1", 1, "basic_setup.html"},
        {"2", 1, "page_setup.html"},
        {"3", 1, "color_setup.html"},
        {"3", color_modes::kMonochromePhoto, "mono_setup.html"},
        {"4", 1, "history.html"},
        {"5", 1, "maintenance.html"},
        {"6", 1, "support.html"},
    }};
    reopenWith(kLegacyModelID);
    runInWindow([&] {
        for (const PageCase& c : kCases) {
            SCOPED_TRACE(testing::Message() << c.identifier << ", colour mode " << c.colorMode);
            // Tab and mode are both set before the click, because the page is chosen from what the
            // window and the model hold at that moment.
            port.chooseTab(UIMain::kWindow, UIMain::kMainTab, c.identifier);
            dialog->commonData().setColorMode(c.colorMode);
            // Cleared after the tab change, so that what is found afterwards comes from the click.
            port.log.clear();
            port.click(UIMain::kWindow, UIMain::kHelpButton);
            // The whole list is compared, so a second page opened by the same click would fail as
            // well as a wrong one.
            EXPECT_EQ(opened(), std::vector<std::string>{
                                    "help " + helpPage(MAIN_DIALOG_DRIVER_ROOT, c.page)});
            EXPECT_TRUE(port.alerts.empty());
        }
    });
}

TEST_F(MainDialogHelp, AHelpPageThatCannotBeOpenedOrIsNotKnownShowsNoHelp) {
    runInWindow([&] {
        // The workspace cannot open the page.
        port.workspaceOpens = false;
        // The printer is still the one the window opened with, so the alert expected here comes
        // from the workspace's refusal and not from the model.
        port.click(UIMain::kWindow, UIMain::kHelpButton);
        // This has to stop the test on a mismatch, since the next lines read the first alert by
        // index.
        ASSERT_EQ(alertMessages(), std::vector<std::string>{"MESS_NO_HELP"});
        EXPECT_EQ(port.alerts[0].style, ui::AlertStyle::critical);
        EXPECT_EQ(port.alerts[0].buttons.size(), 1u);
        // The workspace opens pages again from here on; the outcomes below then depend on the
        // model record alone.
        port.workspaceOpens = true;
        port.alerts.clear();

        // Declared inside the run, so the fixture's model information stays in place until the
        // last check of this function.
        testsupport::ModelAtlasHost fixtureModels{ATLAS_FIXTURE_SHELL};
        ASSERT_TRUE(fixtureModels.ready());
        // A model whose record names no help page.
        dialog->commonData().setPrinterID(kWithoutHelpID);
        port.log.clear();
        port.click(UIMain::kWindow, UIMain::kHelpButton);
        EXPECT_EQ(alertMessages(), std::vector<std::string>{"MESS_NO_HELP"});
        // The alert must come without the workspace having been asked: any request would have left
        // an entry in the log cleared above.
        EXPECT_TRUE(opened().empty());
        port.alerts.clear();

        // A model without a record: nothing at all.
        dialog->commonData().setPrinterID(kUnknownModelID);
        // The log needs no clearing before this click, since the check above has just shown that
        // it holds no opened page.
        port.click(UIMain::kWindow, UIMain::kHelpButton);
        EXPECT_TRUE(port.alerts.empty());
        EXPECT_TRUE(opened().empty());
        // The model goes back to the one the window opened with before the run ends, so that
        // closing works on a known printer.
        dialog->commonData().setPrinterID(kModelID);
    });
}

TEST_F(MainDialogHelp, OnTheSupportTabHelpIsOfferedOnlyWhenTheSupportPageExists) {
    // The root starts empty, so the support page is missing until a step writes it.
    testsupport::TemporaryFolder root;
    runInWindow([&] {
        // The variable points the driver root at the temporary folder for the length of this run,
        // the same root the expected page path is built from.
        const testsupport::ScopedVariable driverRoot{"STRATOLINE_ROOT", root.path().c_str()};
        const fs::path page = helpPage(root.path(), "support.html");
        struct Step {
            const char* identifier;
            bool pageExists;
            bool enabled;
        };
        // The steps go from tab 6 to 4 and back to 6, so the second visit is a real change of tab
        // that decides the button anew. Tab 4 is enabled although no page exists at all, which
        // shows that the look for a file concerns the support tab.
        for (const Step step : {Step{"6", false, false}, Step{"4", false, true},
                                Step{"6", true, true}, Step{"1", true, true}}) {
            SCOPED_TRACE(testing::Message()
                         << step.identifier << (step.pageExists ? " with" : "") << " the page");
            // The page has to be on disk before the tab is chosen, because the button's state is
            // read straight after the choice.
            if (step.pageExists) {
                fs::create_directories(page.parent_path());
                std::ofstream{page} << "<html></html>";
            }
            ASSERT_TRUE(port.chooseTab(UIMain::kWindow, UIMain::kMainTab, step.identifier));
            EXPECT_EQ(port.isEnabled(UIMain::kWindow, UIMain::kHelpButton), step.enabled);
        }
    });
}

TEST_F(MainDialogHelp, TheSupportTabHidesSupportAndManualForAModelWithoutASupportName) {
    // These six are hidden or shown together. The version button is left out because it must stay
    // visible for every model, which is checked separately below.
    const std::array<const char*, 6> supportControls{
        layout::kSupportTitle,      layout::kSupportText,      layout::kSupportButton,
        layout::kOnlineManualTitle, layout::kOnlineManualText, layout::kOnlineManualButton};
    runInWindow([&] {
        EXPECT_EQ(port.text(UIMain::kWindow, layout::kSupportTitle), "STEXT_SUPPORT_TITLE");
        EXPECT_EQ(port.text(UIMain::kWindow, layout::kSupportText), "STEXT_SUPPORT_TEXT");
        EXPECT_EQ(port.text(UIMain::kWindow, layout::kOnlineManualTitle),
                  "STEXT_ONLINEMANUAL_TITLE");
        EXPECT_EQ(port.text(UIMain::kWindow, layout::kOnlineManualText), "STEXT_ONLINEMANUAL_TEXT");
        EXPECT_EQ(port.text(UIMain::kWindow, layout::kGetVersionButton), "STEXT_VERSION_BUTTON");

        testsupport::ModelAtlasHost fixtureModels{ATLAS_FIXTURE_SHELL};
        ASSERT_TRUE(fixtureModels.ready());
        struct ModelCase {
            std::int32_t printerID;
            bool hidden;
        };
        // Without a record the texts stay.
        for (const ModelCase c :
             {ModelCase{kWithoutHelpID, false}, ModelCase{kUnknownModelID, false},
              ModelCase{kWithoutSupportID, true}}) {
            SCOPED_TRACE(c.printerID);
            dialog->commonData().setPrinterID(c.printerID);
            // Called directly so that the tab is set up again for the ID just given, without
            // closing and opening the window.
            dialog->setSupportTabString();
            for (const char* control : supportControls) {
                EXPECT_EQ(port.windows[UIMain::kWindow].controls[control].hidden, c.hidden)
                    << control;
            }
            EXPECT_FALSE(port.windows[UIMain::kWindow].controls[layout::kGetVersionButton].hidden);
        }
        dialog->commonData().setPrinterID(kModelID);
    });
}

TEST_F(MainDialogHelp, SupportAndManualButtonsOpenThePrintersPages) {
    const fs::path root = MAIN_DIALOG_DRIVER_ROOT;
    runInWindow([&] {
        port.chooseTab(UIMain::kWindow, UIMain::kMainTab, layout::kSupportTabIdentifier);
        port.log.clear();
        port.click(UIMain::kWindow, layout::kSupportButton);
        port.click(UIMain::kWindow, layout::kOnlineManualButton);
        // Both paths hang from the driver root. The first runs through a language folder, again
        // named by its text key; the second goes through the model's folder and has no language
        // part. The order is that of the two clicks.
        EXPECT_EQ(opened(),
                  (std::vector<std::string>{
                      "open " + (root / "Orvane/TARN/Utilities/Zel Support.app/Contents/Resources/"
                                        "STEXT_RES_LOCALE/support_sl7440")
                                    .string(),
                      "open " + (root / "Applications/Orvane Utilities/Support" / kModel /
                                 "ManualJump.html")
                                    .string()}));

        // A model without a record opens nothing.
        dialog->commonData().setPrinterID(kUnknownModelID);
        port.log.clear();
        port.click(UIMain::kWindow, layout::kSupportButton);
        port.click(UIMain::kWindow, layout::kOnlineManualButton);
        EXPECT_TRUE(opened().empty());
        EXPECT_TRUE(port.alerts.empty());
        dialog->commonData().setPrinterID(kModelID);
    });
}

TEST_F(MainDialogHelp, TheVersionButtonRunsTheVersionDialogAboveTheWindow) {
    // The act is registered before the window runs, because the click below starts the dialog's
    // own modal run inside it. Clicking OK there ends the inner run and lets the outer one go on.
    acts[subdialogs::kVersionLayout] = [this] {
        port.click(subdialogs::kVersionLayout, subdialogs::kOkButton);
    };
    runInWindow([&] {
        port.click(UIMain::kWindow, layout::kGetVersionButton);
        EXPECT_EQ(modalRuns(subdialogs::kVersionLayout), 1);
    });
}

}  // namespace
}  // namespace main_dialog_test
