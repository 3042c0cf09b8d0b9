// The layout plug-in's small dialogs on real widgets, offscreen: the wait window's animation and
// its Cancel button pressed during a turn, the printer chooser, the about box and the alerts, each
// laid out for a person.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QDialog>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>

#include "child_widget.h"
#include "dialogs/layout_alert.h"
#include "dialogs/select_plugin_panel.h"
#include "dialogs/version_dialog.h"
#include "dialogs/wait_dialog.h"
#include "layout_qt_fixture.h"
#include "qt_fixture.h"
#include "ui/popup_button.h"

namespace layout {
namespace {

using dialogs_qt_test::child;
using dialogs_qt_test::labelText;
using dialogs_qt_test::whenModalAppears;
using qttest::LayoutQtDialogs;

// Drives the wait window without a nested event loop: the test itself turns the modal session, so
// it can look at the window between turns.
TEST(QtWaitWindow, CancelPressedDuringATurnSetsTheFlagOnceAndTheFramesTurn) {
    LayoutQtDialogs d;
    // Declared before the wait window that receives its address, so it outlives that window.
    int32_t cancel = 0;
    WaiteDialog wait(d.port, d.strings);
    wait.waiteSetup(&cancel);
    wait.PreviewStart();
    QWidget* window = d.port.windowWidget(WaiteDialog::kWindow);
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->windowModality(), Qt::ApplicationModal);
    qttest::expectLaidOutForAPerson(window);
    auto* button = child<QPushButton>(window, WaiteDialog::kCancelButton);
    EXPECT_EQ(button->text(), "Stop");
    EXPECT_EQ(labelText(window, WaiteDialog::kWaitInfo), "Working on the image. Please wait…");

    // The frames change while the work turns the session.
    QWidget* images = child<QWidget>(window, WaiteDialog::kWaitImages);
    const QImage first = images->grab().toImage();
    // Waits 100 beyond one frame interval, so that at least one frame change falls between the two
    // pictures.
    d.settle(WaiteDialog::kFrameInterval.count() + 100);
    const QImage later = images->grab().toImage();
    EXPECT_NE(first, later);
    // Compares the picture at (25, 25) with a point higher in the same column; a uniformly filled
    // picture would give equal pixels.
    EXPECT_NE(first.pixel(25, 25), first.pixel(25, 4)) << "a ring of dots, not a plain square";

    ModalSession* session = wait.progressSession();
    ASSERT_NE(session, nullptr);
    QTest::mouseClick(button, Qt::LeftButton);
    // One turn of the session follows the click before the flag, the button and the text are
    // checked.
    session->runOnce();
    EXPECT_EQ(cancel, 1);
    EXPECT_FALSE(button->isEnabled());
    EXPECT_EQ(labelText(window, WaiteDialog::kWaitInfo), "Stopping. Please wait…");

    // Set back to 0, since a flag still at 1 could not show whether the second press had set it
    // again.
    cancel = 0;
    QTest::mouseClick(button, Qt::LeftButton);  // a disabled button takes no press
    session->runOnce();
    EXPECT_EQ(cancel, 0);

    // Ending the preview must both hide the window and leave the port without a modal window.
    wait.PreviewEnd();
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(d.port.modalWindow(), "");
}

// Runs the chooser twice on the same object: once accepted with another printer than the one
// preselected, once cancelled.
TEST(QtPrinterChooser, OpensOnTheChosenPrinterAndTakesTheUsersChoice) {
    LayoutQtDialogs d;
    const XMLFileDataInfoStr printers = qttest::threePrinters();
    SelectPlugInPanel chooser(d.port, d.strings);
    // Arranged before showDlg, which does not return until the window is closed; the steps inside
    // therefore run while the chooser is open.
    whenModalAppears([](QWidget* window) {
        EXPECT_EQ(window->windowTitle(), "Select a Printer");
        qttest::expectLaidOutForAPerson(window);
        EXPECT_EQ(labelText(window, SelectPlugInPanel::kPluginSelectStr), "Print the canvas with:");
        auto* popUp = child<ui::PopUpButton>(window, SelectPlugInPanel::kPluginSelectBox);
        // Index 1 is the `selected` argument given to showDlg below.
        EXPECT_EQ(popUp->selected(), 1);
        QMenu* menu = popUp->openMenu();
        ASSERT_EQ(menu->actions().size(), 3);
        QAction* proofing = menu->actions().at(2);
        EXPECT_EQ(proofing->text(), "Proofing SL-5440");
        // Picks the entry by a real click at the centre of its area in the menu, so the pop-up's
        // own handling changes the selection.
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(proofing).center());
        QTest::keyClick(window, Qt::Key_Return);  // the start button is the default
    });
    EXPECT_TRUE(chooser.showDlg(1, &printers));
    // The preselected 1 has given way to 2, the position of the entry clicked.
    EXPECT_EQ(chooser.getSelectPlulgIn(), 2);

    // The second run opens on entry 0 and Escape answers as the cancel button does, so showDlg
    // returns false despite the earlier true.
    whenModalAppears([](QWidget* window) { QTest::keyClick(window, Qt::Key_Escape); });
    EXPECT_FALSE(chooser.showDlg(0, &printers));
}

// The texts come from the bundle's real string table, and the version shown is compared with the
// one the bundle itself reports.
TEST(QtAboutBox, ShowsTheVersionAndClosesWithItsButton) {
    LayoutQtDialogs d;
    VersionDialog about(d.port, d.strings, d.bundle->version());
    // Kept outside the callback, because the labels are read while the box is open and compared
    // after it has closed.
    QString version, info;
    whenModalAppears([&](QWidget* window) {
        EXPECT_EQ(window->windowTitle(), "About Stratoline Layout Plug-In");
        qttest::expectLaidOutForAPerson(window);
        EXPECT_EQ(labelText(window, VersionDialog::kPluginTitle), "Stratoline Layout Plug-In");
        version = labelText(window, VersionDialog::kPluginVersion);
        info = labelText(window, VersionDialog::kPluginInfo);
        // The click is what lets showVersionDialog return.
        QTest::mouseClick(child<QPushButton>(window, VersionDialog::kCloseBtn), Qt::LeftButton);
    });
    about.showVersionDialog();
    EXPECT_EQ(version, QString::fromStdString("Version " + d.bundle->version()));
    EXPECT_EQ(info, "Copyright © 2026 Orvane Corporation.\nAll rights reserved.");
    EXPECT_FALSE(d.port.isVisible(VersionDialog::kWindow));
}

// For each style, reads the message box while it is open, presses the named button, and compares
// the icon, texts, buttons and response afterwards.
TEST(QtLayoutAlert, StylesShowTheirIconAndButtonsAndAnswerTheButtonPressed) {
    LayoutQtDialogs d;
    const struct {
        int32_t style;
        QMessageBox::Icon icon;
        QStringList buttons;
        const char* press;
        int32_t response;
    } kCases[] = {
        {kAlertQuestion, QMessageBox::Question, {"Yes", "No"}, "No", kAlertSecondButton},
        {kAlertInputError, QMessageBox::Warning, {"Cancel"}, "Cancel", kAlertFirstButton},
        {kAlertError, QMessageBox::Critical, {"Cancel"}, "Cancel", kAlertFirstButton},
        {9, QMessageBox::Information, {"OK"}, "OK", kAlertFirstButton},  // the toolkit's own OK
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.style);
        QStringList shown;
        // Starts at a value that no case expects, so the icon comparison fails if the callback
        // never reads the box.
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        QString texts;  // the main text, "|", the informative text
        whenModalAppears([&](QWidget* modal) {
            auto* box = qobject_cast<QMessageBox*>(modal);
            // A failed ASSERT leaves only this lambda, not the whole test.
            ASSERT_NE(box, nullptr);
            qttest::expectLaidOutForAPerson(box);
            icon = box->icon();
            texts = box->text() + "|" + box->informativeText();
            QAbstractButton* pressed = nullptr;
            // Finds the button by its text while collecting all titles, so the test does not
            // depend on the button's position.
            for (QAbstractButton* button : box->buttons()) {
                shown << button->text();
                if (button->text() == c.press) {
                    pressed = button;
                }
            }
            ASSERT_NE(pressed, nullptr);
            pressed->click();
        });
        // Style 9 has no buttons of its own, yet pressing the OK that the box supplies still
        // answers kAlertFirstButton.
        EXPECT_EQ(cAlert::showAlert(d.port, d.strings, "The size will be deleted.", c.style),
                  c.response);
        EXPECT_EQ(icon, c.icon);
        // The message alone, in the place of the box's main text.
        EXPECT_EQ(texts, "The size will be deleted.|");
        // Both lists are sorted because a message box may arrange its buttons by platform; only
        // the set of titles is compared here, and the response checks which one was pressed.
        std::sort(shown.begin(), shown.end());
        // A copy, since the case is const and sorting works in place.
        QStringList expected = c.buttons;
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(shown, expected);
    }
}

}  // namespace
}  // namespace layout
