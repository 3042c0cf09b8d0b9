// The maintenance tab in the main window, offscreen, with its own layout and the plug-in's
// English texts: nothing of it cut, and the black ink changed by a user who confirms, picks matte
// black from the ink dialog's menu and presses Return.
#include <gtest/gtest.h>

#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>

#include "cf/notification_center.h"
#include "child_widget.h"
#include "main_window_layout.h"
#include "main_window_names.h"
#include "panels/maintenance_setup_panel.h"
#include "plugin_windows.h"
#include "qt_fixture.h"
#include "subdialogs/ink_select.h"
#include "support/model_atlas_host.h"
#include "ui/popup_button.h"

namespace {

using dialogs_qt_test::child;
using dialogs_qt_test::QtDialogs;
using dialogs_qt_test::whenModalAppears;
using panels::kMaintenanceSetupControl;
using panels_qt_test::kMainTab;
using panels_qt_test::kMainWindow;
using subdialogs::kInkSelect;
using Panel = kMaintenanceSetupControl;

constexpr std::int32_t kShippedPrinter = 7440;

// GoogleTest builds a new fixture for each test, so the ink system one test stores in the model
// never reaches the other.
class QtMaintenanceSetup : public testing::Test {
  protected:
    QtMaintenanceSetup() {
        plugin_windows::registerPlugInWindows();
        d.port.loadWindow(kMainWindow);
        d.port.selectTab(kMainWindow, kMainTab, main_dialog::kMaintenanceTabIdentifier);
        // The result is kept rather than asserted here, because a fatal assertion cannot be used
        // in a constructor; SetUp checks it before a test body runs.
        placed_ =
            d.port.placePanel(Panel::kLayout, kMainWindow, main_dialog::kMaintenanceSetupView);
        panel.awakeFromNib();
        d.port.showWindow(kMainWindow);
        d.port.makeKey(kMainWindow);
        d.settle();
    }
    void SetUp() override {
        ASSERT_TRUE(atlas_.ready());
        ASSERT_TRUE(placed_);
        ASSERT_EQ(panel.setPrinterInfo("SL-7440 127.0.0.1", "SL-7440", kShippedPrinter), 0u);
    }
    QWidget* window() { return d.port.windowWidget(kMainWindow); }

    // Members are built in this order before the constructor's body runs, and destroyed in
    // reverse. The panel's initialiser takes the port, the model and the strings, so it must stay
    // below them.
    testsupport::ModelAtlasHost atlas_{ATLAS_SHIPPED_SHELL};
    QtDialogs d;
    kCommonDataClass_ZORVEX_common_V600_PS model;
    Panel panel{{d.port, &model, d.strings, nullptr}};

  private:
    bool placed_ = false;
};

TEST_F(QtMaintenanceSetup, ShowsItsTextsUncutInTheMaintenanceTab) {
    auto* view = child<QWidget>(window(), main_dialog::kMaintenanceSetupView);
    auto* title = child<QGroupBox>(window(), Panel::kInkChangeTitle);
    auto* text = child<QLabel>(window(), Panel::kInkChangeText);
    auto* button = child<QPushButton>(window(), Panel::kInkChangeButton);
    ASSERT_NE(title, nullptr);
    EXPECT_TRUE(view->isAncestorOf(title));
    EXPECT_EQ(title->title(), "Black Ink");
    EXPECT_EQ(button->text(), "Change Black Ink\u2026");
    EXPECT_FALSE(text->text().startsWith("STEXT_"));
    // The height a wrapped text needs depends on its width, so the label is measured against the
    // width it has now.
    EXPECT_GE(text->height(), text->heightForWidth(text->width()));
    EXPECT_GE(button->width(), button->sizeHint().width());
    // A widget's own position is relative to its direct parent, so the button's corner is mapped
    // into the view's coordinates before the two rectangles are compared.
    const QRect inView(button->mapTo(view, QPoint(0, 0)), button->size());
    EXPECT_TRUE(view->rect().contains(inView));
}

// The model starts at ink system 2, and picking the second menu entry and accepting must leave 3,
// announced by a single notification.
TEST_F(QtMaintenanceSetup, ConfirmedMatteBlackIsStoredAndTheMainWindowHearsOfIt) {
    model.setCurrent_inksys(2);
    int printerChanges = 0;
    const auto observer = cf::NotificationCenter::defaultCenter().addObserver(
        panels::kChangePrinterNotification, nullptr,
        [&](const cf::Notification&) { ++printerChanges; });
    QString confirmation;
    bool dialogSeen = false;
    // The handlers are set before the click that opens the alert, as that click returns only once
    // both dialogs are done. The inner one is likewise set before the alert is accepted.
    whenModalAppears([&](QWidget* modal) {
        auto* alert = qobject_cast<QMessageBox*>(modal);
        ASSERT_NE(alert, nullptr);
        // The text is copied out so that it can be checked after the alert has closed.
        confirmation = alert->text();
        EXPECT_EQ(alert->icon(), QMessageBox::Warning);
        whenModalAppears([&](QWidget* dialog) {
            QCoreApplication::processEvents();
            dialogSeen = true;
            auto* popUp = child<ui::PopUpButton>(dialog, kInkSelect::kInkKindPopup);
            QMenu* menu = popUp->openMenu();
            ASSERT_EQ(menu->actions().size(), 2);
            QAction* matte = menu->actions().at(1);
            // The action's rectangle is in the menu's own coordinates, which the simulated click
            // expects.
            QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(matte).center());
            QTest::keyClick(dialog, Qt::Key_Return);
        });
        alert->defaultButton()->click();
    });
    QTest::mouseClick(child<QPushButton>(window(), Panel::kInkChangeButton), Qt::LeftButton);
    EXPECT_FALSE(confirmation.startsWith("MESS_")) << confirmation.toStdString();
    // An assertion inside a handler ends only that handler, so this flag shows that the second
    // dialog was reached.
    EXPECT_TRUE(dialogSeen);
    EXPECT_EQ(model.current_inksys(), 3);
    EXPECT_EQ(printerChanges, 1);
    // Pending window events are handled first, so that the key window is read after the dialogs
    // have gone.
    d.settle();
    EXPECT_EQ(d.port.keyWindow(), kMainWindow);
}

}  // namespace
