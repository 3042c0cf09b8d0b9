// The environment settings dialog on its own layout, offscreen, with the plug-in's English texts
// and the shipped model-information bundle: the window fitted to the printer's disk on every
// opening, the box controls following the clicked row, the stepper's end by the model, refused
// values with the dialog kept open, the keyboard, and the live sharpness.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QSpinBox>
#include <QTest>
#include <functional>
#include <string>
#include <vector>

#include "cf/notification_center.h"
#include "laid_out_check.h"
#include "sub_dialog_qt_fixture.h"
#include "subdialogs/environment_set.h"
#include "support/model_atlas_host.h"

namespace {

using dialogs_qt_test::whenModalAppears;
using subdialogs_qt_test::child;
using subdialogs_qt_test::QtSubDialogTest;
using Env = subdialogs::kEnvironmentSet;

// The three models stand for the three shapes of the window: no output group, a group of two rows,
// and a group of three.
constexpr std::int32_t kNoDisk = 2400;
constexpr std::int32_t kDiskOnly = 5170;
constexpr std::int32_t kAutoDelete = 7440;

class QtEnvironmentSet : public QtSubDialogTest {
  protected:
    // A valid starting set that prints directly. Each test changes just the value it is about, so
    // a refusal can be traced to that value.
    QtEnvironmentSet() {
        values.sharpness = 20;
        values.expandMethod = 1;
        values.jobOutputMethod = Env::kMethodPrint;
        values.boxNumber = 4;
        values.saveDataName = "Proofs";
    }
    /// Runs the dialog for `printerID`; `acts` get its window once it is up and centred.
    bool run(std::int32_t printerID, std::function<void(QDialog*)> acts) {
        Env dialog(d.port);
        whenUp(std::move(acts));
        // The disk is a separate argument from the model number, so it is derived here to keep the
        // two in agreement.
        const std::uint8_t disk = printerID == kNoDisk ? 0 : 1;
        // Model and values are passed by address: the model takes the sharpness while the dialog
        // is open, and the values hold the result after OK.
        return dialog.show(d.strings, "SL-" + std::to_string(printerID), printerID, disk, &model,
                           &values);
    }
    /// Clicks `button` of `window` and answers the alert it raises; the alert's message.
    static QString clickAndAnswerAlert(QDialog* window, const char* button) {
        QString message;
        // Has to be registered before the click, because click() does not return until the alert
        // is closed. For the same reason the message may be captured by reference and is filled
        // when the function returns.
        whenModalAppears([&message](QWidget* alert) {
            // The cast is unchecked and relies on the alert being a QMessageBox; another kind of
            // modal window here would be undefined behaviour.
            message = static_cast<QMessageBox*>(alert)->text();
            QTest::keyClick(alert, Qt::Key_Return);
        });
        child<QPushButton>(window, button)->click();
        return message;
    }

    const testsupport::ModelAtlasHost atlas_{ATLAS_SHIPPED_SHELL};
    kCommonDataClass_ZORVEX_common_V600_PS model;
    EnvironmentValues values;
};

TEST_F(QtEnvironmentSet, EachOpeningFitsTheWindowToItsPrinter) {
    struct Seen {
        bool groupShown = false;
        bool lastRowShown = false;
        QSize size;
    };
    // Opens the dialog for one printer, notes what is shown and leaves by Escape, which is why run
    // must answer false.
    const auto look = [this](std::int32_t printer) {
        Seen seen;
        EXPECT_FALSE(run(printer, [&seen](QDialog* window) {
            // isVisible also asks the parents, so a row in a hidden group counts as hidden too.
            seen.groupShown = child<QGroupBox>(window, Env::kOutputMethodGroupBox)->isVisible();
            seen.lastRowShown = child<QRadioButton>(window, Env::kOutputMethodRow2)->isVisible();
            seen.size = window->size();
            dialogs_qt_test::expectLaidOutForAPerson(window, dialogs_qt_test::kStringKeyPrefixes);
            dialogs_qt_test::expectEveryWidgetWhole(window);
            QTest::keyClick(window, Qt::Key_Escape);
        }));
        return seen;
    };
    // The order matters: the full window comes first and again last, after two smaller ones on the
    // same port, so a size or hidden row left over from an earlier opening would show.
    const Seen full = look(kAutoDelete);
    const Seen noDisk = look(kNoDisk);
    const Seen twoRows = look(kDiskOnly);
    const Seen again = look(kAutoDelete);
    EXPECT_TRUE(full.groupShown && full.lastRowShown);
    EXPECT_FALSE(noDisk.groupShown);
    EXPECT_TRUE(twoRows.groupShown);
    EXPECT_FALSE(twoRows.lastRowShown);
    EXPECT_TRUE(again.groupShown && again.lastRowShown);
    // Heights are compared with each other and not with fixed numbers, which would depend on the
    // fonts and style.
    EXPECT_LT(noDisk.size.height(), twoRows.size.height());
    EXPECT_LT(twoRows.size.height(), full.size.height());
    EXPECT_EQ(again.size, full.size);
}

TEST_F(QtEnvironmentSet, WithoutAutomaticDeletionTheSecondRowStoresInABoxOfNine) {
    EXPECT_TRUE(run(kDiskOnly, [](QDialog* window) {
        auto* boxField = child<QLineEdit>(window, Env::kBoxNumberEditText);
        auto* lastData = child<QCheckBox>(window, Env::kPrintAlldataRecevedChk);
        EXPECT_FALSE(boxField->isEnabled());
        EXPECT_EQ(child<QRadioButton>(window, Env::kOutputMethodRow1)->text(),
                  "Store the job in a box on the printer’s disk");
        // Ticked while it is still enabled, so that the checks below can show that choosing the
        // box row clears it as well as disabling it.
        lastData->setChecked(true);
        QTest::mouseClick(child<QRadioButton>(window, Env::kOutputMethodRow1), Qt::LeftButton);
        EXPECT_TRUE(boxField->isEnabled());
        EXPECT_FALSE(lastData->isEnabled());
        EXPECT_FALSE(lastData->isChecked());
        EXPECT_EQ(child<QSpinBox>(window, Env::kBoxNumberSpin)->maximum(), 9);
        EXPECT_EQ(child<QLabel>(window, Env::kBoxNumberRange)->text(), "(1–9)");
        boxField->clear();
        // 35 is above this model's last box, so the field ends at 9 instead of keeping the typed
        // number.
        QTest::keyClicks(boxField, "35");
        EXPECT_EQ(boxField->text(), "9");
        QTest::keyClick(boxField, Qt::Key_Return);  // OK is the default button
    }));
    // The initial values were direct printing and box 4, so all that is read here was written by
    // OK.
    EXPECT_EQ(values.jobOutputMethod, Env::kMethodBoxSave);
    EXPECT_EQ(values.boxNumber, 9);
    EXPECT_EQ(values.printAlldataReceved, 0);
}

TEST_F(QtEnvironmentSet, RefusedValuesKeepTheDialogOpen) {
    values.jobOutputMethod = Env::kMethodBoxSave;
    // A copy of the whole set, taken after the change above, to show that neither refused OK wrote
    // a part of it.
    const EnvironmentValues before = values;
    EXPECT_FALSE(run(kAutoDelete, [](QDialog* window) {
        auto* sharpness = child<QLineEdit>(window, Env::kSharpnessEditText);
        sharpness->clear();
        EXPECT_EQ(clickAndAnswerAlert(window, subdialogs::kOkButton), "Enter a value.");
        EXPECT_TRUE(window->isVisible());
        // The empty field is given a 0, and it is selected so that the next key replaces it.
        EXPECT_EQ(sharpness->text(), "0");
        EXPECT_EQ(sharpness->selectedText(), "0");

        auto* name = child<QLineEdit>(window, Env::kSaveDataNameEditText);
        // With 33 characters the name is refused. Unlike the sharpness, the text is kept and just
        // selected, so the user can shorten it.
        name->setText(QString(33, 'n'));
        EXPECT_EQ(clickAndAnswerAlert(window, subdialogs::kOkButton), "The text is too long.");
        EXPECT_TRUE(window->isVisible());
        EXPECT_EQ(name->selectedText(), name->text());
        QTest::keyClick(window, Qt::Key_Escape);
    }));
    EXPECT_EQ(values, before);
}

TEST_F(QtEnvironmentSet, TheSharpnessReachesTheModelAsItIsTypedAndTabReachesEveryControl) {
    int updates = 0;
    // The observer's callback refers to `updates`, so the counter is declared first and outlives
    // it.
    const cf::NotificationCenter::Observer observer =
        cf::NotificationCenter::defaultCenter().addObserver(
            subdialogs::kImageUpdateNotification, nullptr,
            [&updates](const cf::Notification&) { ++updates; });
    // Saving to a box enables the box number and name fields; disabled controls would be left out
    // of the Tab order checked below.
    values.jobOutputMethod = Env::kMethodBoxSave;
    EXPECT_TRUE(run(kAutoDelete, [this, &updates](QDialog* window) {
        auto* sharpness = child<QLineEdit>(window, Env::kSharpnessEditText);
        sharpness->setFocus();
        sharpness->selectAll();
        QTest::keyClicks(sharpness, "75");
        // The model has the value before OK is pressed. Two updates were sent, one for each key:
        // first 7, then 75.
        EXPECT_EQ(model.sharpness(), 75);
        EXPECT_EQ(updates, 2);
        EXPECT_EQ(child<QSlider>(window, Env::kSharpnessSlider)->value(), 75);

        // The radio rows are one stop.
        const std::vector<std::string> expected = {
            Env::kExpandMethodPopup,      Env::kBackgroundPrintChk,    Env::kPrintAfterEndChk,
            Env::kOutputMethodRadio,      Env::kBoxNumberEditText,     Env::kSaveDataNameEditText,
            Env::kPrintAlldataRecevedChk, Env::kDefaultAlertDialogChk, subdialogs::kHelpButton,
            subdialogs::kDefaultButton,   subdialogs::kCancelButton,   subdialogs::kOkButton,
            Env::kSharpnessSlider,        Env::kSharpnessEditText};
        std::vector<std::string> reached;
        // Starts from the sharpness field, so one full round ends there again: as many Tabs as
        // there are stops bring the focus back to where it began.
        for (std::size_t step = 0; step < expected.size(); ++step) {
            // The key goes to whichever widget has the focus at that moment, as a real key press
            // would.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QWidget* focus = QApplication::focusWidget();
            // A radio button is recorded under its parent's name, so the group reads the same
            // whichever of its rows has the focus.
            reached.push_back(qobject_cast<QRadioButton*>(focus) != nullptr
                                  ? focus->parentWidget()->objectName().toStdString()
                                  : focus->objectName().toStdString());
        }
        EXPECT_EQ(reached, expected);
        child<QPushButton>(window, subdialogs::kOkButton)->click();
    }));
    // OK carries the typed sharpness into the values too, where the fixture had put 20.
    EXPECT_EQ(values.sharpness, 75);
}

}  // namespace
