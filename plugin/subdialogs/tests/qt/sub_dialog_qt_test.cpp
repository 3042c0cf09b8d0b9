// The sub-dialog base on real widgets, offscreen: the sample dialog comes up centred on its
// screen, modal above the key window, answers by its buttons or by Escape, and the window that
// was key before is key again afterwards.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <cstring>

#include "qt_fixture.h"
#include "sample_sub_dialog.h"
#include "sub_dialog_qt_fixture.h"
#include "ui/window_layouts.h"
#include "ui_PLSampleSubDialog.h"

namespace {

using dialogs_qt_test::QtDialogs;
using dialogs_qt_test::whenModalAppears;
using namespace subdialogs_test;
using subdialogs_qt_test::kMainWindow;

// Sets up its own port and main window and registers just the sample layout. Members are
// initialised in the order they are declared and before the constructor's body, so the layout is
// registered first, then the port is made, then the dialog that refers to it.
class QtSubDialog : public testing::Test {
  protected:
    QtSubDialog() {
        d.port.loadWindow(kMainWindow);
        d.port.showWindow(kMainWindow);
        d.port.makeKey(kMainWindow);
        d.settle();
    }
    /// Runs the dialog; `acts` get its window once it is up.
    std::uint8_t run(std::function<void(QDialog*)> acts) {
        // Queued before show() because that call does not return until the dialog has ended. Frame
        // and opacity are copied out while the window is up, for the test to compare afterwards.
        whenModalAppears([this, acts = std::move(acts)](QWidget* modal) {
            EXPECT_EQ(modal, d.port.windowWidget(kSampleDialog));
            seenFrame = modal->frameGeometry();
            seenOpacity = modal->windowOpacity();
            acts(static_cast<QDialog*>(modal));
        });
        return dialog.show(d.strings, "SL-7440", 7440, &record);
    }
    template <typename Widget>
    static Widget* child(QDialog* window, const char* name) {
        // Looks the widget up by type and object name, and gives null if either does not match.
        // The tests use the result without a check, so the names must be those of the layout.
        return window->findChild<Widget*>(name);
    }

    // Returns a value so that the registration can run as a member's initialiser, ahead of the
    // members below it.
    static bool registerSample() {
        ui::registerWindowLayout(kSampleDialog, ui::buildLayout<Ui::PLSampleSubDialog>);
        return true;
    }

    const bool registered_ = registerSample();  // before the dialog loads its layout
    QtDialogs d;
    SampleSubDialog dialog{d.port};
    SampleRecord record{7, 1};
    // A copy taken at construction, so it has to be declared after `record`. The cancelling tests
    // compare the two byte by byte.
    const SampleRecord before = record;
    QRect seenFrame;
    // Lies outside the range 0 to 1 of a window's opacity, so a run that did not record it cannot
    // pass for opaque.
    double seenOpacity = -1;
};

TEST_F(QtSubDialog, CancelAnswers0CentredAboveTheKeyWindowWhichIsKeyAgain) {
    ASSERT_EQ(d.port.keyWindow(), kMainWindow);
    const std::uint8_t answer = run([](QDialog* window) {
        EXPECT_EQ(child<QLineEdit>(window, kCopiesField)->text(), "7");
        EXPECT_TRUE(child<QCheckBox>(window, kSharpenCheck)->isChecked());
        // Edits a field before cancelling; otherwise an unchanged record would not show that the
        // input is dropped.
        child<QLineEdit>(window, kCopiesField)->setText("3");
        child<QPushButton>(window, subdialogs::kCancelButton)->click();
    });
    EXPECT_EQ(answer, 0);
    EXPECT_EQ(std::memcmp(&record, &before, sizeof record), 0);
    // In an area 800 wide starting at 0, a frame 301 wide centres at 249.5, so an x of 249 or 250
    // passes.
    const QRect screen = d.port.windowWidget(kSampleDialog)->screen()->availableGeometry();
    EXPECT_EQ(seenOpacity, 1.0);
    // Centred to the pixel: half a pixel may round either way.
    EXPECT_NEAR(seenFrame.x(), screen.x() + (screen.width() - seenFrame.width()) / 2.0, 1);
    EXPECT_NEAR(seenFrame.y(), screen.y() + (screen.height() - seenFrame.height()) / 2.0, 1);
    EXPECT_FALSE(d.port.isVisible(kSampleDialog));
    d.settle();
    EXPECT_EQ(d.port.keyWindow(), kMainWindow);
}

TEST_F(QtSubDialog, OkAnswers1WithTheControlsValues) {
    const std::uint8_t answer = run([](QDialog* window) {
        // Both values differ from the record's 7 and 1, so the checks below hold only if OK wrote
        // the controls back.
        child<QLineEdit>(window, kCopiesField)->setText("12");
        child<QCheckBox>(window, kSharpenCheck)->setChecked(false);
        child<QPushButton>(window, subdialogs::kOkButton)->click();
    });
    EXPECT_EQ(answer, 1);
    EXPECT_EQ(record.copies, 12);
    EXPECT_EQ(record.sharpen, 0);
    d.settle();
    EXPECT_EQ(d.port.keyWindow(), kMainWindow);
}

TEST_F(QtSubDialog, EscapeEndsTheRunAsCancel) {
    const std::uint8_t answer = run([](QDialog* window) {
        child<QLineEdit>(window, kCopiesField)->setText("3");
        // The key goes to the dialog and no button is clicked, yet the answer and the untouched
        // record must be the same as for Cancel.
        QTest::keyClick(window, Qt::Key_Escape);
    });
    EXPECT_EQ(answer, 0);
    EXPECT_EQ(std::memcmp(&record, &before, sizeof record), 0);
    d.settle();
    EXPECT_EQ(d.port.keyWindow(), kMainWindow);
}

}  // namespace
