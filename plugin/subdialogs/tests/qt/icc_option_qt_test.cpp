// The colour-matching options dialog on its own layout, offscreen, with the plug-in's English
// texts and the shipped model-information bundle: every text fits and the controls line up, the
// user picks the engine from the menu and answers the alerts it raises, Tab walks the usable
// controls, and a version 4 display profile locks the engine menu.
#include <gtest/gtest.h>

#include <lcms2.h>
#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>
#include <string>
#include <vector>

#include "laid_out_check.h"
#include "menu_choice.h"
#include "sub_dialog_qt_fixture.h"
#include "subdialogs/icc_option.h"
#include "support/model_atlas_host.h"
#include "support/scoped_variable.h"
#include "support/temporary_folder.h"
#include "test_printers.h"
#include "ui/popup_button.h"

namespace {

using dialogs_qt_test::chooseFromMenu;
using subdialogs_qt_test::child;
using subdialogs_qt_test::kMainWindow;
using subdialogs_qt_test::QtSubDialogTest;
using Icc = subdialogs::kICCOption;
using subdialogs_test::kShippedPrinter;

/// Answers the next `count` alerts with `key`, collecting their messages.
void answerAlerts(int count, Qt::Key key, QStringList* messages) {
    // Polls, because each alert runs in a nested event loop.
    auto* timer = new QTimer;
    // The lambda is mutable because it counts down its own copy of `count`. `messages` stays a
    // pointer to the caller's list, so that list has to outlive the polling.
    QObject::connect(timer, &QTimer::timeout, timer, [timer, count, key, messages]() mutable {
        auto* alert = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        // A tick without a message box up does nothing and the polling goes on. The property marks
        // an alert that has had its key but is still the active modal widget, so that one alert
        // can't use up two answers.
        if (alert == nullptr || alert->property("answered").toBool()) {
            return;
        }
        alert->setProperty("answered", true);
        messages->append(alert->text());
        // With a count of 2 the first alert leaves 1 and the timer keeps running; the second
        // leaves 0 and ends it. deleteLater is needed because this code runs inside the timer's
        // own signal.
        if (--count == 0) {
            timer->stop();
            timer->deleteLater();
        }
        // Sent last, so the text is read and the alert marked before the key can close it.
        QTest::keyClick(alert, key);
    });
    // The call returns at once and the answers come later from the event loop, so it has to stand
    // before the action that raises the alerts.
    timer->start(5);
}

// Holds the dialog's surroundings and its record as members, so they are in place before a test
// body starts and stay until after it ends. A test changes `values` or the display variable first,
// calls `run`, and then checks the record.
class QtIccOption : public QtSubDialogTest {
  protected:
    /// Runs the dialog; `acts` get its window once it is up and centred.
    std::uint8_t run(std::uint8_t installed, std::uint8_t firstBPC,
                     std::function<void(QDialog*)> acts) {
        Icc dialog(d.port);
        // Registered before `show`, which returns only after the dialog has closed. For that
        // reason each `acts` ends with a key that closes the window: Escape makes `show` give 0,
        // Return gives 1.
        whenUp(std::move(acts));
        return dialog.show(d.strings, "SL-7440", kShippedPrinter, kHostTypeImageEditor, installed,
                           firstBPC, {}, &values);
    }

    const testsupport::ModelAtlasHost atlas_{ATLAS_SHIPPED_SHELL};
    // No display profile: it counts as an earlier version than 4.
    const testsupport::ScopedVariable display_{"STRATOLINE_DISPLAY_PROFILE", "/nonexistent.icc"};
    // Engine numbers are one above the menu rows: 1 is row 0, the plug-in's own matching, and 2 is
    // row 1, the host's engine.
    ICCOptionValues values{.convertEngine = 1, .blackCorect = 1, .paperColor = 0, .reserved = 0};
};

TEST_F(QtIccOption, EveryTextFitsAndTheControlsLineUp) {
    EXPECT_EQ(
        run(1, 1,
            [](QDialog* window) {
                EXPECT_EQ(window->windowTitle(), "Colour Matching Options");
                auto* title = child<QLabel>(window, Icc::kConvertEngineTitle);
                auto* popUp = child<ui::PopUpButton>(window, Icc::kConvertEnginePopup);
                auto* blackPoint = child<QCheckBox>(window, Icc::kBlackCorectChk);
                auto* group = child<QGroupBox>(window, Icc::kProofOptionGroupBox);
                auto* paperColor = child<QCheckBox>(window, Icc::kPaperColorSimulationChk);
                EXPECT_EQ(title->text(), "Colour engine:");
                EXPECT_EQ(blackPoint->text(), "Black point compensation");
                EXPECT_EQ(group->title(), "Proof Options");
                EXPECT_EQ(paperColor->text(), "Simulate paper colour");
                EXPECT_EQ(child<QPushButton>(window, subdialogs::kDefaultButton)->text(),
                          "Defaults");
                EXPECT_EQ(child<QPushButton>(window, subdialogs::kHelpButton)->text(), "Help");
                EXPECT_EQ(popUp->items().at(0).title, "Print plug-in colour matching");
                EXPECT_EQ(popUp->items().at(1).title, "Host colour engine");
                // The group box hangs directly on the window while the paper colour box lies
                // inside the group, so moving the group takes its check box along.
                EXPECT_EQ(group->parentWidget(), window);
                EXPECT_TRUE(group->isAncestorOf(paperColor));
                // Nothing sticks out of the window or is cut short.
                dialogs_qt_test::expectLaidOutForAPerson(window,
                                                         dialogs_qt_test::kStringKeyPrefixes);
                dialogs_qt_test::expectEveryWidgetWhole(window);
                // Positions are mapped to the window because widgets report them relative to their
                // own parent, which may differ from one control to the next.
                const auto top = [window](QWidget* w) { return w->mapTo(window, QPoint(0, 0)); };
                // The title beside the menu, the box under the menu's left edge.
                EXPECT_EQ(top(title).y() + title->height() / 2,
                          top(popUp).y() + popUp->height() / 2);
                EXPECT_EQ(top(title).x() + title->width() <= top(popUp).x(), true);
                EXPECT_EQ(top(blackPoint).x(), top(popUp).x());
                // Subtracting 1 gives the last pixel row of the menu, so the box may start
                // directly below it. A menu at 40 that is 24 high ends at row 63: a box at 64
                // passes, one at 63 overlaps and fails.
                EXPECT_GT(top(blackPoint).y(), top(popUp).y() + popUp->height() - 1);
                EXPECT_GT(top(group).y(), top(blackPoint).y() + blackPoint->height() - 1);
                QTest::keyClick(window, Qt::Key_Escape);
            }),
        0);
}

TEST_F(QtIccOption, TheUserPicksTheEngineAndAnswersTheConfirmation) {
    QStringList messages;
    EXPECT_EQ(
        run(1, 1,
            [&messages](QDialog* window) {
                auto* popUp = child<ui::PopUpButton>(window, Icc::kConvertEnginePopup);
                auto* blackPoint = child<QCheckBox>(window, Icc::kBlackCorectChk);
                // The record holds blackCorect = 1, but under the plug-in's own matching the box
                // is disabled and shows no tick. Choosing the host's engine below brings the
                // stored 1 back as a tick.
                EXPECT_FALSE(blackPoint->isEnabled());
                EXPECT_FALSE(blackPoint->isChecked());
                chooseFromMenu(popUp, "Host colour engine");
                EXPECT_TRUE(blackPoint->isEnabled());
                EXPECT_TRUE(blackPoint->isChecked());
                // Away from the host's setting: Escape cancels and the tick comes back.
                answerAlerts(1, Qt::Key_Escape, &messages);
                // Unticking would go against the 1 passed as `firstBPC`, which raises the alert.
                // The alert's nested loop runs inside this click, so the tick can be checked on
                // the next line.
                QTest::mouseClick(blackPoint, Qt::LeftButton);
                EXPECT_TRUE(blackPoint->isChecked());
                auto* paperColor = child<QCheckBox>(window, Icc::kPaperColorSimulationChk);
                paperColor->setFocus();
                QTest::keyClick(paperColor, Qt::Key_Space);
                EXPECT_TRUE(paperColor->isChecked());
                // Tab walks the usable controls.
                popUp->setFocus();
                std::vector<std::string> reached;
                // Six Tabs visit the other usable controls and the seventh has to come back to the
                // engine menu, which shows that the chain is closed.
                for (int step = 0; step < 7; ++step) {
                    // Each Tab moves the focus, so the next key goes to whichever widget holds it
                    // now.
                    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
                    reached.push_back(QApplication::focusWidget()->objectName().toStdString());
                }
                // The black point box is in the chain only because the host's engine was chosen
                // above; Tab passes over disabled controls.
                EXPECT_EQ(reached, (std::vector<std::string>{
                                       Icc::kBlackCorectChk, Icc::kPaperColorSimulationChk,
                                       subdialogs::kHelpButton, subdialogs::kDefaultButton,
                                       subdialogs::kCancelButton, subdialogs::kOkButton,
                                       Icc::kConvertEnginePopup}));
                QTest::keyClick(window, Qt::Key_Return);
            }),
        1);
    // Exactly one alert: choosing the installed engine raised none. The fatal check also guards
    // the index on the next line.
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].startsWith("This black point compensation setting differs"));
    // Engine 2 from the menu, black point still 1 because its change was cancelled, paper colour 1
    // from the Space key, and the reserved field untouched.
    EXPECT_EQ(values, (ICCOptionValues{2, 1, 1, 0}));
    d.settle();
    EXPECT_EQ(d.port.keyWindow(), kMainWindow);
}

TEST_F(QtIccOption, TheHostEngineNotInstalledFallsBackAndPointsToItsHelpPage) {
    QStringList messages;
    EXPECT_EQ(run(0, 1,
                  [&messages](QDialog* window) {
                      auto* popUp = child<ui::PopUpButton>(window, Icc::kConvertEnginePopup);
                      // The engine's alert, then the help page, which the test machine lacks.
                      answerAlerts(2, Qt::Key_Return, &messages);
                      // This one choice raises both alerts in turn, and both are answered before
                      // it returns, so the fallback can be checked straight after it.
                      chooseFromMenu(popUp, "Host colour engine");
                      EXPECT_EQ(popUp->selected(), 0);
                      EXPECT_FALSE(child<QCheckBox>(window, Icc::kBlackCorectChk)->isEnabled());
                      // The two Return keys closed only the alerts; the dialog itself stays up
                      // until the Return below.
                      EXPECT_TRUE(window->isVisible());
                      QTest::keyClick(window, Qt::Key_Return);
                  }),
              1);
    ASSERT_EQ(messages.size(), 2);
    EXPECT_TRUE(messages[0].startsWith("The host's colour engine is not installed"));
    EXPECT_EQ(messages[1].toStdString(), d.strings.text("MESS_NO_HELP"));
    // The record keeps blackCorect = 1 although the disabled box shows no tick, so a failed switch
    // of engine doesn't lose the setting.
    EXPECT_EQ(values, (ICCOptionValues{1, 1, 0, 0}));
}

TEST_F(QtIccOption, AVersion4DisplayProfileLocksTheEngineMenu) {
    // Declared before the run because the profile file has to exist while the dialog is up.
    testsupport::TemporaryFolder folder;
    const std::string profile = (folder / "display.icc").string();
    cmsHPROFILE srgb = cmsCreate_sRGBProfile();
    // The version goes into the profile header, so it has to be set before the profile is saved.
    cmsSetProfileVersion(srgb, 4.3);
    ASSERT_TRUE(cmsSaveProfileToFile(srgb, profile.c_str()));
    cmsCloseProfile(srgb);
    // Replaces the fixture's nonexistent path for the rest of this test and has to be set before
    // `run` shows the dialog.
    const testsupport::ScopedVariable display("STRATOLINE_DISPLAY_PROFILE", profile.c_str());
    // Starting from the host's engine shows that the lock affects the menu alone: with engine 2
    // the black point box stays usable. With engine 1 it would be disabled anyway.
    values.convertEngine = 2;
    EXPECT_EQ(
        run(1, 1,
            [](QDialog* window) {
                EXPECT_FALSE(child<ui::PopUpButton>(window, Icc::kConvertEnginePopup)->isEnabled());
                EXPECT_TRUE(child<QCheckBox>(window, Icc::kBlackCorectChk)->isEnabled());
                QTest::keyClick(window, Qt::Key_Escape);
            }),
        0);
}

}  // namespace
