// The printer chooser: the printers listed in order with the entry chosen so far, the texts, the
// start button's choice, a cancel that keeps the index, and the key window given back.
#include <gtest/gtest.h>

#include "dialogs/select_plugin_panel.h"
#include "layout_dialogs_fixture.h"
#include "settings/text_field.h"

namespace layout {
namespace {

using Chooser = SelectPlugInPanel;

// Makes one record for each name, in the given order, all with the same print plug-in text, so
// that only the printer names tell the menu entries apart.
XMLFileDataInfoStr printers(const std::vector<std::string>& names) {
    XMLFileDataInfoStr info;
    for (const std::string& name : names) {
        XMLDATADeviceStr device{};
        copyTextField(name, device.PrinterName);
        copyTextField("Zel SL-7440 Print Plug-In...", device.PrintPlugin);
        info.DeviceData.push_back(device);
    }
    // Equal to the number of records here; a test that needs the two to differ changes the count
    // afterwards.
    info.DeviceCount = static_cast<int32_t>(names.size());
    return info;
}

class SelectPlugInPanelTest : public ::testing::Test {
  protected:
    // Reads the titles back from the port's control, which still holds its menu after the modal
    // run has ended.
    std::vector<std::string> menuTitles() {
        std::vector<std::string> titles;
        for (const ui::MenuItem& item :
             port.control(Chooser::kWindow, Chooser::kPluginSelectBox).menu) {
            titles.push_back(item.title);
        }
        return titles;
    }

    dialogtest::ScriptedLayoutPort port;
    const ::dialogs_test::TableStrings strings = dialogtest::layoutTexts();
};

TEST_F(SelectPlugInPanelTest, StartTakesTheChosenPrinter) {
    const XMLFileDataInfoStr info =
        printers({"Studio SL-7440", "Proofing SL-5440", "Roll SL-9440"});
    port.key = "Resource";
    // Not a menu index, so the check for 1 fails if the callback never runs.
    int shownSelection = -2;
    // Set before showDlg, as the callback plays the user while the modal run lasts. It reads the
    // selection first and then picks entry 2, so the opening entry and the confirmed one are seen
    // apart.
    port.userDuringModalRun = [&] {
        shownSelection = port.selectedMenuIndex(Chooser::kWindow, Chooser::kPluginSelectBox);
        port.chooseMenuItem(Chooser::kWindow, Chooser::kPluginSelectBox, {2});
        port.click(Chooser::kWindow, Chooser::kStartExe);
    };
    Chooser chooser(port, strings);
    EXPECT_TRUE(chooser.showDlg(1, &info));
    EXPECT_EQ(chooser.getSelectPlulgIn(), 2);
    EXPECT_EQ(shownSelection, 1) << "opened on the entry chosen so far";
    EXPECT_EQ(menuTitles(),
              (std::vector<std::string>{"Studio SL-7440", "Proofing SL-5440", "Roll SL-9440"}));
    EXPECT_EQ(port.windows[Chooser::kWindow].title, "Select a Printer");
    EXPECT_EQ(port.control(Chooser::kWindow, Chooser::kPluginSelectStr).text,
              "Print the canvas with:");
    EXPECT_EQ(port.control(Chooser::kWindow, Chooser::kCancel).text, "Cancel");
    EXPECT_EQ(port.control(Chooser::kWindow, Chooser::kStartExe).text, "OK");
    EXPECT_FALSE(port.isVisible(Chooser::kWindow));
    EXPECT_EQ(port.key, "Resource");
}

TEST_F(SelectPlugInPanelTest, WithTwoPrintersCancelKeepsTheChosenIndex) {
    const XMLFileDataInfoStr info = printers({"Studio SL-7440", "Proofing SL-5440"});
    // Entry 0 is picked before Cancel, so the 1 expected below can only be the index given to
    // showDlg, not the menu's selection.
    port.userDuringModalRun = [&] {
        port.chooseMenuItem(Chooser::kWindow, Chooser::kPluginSelectBox, {0});
        port.click(Chooser::kWindow, Chooser::kCancel);
    };
    Chooser chooser(port, strings);
    EXPECT_FALSE(chooser.showDlg(1, &info));
    EXPECT_EQ(chooser.getSelectPlulgIn(), 1);

    // The window's close box ends the run without a button: not confirmed either.
    port.userDuringModalRun = nullptr;
    EXPECT_FALSE(chooser.showDlg(0, &info));
}

TEST_F(SelectPlugInPanelTest, ListsNoMoreThanTheCountAndTheRecordsHold) {
    XMLFileDataInfoStr info = printers({"A", "B", "C"});
    // The lower limit wins: a count of 2 with three records lists A and B, and a count of 5 lists
    // the three records there are.
    info.DeviceCount = 2;
    Chooser chooser(port, strings);
    chooser.showDlg(0, &info);
    EXPECT_EQ(menuTitles(), (std::vector<std::string>{"A", "B"}));
    info.DeviceCount = 5;
    chooser.showDlg(0, &info);
    EXPECT_EQ(menuTitles(), (std::vector<std::string>{"A", "B", "C"}));
}

TEST_F(SelectPlugInPanelTest, WithoutWindowOrListNothingIsConfirmed) {
    Chooser chooser(port, strings);
    EXPECT_FALSE(chooser.showDlg(0, nullptr));
    dialogtest::ScriptedLayoutPort bare;
    // Emptied before the second chooser is built, so it finds no window layout. The log staying
    // empty shows that showDlg returned without running or closing a window.
    bare.layouts.clear();
    Chooser windowless(bare, strings);
    const XMLFileDataInfoStr info = printers({"A", "B"});
    EXPECT_FALSE(windowless.showDlg(1, &info));
    EXPECT_TRUE(bare.log.empty());
}

}  // namespace
}  // namespace layout
