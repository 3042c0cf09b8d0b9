/*
 * Runs the whole main dialog on a photograph under Qt and lets a test act on the open window. The
 * photograph is wrapped in a host record, and the test's function is queued before the dialog is
 * shown, because showing returns only after the window has closed. The queued step finds the
 * preview's widgets, calls the function and then closes the window itself. Alerts are answered and
 * collected meanwhile, and one that appears fails the run. The remaining helpers are for use while
 * the window is open.
 */
#include "photo_dialog.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <memory>

#include "dialogs/dialog_notifications.h"
#include "main_dialog/plugin_parts.h"
#include "plugin_windows.h"
#include "preview/preview_image_view.h"
#include "qt/packed_rgb.h"
#include "qt/when_modal.h"

namespace preview_qt_test {

namespace {

constexpr std::int32_t kHostRows = 2;
constexpr std::int32_t kImageScale = 4;    // image pixels per preview pixel
constexpr std::int32_t kResolution = 300;  // pixels per inch of the image
constexpr std::int32_t kFixedPointOne = 1 << 16;

/// The photograph's profile, as the image editor hands it over with the image.
constexpr char kPhotoProfile[] = "file:///usr/share/color/icc/colord/sRGB.icc";

/// Answers every alert that runs from now on (the dialog shows them modally) and keeps its text,
/// so that a failure the dialog reports shows up as the test's failure instead of a stopped run.
class AlertWatch {
  public:
    AlertWatch() {
        QObject::connect(&timer_, &QTimer::timeout, &timer_, [this] {
            // Only a message box named "alert" is accepted, so the closing check and other modal
            // windows are left to their own handlers.
            auto* alert = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (alert != nullptr && alert->objectName() == QLatin1String("alert")) {
                texts_.push_back(alert->text().toStdString());
                alert->accept();
            }
        });
        timer_.start(qt_test::kModalPollMilliseconds);
    }
    const std::vector<std::string>& texts() const { return texts_; }

  private:
    QTimer timer_;
    std::vector<std::string> texts_;
};

/// Closes the window with its close button and confirms the closing.
void closeWindow(QWidget* window) {
    // The answer is queued before the click, since the click may not return until the check it
    // opens has been answered.
    qt_test::whenWindowRuns("PLCloseCheck", [](QWidget* check) {
        QTest::mouseClick(check->findChild<QAbstractButton*>("okButton"), Qt::LeftButton);
    });
    QTest::mouseClick(window->findChild<QAbstractButton*>(UIMain::kCloseButton), Qt::LeftButton);
}

void post(const char* name) {
    cf::NotificationCenter::defaultCenter().post(name);
}

}  // namespace

PhotoHost::PhotoHost(const QImage& photo)
    : host_(kHostTypeImageEditor, kHostRows), profile_(kPhotoProfile) {
    // The table keeps plain pointers to the pixels and the profile, so both members are filled
    // before their addresses are taken and must stay unchanged while the dialog uses the table.
    pixels_ = qttest::packedRgb(photo);
    table_ = *host_.table();
    table_.imageWidth = photo.width() * kImageScale;
    table_.imageHeight = photo.height() * kImageScale;
    // Resolutions are 16.16 fixed point: 300 becomes 300 * 65536 = 19660800.
    table_.horizontalResolution = kResolution * kFixedPointOne;
    table_.verticalResolution = kResolution * kFixedPointOne;
    table_.preview.data = pixels_.data();
    table_.preview.size = pixels_.size();
    table_.preview.rowBytes = static_cast<std::int32_t>(photo.width() * qttest::kPackedRgbBytes);
    table_.preview.width = photo.width();
    table_.preview.height = photo.height();
    table_.profile.fileUrl = &profile_;
}

void runPhotoDialog(const QImage& photo, const std::function<void(OpenedDialog&)>& act) {
    plugin_windows::registerPlugInWindows();
    const main_dialog_test::DialogEnvironment env;
    ASSERT_TRUE(env.ready());
    main_dialog_test::rememberPrinter(kHostTypeImageEditor);
    PhotoHost host(photo);
    dialogs_qt_test::QtDialogs d;
    const AlertWatch alerts;
    const std::unique_ptr<main_dialog::MainDialogParts> parts = main_dialog::makePlugInParts();
    UIMain dialog(d.port, d.strings, env.bundle(), *parts);
    bool shown = false;
    qt_test::whenWindowRuns(UIMain::kWindow, [&](QWidget* window) {
        shown = true;
        OpenedDialog opened{d, dialog, window,
                            d.port.controlWidget(preview::kPreviewPanel, preview::kPreviewScroll),
                            d.port.controlWidget(preview::kPreviewPanel, preview::kPreviewView)};
        if (opened.scroll == nullptr || opened.view == nullptr) {
            // The failure is recorded without leaving the function, so the window is still closed
            // below and the dialog can return.
            ADD_FAILURE() << "the preview is not in the main window";
        } else {
            act(opened);
        }
        closeWindow(window);
    });
    dialog.show(host.table());
    // Catches a dialog that returned without opening its window, in which case the test's function
    // never ran.
    ASSERT_TRUE(shown) << "the main window did not run";
    EXPECT_EQ(alerts.texts(), std::vector<std::string>());
}

void refreshFrame() {
    post(dialogs::kChangePreviewFrameSizeNotification);
}

void refreshImage() {
    post(dialogs::kImageUpdateNotification);
    post(dialogs::kChangePreviewFrameSizeNotification);
}

void clickTab(QWidget* window, int index) {
    auto* tabs = window->findChild<QTabWidget*>(UIMain::kMainTab);
    ASSERT_NE(tabs, nullptr);
    QTabBar* bar = tabs->tabBar();
    // The click goes to the bar, not the tab widget, because tabRect gives its rectangle in the
    // bar's coordinates.
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(index).center());
}

}  // namespace preview_qt_test
