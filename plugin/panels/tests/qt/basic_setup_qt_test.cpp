// The basic setup panel on real widgets, offscreen, in the main window's basic tab with the
// plug-in's English texts: every control whole and inside the panel at the window's default and
// smallest size, the titles in one right-aligned column, and a medium chosen from the real
// two-level menu, whose menu the choice rebuilds while it is still closing.
#include <gtest/gtest.h>

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QPushButton>

#include "basic_setup_qt_fixture.h"
#include "ui/popup_button.h"

namespace basic_setup_qt_test {
namespace {

using basic_setup_test::kInkChangePrinter;
using basic_setup_test::kUncategorisedMedium;

// Controls handed to the size check through kLayout. A control added to the panel is covered only
// once it is listed here.
constexpr const char* kControls[] = {
    Panel::kPrinterTitle,        Panel::kPrinterName,
    Panel::kPrinterSelectBtn,    Panel::kMediaTitle,
    Panel::kMediumPopup,         Panel::kMediaDetailButton,
    Panel::kInputResolutionBox,  Panel::kInputResolutionRadio,
    Panel::kInputBitBox,         Panel::kInputBitRadio,
    Panel::kPrintModeTitle,      Panel::kPrintModePop,
    Panel::kOutputProfileTitle,  Panel::kOutputProfilePop,
    Panel::kProofCheckBox,       Panel::kProofProfilePop,
    Panel::kMatchingMethodTitle, Panel::kMatchingMethodPop,
    Panel::kIccOptionButton,     Panel::kCopyTitle,
    Panel::kCopyEditText,        Panel::kCopyStepper,
    Panel::kCopyRange,           Panel::kEnvironmentButton,
    Panel::kDefaultButton,
};
constexpr int kUsablePopUpWidth = 120;  // long medium and profile names are cut short
// Each title here is also in kControls, so it is checked both as a control and as part of the
// column.
constexpr const char* kTitles[] = {Panel::kPrinterTitle,        Panel::kMediaTitle,
                                   Panel::kPrintModeTitle,      Panel::kOutputProfileTitle,
                                   Panel::kMatchingMethodTitle, Panel::kCopyTitle};

constexpr panels_qt_test::PanelLayout kLayout{kControls, kTitles, kUsablePopUpWidth};

// Each test gets a fresh stage, with the panel open for the same printer and the main window
// already showing.
class QtBasicSetupPanel : public testing::Test {
  protected:
    // The order matters: the machine must be ready before the panel opens, and the panel is placed
    // before the window shows. A failed ASSERT here skips the test body, but TearDown still runs.
    void SetUp() override {
        ASSERT_TRUE(s.machine.ready());
        ASSERT_TRUE(s.open(kInkChangePrinter));
        s.showMainWindow();
    }
    // Closes the window while the panel still exists; the destructor of `s` terminates the panel
    // afterwards.
    void TearDown() override { s.d.port.closeWindow(kMainWindow); }

    QtBasicSetup s;
};

TEST_F(QtBasicSetupPanel, ShowsItsTextsAndCutsNothingAtTheWindowsSizes) {
    EXPECT_EQ(qobject_cast<QLabel*>(s.widget(Panel::kPrinterTitle))->text(), "Printer:");
    EXPECT_EQ(qobject_cast<QPushButton*>(s.widget(Panel::kDefaultButton))->text(), "Defaults");
    EXPECT_EQ(s.d.port.text(Panel::kLayout, Panel::kPrinterName), "SL-7440 127.0.0.1");
    EXPECT_EQ(s.d.port.text(Panel::kLayout, Panel::kCopyEditText), "1");
    panels_qt_test::expectNothingCutAtTheWindowsSizes(s, kLayout);
}

TEST_F(QtBasicSetupPanel, AMediumChosenFromTheRealMenuIsStoredAndShown) {
    // The path goes through the top-level item with tag 9 to the medium in its submenu.
    const auto item =
        s.d.port.menuItem(Panel::kLayout, Panel::kMediumPopup, {9, kUncategorisedMedium});
    ASSERT_TRUE(item.has_value());
    // Kept from before the choice, both to find the action by its text and to compare with the
    // rebuilt menu afterwards.
    const QString title = QString::fromStdString(item->title);
    auto* popUp = dynamic_cast<ui::PopUpButton*>(s.widget(Panel::kMediumPopup));
    ASSERT_NE(popUp, nullptr);
    QMenu* menu = popUp->openMenu();
    ASSERT_NE(menu, nullptr);
    s.d.settle(50);
    QAction* chosen = nullptr;
    for (QAction* category : menu->actions()) {
        // A top-level item without a submenu yields an empty list and is passed over. With no
        // early exit, the last action bearing the title would win.
        for (QAction* medium : category->menu() ? category->menu()->actions() : QList<QAction*>{}) {
            if (medium->text() == title) {
                chosen = medium;
            }
        }
    }
    ASSERT_NE(chosen, nullptr);
    // The choice rebuilds the menu, so `menu` and `chosen` must not be used after this.
    chosen->trigger();
    s.d.settle(50);
    EXPECT_EQ(s.model.mediumID(), kUncategorisedMedium);
    EXPECT_EQ(s.d.port.selectedMenuTag(Panel::kLayout, Panel::kMediumPopup), 9);
    // Once the medium is chosen, the top-level item 9 itself carries the medium's title.
    EXPECT_EQ(
        QString::fromStdString(s.d.port.menuItem(Panel::kLayout, Panel::kMediumPopup, {9})->title),
        title);
    // The selected tag above gives only the top level, 9; this checks the whole path down to the
    // medium.
    EXPECT_EQ(s.d.port.chosenMenuItem(Panel::kLayout, Panel::kMediumPopup),
              (ui::MenuPath{9, kUncategorisedMedium}));
}

}  // namespace
}  // namespace basic_setup_qt_test
