// The layout dialog's actions and its run through the scripted port on the executing stand-in
// host: what is saved on closing and what is not, the colour panel, the defaults, help, and the
// failures that keep the dialog from opening, and the files it could not read.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "discovery/print_plugin_discovery.h"
#include "layout_ui_fixture.h"
#include "recording_host_fixture.h"
#include "settings/canvas_list_codes.h"
#include "settings/unreadable_layout_files.h"
#include "support/alert_text.h"
#include "support/bounded_call.h"
#include "support/missing_environment.h"
#include "support/scoped_variable.h"
#include "support/small_disk.h"

namespace layout::uitest {
namespace {

using Dialog = LayoutUI_v200;

std::filesystem::path settingsFile() {
    return layoutFolder() / kLayoutSettingsFileName;
}

std::string contentOf(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The user's sizes as the closing saved them.
std::vector<PaperSizeDataStr> savedUserSizes() {
    std::vector<PaperSizeDataStr> user;
    int32_t count = 0;
    EXPECT_EQ(loadPaperSizeFromXML(userCanvasListPath(), user, count, kUserCanvasCapacity, false),
              0);
    user.resize(static_cast<std::size_t>(std::max(count, 0)));
    return user;
}

int countLogged(const std::vector<std::string>& log, const std::string& entry) {
    return static_cast<int>(std::count(log.begin(), log.end(), entry));
}

TEST_F(LayoutDialogTest, CloseWritesTheSettingsAndTheUserSizesOnlyWhenEveryValueIsValid) {
    Dialog& d = open({userSize("Gallery & Co <A>", 300, 400)});
    choose(Dialog::kCanvasTypeOfEdge, kEdgeBlack);
    type(Dialog::kCanvasBleedStr, "too much");
    port.click(Dialog::kWindow, Dialog::kCancelBtn);
    EXPECT_EQ(port.takeAlertMessages(),
              std::vector<std::string>{"The bleed must lie between 0.0 and 25.4."});
    EXPECT_FALSE(std::filesystem::exists(settingsFile()));
    EXPECT_FALSE(std::filesystem::exists(userCanvasListPath()));
    EXPECT_EQ(countLogged(port.log, "stopModal Resource"), 0);

    type(Dialog::kCanvasBleedStr, "2");
    port.windows["Resource"].frame = {10, 20, 900, 700};
    port.click(Dialog::kWindow, Dialog::kCancelBtn);
    EXPECT_TRUE(port.alerts.empty());
    EXPECT_EQ(countLogged(port.log, "stopModal Resource"), 1);
    EXPECT_FALSE(port.isVisible(Dialog::kWindow));
    EXPECT_EQ(d.XMLRT.CustomCanvasCount, 0);  // the lists are released

    // Both files read back as they were left.
    UICanvasSettingsStr settings{};
    LayoutWindowSize windowSize{};
    XMLFileDataInfoStr lists;
    const std::vector<PaperSizeDataStr> user = savedUserSizes();
    ASSERT_EQ(user.size(), 1u);
    EXPECT_EQ(textFieldView(user[0].Name), "Gallery & Co <A>");
    EXPECT_DOUBLE_EQ(user[0].Vertical, 400);
    SLInitDlgData(kSettingsLoad, LayoutSettingsScope{lists, d.CurrentDocInfo}, settings,
                  windowSize);
    EXPECT_EQ(settings.SELECT_LAYOUT_LIST, kEdgeBlack);
    EXPECT_DOUBLE_EQ(settings.CANVAS_BLEED_EDIT, 24);  // 2 mm at 300 ppi
    EXPECT_DOUBLE_EQ(windowSize.width, 900);
    EXPECT_DOUBLE_EQ(windowSize.height, 700);
}

TEST_F(LayoutDialogTest, TheCloseBoxSavesNothingWhileCancelSavesBoth) {
    struct Case {
        const char* name;
        bool pressCancel;
        bool saved;
    };
    const std::vector<Case> cases{{"close box", false, false}, {"Cancel", true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove_all(layoutFolder());
        open({userSize("Mine", 200, 300)});
        port.userDuringModalRun = [&] {
            choose(Dialog::kCanvasTypeOfEdge, kEdgeWhite);
            if (c.pressCancel) {
                port.click(Dialog::kWindow, Dialog::kCancelBtn);
            }
        };
        dialog->show();
        EXPECT_EQ(countLogged(port.log, "runModal Resource"), 1);
        EXPECT_EQ(std::filesystem::exists(settingsFile()), c.saved);
        EXPECT_EQ(std::filesystem::exists(userCanvasListPath()), c.saved);
        port.log.clear();
    }
}

TEST_F(LayoutDialogTest, TheDialogOpensAtItsLastSizeUnlessThatIsBelowTheMinimum) {
    struct Case {
        const char* name;
        LayoutWindowSize saved;
        ui::Size opened;
    };
    const std::vector<Case> cases{
        {"larger", {900, 700}, {900, 700}},
        {"narrower", {800, 900}, {810, 596}},
        {"lower", {1000, 590}, {810, 596}},
        {"the minimum", {810, 596}, {810, 596}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Dialog& d = open();
        ASSERT_TRUE(
            saveLayoutSettings(LayoutSettingsScope{d.XMLRT, d.CurrentDocInfo}, d.cvuiSet, c.saved));
        ui::Rect frame;
        port.userDuringModalRun = [&] { frame = port.windowFrame(Dialog::kWindow); };
        d.show();
        EXPECT_DOUBLE_EQ(frame.width, c.opened.width);
        EXPECT_DOUBLE_EQ(frame.height, c.opened.height);
    }
}

// Lengths kept from the last photograph past this one's limits are told once the dialog is on the
// screen, over it, in notices titled with the plug-in's name that say what they became; what is
// done is only told, so a notice offers its OK alone, not a Cancel.
TEST_F(LayoutDialogTest, KeptLengthsPastThisPhotographsLimitsAreToldOverTheDialog) {
    keepLengthsPastTheLimitsOfTheNextPhotograph();
    Dialog& d = open();
    std::vector<ui::Alert> toldOverTheDialog;
    port.userDuringModalRun = [&] {
        EXPECT_TRUE(port.alerts.empty()) << "told before the dialog showed";
        ASSERT_TRUE(port.isVisible(Dialog::kWindow));
        port.runPosted();
        toldOverTheDialog = std::exchange(port.alerts, {});
    };
    d.show();
    std::vector<std::string> told;
    for (const ui::Alert& alert : toldOverTheDialog) {
        told.push_back(alert.informative);
        EXPECT_EQ(alert.title, "Stratoline Layout Plug-In");
        EXPECT_EQ(alert.style, ui::AlertStyle::informational);
        EXPECT_EQ(alert.buttons, std::vector<std::string>{"OK"});
    }
    EXPECT_EQ(told, keptLengthsTold());
    EXPECT_TRUE(port.alerts.empty());
    EXPECT_EQ(shown(Dialog::kCanvasEdgeStr), "216");
    EXPECT_EQ(shown(Dialog::kCanvasBleedStr), "72");
}

TEST_F(LayoutDialogTest, TheDialogRunsWithTheLoadedSettingsAndMakesTheDocumentCurrentAgain) {
    Dialog& d = open();
    UICanvasSettingsStr saved = d.cvuiSet;
    saved.SELECT_LAYOUT_LIST = kEdgeSolidColor;
    saved.CANVAS_SIZE_LIST = kCanvas20x30;
    saved.CANVAS_SIZEH_EDIT = 6000;
    saved.CANVAS_SIZEV_EDIT = 9000;
    saved.REGISTRATION_MARK_CHECK = true;
    ASSERT_TRUE(
        saveLayoutSettings(LayoutSettingsScope{d.XMLRT, d.CurrentDocInfo}, saved, {900, 700}));
    host.clearDump();
    port.userDuringModalRun = [&] {
        EXPECT_EQ(port.selectedMenuIndex(Dialog::kWindow, Dialog::kCanvasTypeOfEdge),
                  kEdgeSolidColor);
        EXPECT_TRUE(port.isEnabled(Dialog::kWindow, Dialog::kCanvasColorOfEdge));
        EXPECT_EQ(port.selectedMenuIndex(Dialog::kWindow, Dialog::kCanvasSizeList), kCanvas20x30);
        EXPECT_TRUE(port.isChecked(Dialog::kWindow, Dialog::kCanvasRegistrationMark));
        EXPECT_EQ(shown(Dialog::kCanvasSizeStr), "508.0 x 762.0 mm");
    };
    d.show();
    EXPECT_EQ(countLogged(port.log, "runModal Resource"), 1);
    // The wait window stood over the loading and is gone.
    EXPECT_EQ(countLogged(port.log, "begin WaiteDialog"), 1);
    EXPECT_EQ(countLogged(port.log, "end WaiteDialog"), 1);
    EXPECT_EQ(countLines(host.dump(), "play 'slct'"), 1);
    EXPECT_TRUE(port.alerts.empty());
}

// The settings file and the user's sizes that could not be read are kept aside as the plug-in
// readies the dialog; the user is told of each once, as the dialog opens, with its folder.
TEST_F(LayoutDialogTest, TheFilesThatCouldNotBeReadAreToldOnceAsTheDialogOpens) {
    unreadableLayoutFiles().take();
    ASSERT_TRUE(makeLayoutFolder());
    std::ofstream(settingsFile()) << "<?xml version=\"1.0\"?><plist version=\"1.0\"><array/>";
    std::ofstream(userCanvasListPath()) << "<OrvaneLayoutPlugIn><PaperSize><Paper><Name>Caf\xe9";
    Dialog& d = open();
    ASSERT_EQ(loadCanvasLists(LAYOUT_BUNDLE, d.XMLRT), kCanvasListOk);
    std::vector<ui::Alert> shownBeforeTheRun;
    port.userDuringModalRun = [&] { shownBeforeTheRun = port.alerts; };
    d.show();

    const std::string folder = layoutFolder().string();
    const std::vector<std::string> told = {
        "The settings file “mainInfo.plist” in the folder “" + folder +
            "” could not be read. It was kept as “mainInfo.plist.unreadable” in the same folder, "
            "and what it holds is not used.",
        "The settings file “OrvaneLayout_Canvas.xml” in the folder “" + folder +
            "” could not be read. It was kept as “OrvaneLayout_Canvas.xml.unreadable” in the "
            "same folder, and what it holds is not used."};
    ASSERT_EQ(shownBeforeTheRun.size(), told.size());
    for (std::size_t i = 0; i < told.size(); ++i) {
        EXPECT_EQ(testsupport::alertTextAsRead(shownBeforeTheRun[i].informative), told[i]);
        EXPECT_EQ(shownBeforeTheRun[i].style, ui::AlertStyle::warning);
    }
    EXPECT_EQ(port.alerts.size(), told.size());
    EXPECT_TRUE(std::filesystem::exists(settingsFile().string() + ".unreadable"));
    EXPECT_TRUE(std::filesystem::exists(userCanvasListPath().string() + ".unreadable"));

    port.alerts.clear();
    open().show();
    EXPECT_TRUE(port.alerts.empty()) << "each file is told once";
}

// Closing cannot write either file (the layout folder is read-only, to root too): one alert sums
// up, then lists both below it, each with what it holds, its folder and why, as the print dialog's
// alert of the same kind; the earlier files stay as they were. The dialog runs in a child with a
// mount namespace of its own, in which the folder is mounted read-only.
TEST_F(LayoutDialogTest, FilesTheClosingCannotWriteAreToldInOneAlertAndTheEarlierFilesStay) {
    if (!testsupport::CanMountSmallDisks()) {
        SKIP_OR_FAIL_IN_CI() << "no mount namespace of the test's own can be made here";
    }
    open({userSize("Gallery", 300, 400)});
    port.click(Dialog::kWindow, Dialog::kCancelBtn);
    ASSERT_TRUE(port.alerts.empty());
    const std::string earlierSettings = contentOf(settingsFile());
    const std::string earlierSizes = contentOf(userCanvasListPath());
    ASSERT_FALSE(earlierSettings.empty());
    ASSERT_FALSE(earlierSizes.empty());

    const std::string folder = layoutFolder().string();
    const std::string why = std::strerror(EROFS);
    const std::string summary =
        "Settings of this session could not be saved. Each file below keeps what it held before, "
        "without this session’s changes.";
    const std::string listed =
        "The canvas layout settings (“mainInfo.plist” in the folder “" + folder + "”): " + why +
        ".\nYour own canvas sizes (“OrvaneLayout_Canvas.xml” in the folder “" + folder +
        "”): " + why + ".";
    const auto outcome = closedWithReadOnlyFolder(
        layoutFolder(), {userSize("Gallery", 300, 400), userSize("Studio", 500, 700)}, [&] {
            return port.alerts.size() == 1 && port.alerts[0].message == summary &&
                   testsupport::alertTextAsRead(port.alerts[0].informative) == listed &&
                   port.alerts[0].style == ui::AlertStyle::critical &&
                   countLogged(port.log, "stopModal Resource") == 1;
        });
    EXPECT_EQ(outcome, testsupport::BoundedOutcome::kTrue);
    EXPECT_EQ(contentOf(settingsFile()), earlierSettings);
    EXPECT_EQ(contentOf(userCanvasListPath()), earlierSizes);
}

// The layout folder is missing and the shared folder it belongs in is read-only (to root too): the
// alert names, for each file, the folder that cannot be written and why its folder could not be
// made in it, not a folder that does not exist. The dialog runs in a child with a mount namespace
// of its own, in which the shared folder is mounted read-only.
TEST_F(LayoutDialogTest, FilesWhoseFolderCannotBeMadeNameTheFolderThatCannotBeWrittenAndWhy) {
    if (!testsupport::CanMountSmallDisks()) {
        SKIP_OR_FAIL_IN_CI() << "no mount namespace of the test's own can be made here";
    }
    std::filesystem::remove_all(layoutFolder());
    const std::string shared = layoutSharedFolder().string();
    const std::string why = "its folder “Layout” could not be made in the folder “" + shared +
                            "”: " + std::strerror(EROFS) + ".";
    const std::string folder = layoutFolder().string();
    const std::string listed =
        "The canvas layout settings (“mainInfo.plist” in the folder “" + folder + "”): " + why +
        "\nYour own canvas sizes (“OrvaneLayout_Canvas.xml” in the folder “" + folder +
        "”): " + why;
    const auto outcome =
        closedWithReadOnlyFolder(layoutSharedFolder(), {userSize("Gallery", 300, 400)}, [&] {
            return port.alerts.size() == 1 &&
                   testsupport::alertTextAsRead(port.alerts[0].informative) == listed;
        });
    EXPECT_EQ(outcome, testsupport::BoundedOutcome::kTrue);
    EXPECT_FALSE(std::filesystem::exists(layoutFolder()));
}

// Preferences, as XDG_CONFIG_HOME names it, is a folder that does not exist yet: closing makes it
// and the layout's folders in it, as the print dialog makes its own, and saves both files there
// without a word.
TEST_F(LayoutDialogTest, ClosingMakesAPreferencesFolderThatDoesNotExistYet) {
    const std::filesystem::path preferences = folder_ / "config not made yet" / "preferences";
    const testsupport::ScopedVariable notYet("XDG_CONFIG_HOME", preferences.c_str());
    open({userSize("Gallery", 300, 400)});
    port.click(Dialog::kWindow, Dialog::kCancelBtn);
    EXPECT_TRUE(port.alerts.empty()) << port.alerts.front().message;
    EXPECT_EQ(layoutFolder(), preferences / "Stratoline Common" / "Layout");
    EXPECT_TRUE(std::filesystem::is_regular_file(settingsFile()));
    const std::vector<PaperSizeDataStr> user = savedUserSizes();
    ASSERT_EQ(user.size(), 1u);
    EXPECT_EQ(textFieldView(user[0].Name), "Gallery");
}

// Every set-aside name of `file` is taken by a file of the user.
void takeEverySetAsideName(const std::filesystem::path& file) {
    constexpr unsigned kSetAsideNames = 1000;
    std::ofstream(file.string() + ".unreadable") << "kept";
    for (unsigned n = 2; n <= kSetAsideNames; ++n) {
        std::ofstream(file.string() + ".unreadable." + std::to_string(n)) << "kept";
    }
}

// A list of more sizes than the user's list holds: the first 50 are listed, the whole file is
// kept aside and the user told; with no free name to keep it under, the file is told and left as
// it is, also when the dialog closes saving its lists.
TEST_F(LayoutDialogTest, AUserListOfMoreSizesThanItHoldsIsKeptWholeAndTold) {
    constexpr int kSizesInFile = 60;
    std::string papers;
    for (int i = 1; i <= kSizesInFile; ++i) {
        papers += "<Paper><ID>0</ID><Name>Size " + std::to_string(i) +
                  "</Name><Horizontal>300</Horizontal><Vertical>400</Vertical></Paper>";
    }
    const std::string list =
        "<OrvaneLayoutPlugIn><PaperSize>" + papers + "</PaperSize></OrvaneLayoutPlugIn>";
    const std::string folder = layoutFolder().string();
    const std::string keptTold =
        "Some of your own canvas sizes in “OrvaneLayout_Canvas.xml” in the folder “" + folder +
        "” lie outside the sizes a canvas may have, or past the 50 the list holds, and were left "
        "out of the list. The whole list was kept as “OrvaneLayout_Canvas.xml.unreadable” in the "
        "same folder.";
    const std::string leftTold =
        "Some of your own canvas sizes in “OrvaneLayout_Canvas.xml” in the folder “" + folder +
        "” lie outside the sizes a canvas may have, or past the 50 the list holds, and were left "
        "out of the list. No free name was left to keep the whole list under, so the file is left "
        "as it is and changes to the list are not saved.";
    ASSERT_TRUE(makeLayoutFolder());
    for (const bool nameFree : {true, false}) {
        SCOPED_TRACE(nameFree ? "a free name" : "no free name");
        unreadableLayoutFiles().take();
        if (!nameFree) {
            takeEverySetAsideName(userCanvasListPath());
        }
        std::ofstream(userCanvasListPath()) << list;
        Dialog& d = open();
        ASSERT_EQ(loadCanvasLists(LAYOUT_BUNDLE, d.XMLRT), kCanvasListOk);
        ASSERT_EQ(d.XMLRT.CustomCanvasCount, 50);
        EXPECT_EQ(textFieldView(d.XMLRT.CustomCanvasData[49].Name), "Size 50");
        port.alerts.clear();
        port.userDuringModalRun = [&] { port.click(Dialog::kWindow, Dialog::kCancelBtn); };
        d.show();
        ASSERT_FALSE(port.alerts.empty());
        EXPECT_EQ(testsupport::alertTextAsRead(port.alerts.front().informative),
                  nameFree ? keptTold : leftTold);
        if (nameFree) {
            EXPECT_EQ(contentOf(userCanvasListPath().string() + ".unreadable"), list);
        } else {
            EXPECT_EQ(contentOf(userCanvasListPath()), list) << "not saved over";
        }
        port.userDuringModalRun = nullptr;
    }
}

TEST_F(LayoutDialogTest, TheDialogDoesNotOpenWhenTheDocumentOrTheListsAreMissing) {
    struct Case {
        const char* name;
        bool document;
        int32_t printers;
        int32_t shippedSizes;
        const char* message;
        int selects;  // the document made current again
    };
    const std::vector<Case> cases{
        {"no print plug-in", true, 0, 10,
         "No print plug-in was found. Install a print plug-in and try again.", 1},
        {"no canvas sizes", true, 1, 0, "The list of canvas sizes could not be read.", 1},
        // Last: the document is closed for good.
        {"no document", false, 1, 10, "The image could not be read.", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Dialog& d = open();
        d.XMLRT.DeviceCount = c.printers;
        d.XMLRT.CanvasTempCount = c.shippedSizes;
        if (!c.document) {
            while (application.current() != nullptr) {
                application.closeCurrent();
            }
        }
        host.clearDump();
        port.log.clear();
        d.show();
        EXPECT_EQ(countLogged(port.log, "runModal Resource"), 0);
        ASSERT_EQ(port.alerts.size(), 1u);
        EXPECT_EQ(port.alerts[0].informative, c.message);
        EXPECT_EQ(port.alerts[0].style, ui::AlertStyle::critical);
        EXPECT_EQ(countLines(host.dump(), "play 'slct'"), c.selects);
        port.alerts.clear();
    }
}

TEST_F(LayoutDialogTest, TheColourPanelOpensOnTheEdgeColourOnlyWithValidValues) {
    Dialog& d = open();
    choose(Dialog::kCanvasTypeOfEdge, kEdgeSolidColor);
    d.cvuiSet.BACKGColorR = 1.0;
    d.cvuiSet.BACKGColorG = 1.0;
    d.cvuiSet.BACKGColorB = 1.0;
    port.colorAnswers.push_back(ui::Color{0.2, 0.4, 0.6, 1.0});
    port.click(Dialog::kWindow, Dialog::kCanvasColorOfEdge);
    ASSERT_EQ(port.colorPanelOpenedOn.size(), 1u);
    EXPECT_EQ(port.colorPanelOpenedOn[0], (ui::Color{1.0, 1.0, 1.0, 1.0}));
    EXPECT_DOUBLE_EQ(d.cvuiSet.BACKGColorR, 0.2);
    EXPECT_DOUBLE_EQ(d.cvuiSet.BACKGColorG, 0.4);
    EXPECT_DOUBLE_EQ(d.cvuiSet.BACKGColorB, 0.6);

    // Cancelled: the colour stays.
    port.click(Dialog::kWindow, Dialog::kCanvasColorOfEdge);
    ASSERT_EQ(port.colorPanelOpenedOn.size(), 2u);
    EXPECT_EQ(port.colorPanelOpenedOn[1], (ui::Color{0.2, 0.4, 0.6, 1.0}));
    EXPECT_DOUBLE_EQ(d.cvuiSet.BACKGColorB, 0.6);

    // An invalid length is told and the panel stays shut.
    type(Dialog::kCanvasBleedStr, "x");
    port.click(Dialog::kWindow, Dialog::kCanvasColorOfEdge);
    EXPECT_EQ(port.colorPanelOpenedOn.size(), 2u);
    EXPECT_EQ(port.takeAlertMessages().size(), 1u);
}

TEST_F(LayoutDialogTest, TheCustomSizesDialogOpensOnlyWithValidValuesAndItsSizesJoinTheMenu) {
    port.layouts.insert("CustomPaperSetting");
    Dialog& d = open();
    type(Dialog::kCanvasBleedStr, "x");
    port.click(Dialog::kWindow, Dialog::kCanvasSizeBtn);
    EXPECT_EQ(countLogged(port.log, "runModal CustomPaperSetting"), 0);
    EXPECT_EQ(port.takeAlertMessages().size(), 1u);

    type(Dialog::kCanvasBleedStr, "3");
    const int items = port.menuItemCount(Dialog::kWindow, Dialog::kCanvasSizeList);
    port.userDuringModalRun = [&] {
        // The user adds a size of their own there.
        d.XMLRT.CustomCanvasData[0] = userSize("Triptych panel", 400, 600);
        d.XMLRT.CustomCanvasCount = 1;
    };
    port.click(Dialog::kWindow, Dialog::kCanvasSizeBtn);
    EXPECT_EQ(countLogged(port.log, "runModal CustomPaperSetting"), 1);
    ASSERT_EQ(port.menuItemCount(Dialog::kWindow, Dialog::kCanvasSizeList), items + 1);
    EXPECT_EQ(port.menuItem(Dialog::kWindow, Dialog::kCanvasSizeList, {items})->title,
              "Triptych panel");
    EXPECT_TRUE(port.alerts.empty());
}

TEST_F(LayoutDialogTest, DefaultsPutBackTheFirstRunValues) {
    Dialog& d = open();
    const UICanvasSettingsStr first = d.cvuiSet;
    choose(Dialog::kUnitList, kDisplayPixels);
    choose(Dialog::kCanvasTypeOfEdge, kEdgeBlack);
    choose(Dialog::kCanvasSizeList, kCanvas8x10);
    port.setChecked(Dialog::kWindow, Dialog::kCanvasRegistrationMark, true);
    port.click(Dialog::kWindow, Dialog::kDefaultBtn);
    EXPECT_EQ(d.cvuiSet.unit, first.unit);
    EXPECT_EQ(d.cvuiSet.SELECT_LAYOUT_LIST, first.SELECT_LAYOUT_LIST);
    EXPECT_EQ(d.cvuiSet.CANVAS_SIZE_LIST, first.CANVAS_SIZE_LIST);
    EXPECT_EQ(d.cvuiSet.REGISTRATION_MARK_CHECK, first.REGISTRATION_MARK_CHECK);
    EXPECT_EQ(port.selectedMenuIndex(Dialog::kWindow, Dialog::kUnitList),
              static_cast<int>(first.unit));
    EXPECT_EQ(shown(Dialog::kCanvasEdgeUnit), "mm");
}

TEST_F(LayoutDialogTest, HelpOpensTheDialogsPageBesideTheBundle) {
    open();
    port.click(Dialog::kWindow, Dialog::kHelpBtn);
    const std::filesystem::path page =
        std::filesystem::path(LAYOUT_BUNDLE).parent_path() / "help" / "en.lproj" / "lyh001001.html";
    ASSERT_TRUE(std::filesystem::exists(page));
    EXPECT_EQ(countLogged(port.log, "help " + page.string()), 1);
    EXPECT_TRUE(port.alerts.empty());
}

TEST_F(LayoutDialogTest, TheWindowIsReadiedWithItsTextsAndMenus) {
    open();
    EXPECT_EQ(port.windows["Resource"].title, "Stratoline Layout Plug-In");
    EXPECT_EQ(shown(Dialog::kExecBtn), "OK");
    EXPECT_EQ(shown(Dialog::kCanvasSizeBtn), "Custom Sizes…");
    EXPECT_EQ(port.menuItemCount(Dialog::kWindow, Dialog::kUnitList), 3);
    EXPECT_EQ(port.menuItem(Dialog::kWindow, Dialog::kUnitList, {2})->title, "pixels");
    EXPECT_EQ(port.menuItemCount(Dialog::kWindow, Dialog::kCanvasTypeOfEdge), kEdgeTypeCount);
    EXPECT_EQ(port.menuItem(Dialog::kWindow, Dialog::kCanvasTypeOfEdge, {kEdgeMirrorWrap})->title,
              "Mirror wrap");
    EXPECT_EQ(port.menuItemCount(Dialog::kWindow, Dialog::kCanvasEdgeList), 3);
}

}  // namespace
}  // namespace layout::uitest
