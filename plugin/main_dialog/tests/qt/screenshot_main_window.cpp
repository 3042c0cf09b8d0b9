// Opens the print dialog on a private X server as the plug-in does, with the plug-in's own parts,
// for the shipped model over the driver root's media databases, and writes PNGs of its main window
// on the basic tab (the basic setup panel with the preview control strip under the preview) and on
// the support tab, then with the progress window of a print above it, and with the question
// before closing over it, into the build folder's screenshots/ (SCREENSHOT_DIR), for a person to
// look at.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <filesystem>
#include <functional>
#include <memory>

#include "color/standard_profiles.h"
#include "dialogs/common_function.h"
#include "dialogs/progress_window.h"
#include "main_dialog/main_dialog.h"
#include "main_dialog/main_window_layout.h"
#include "main_dialog/plugin_parts.h"
#include "main_dialog_fixture.h"
#include "plugin_windows.h"
#include "qt/when_modal.h"
#include "qt_fixture.h"
#include "rastercore/progress.h"
#include "screenshot_pictures.h"
#include "screenshot_session.h"
#include "support/missing_environment.h"

namespace {

using dialogs_qt_test::expectPicture;
using dialogs_qt_test::QtDialogs;
using dialogs_qt_test::savePicture;
using UIMain = UIMain_ZORVEX_common_V600_PS;
using Progress = kProgress_ZORVEX_common_V600_PS;

constexpr std::int32_t kPreviewRows = 2;
constexpr int kProgressShown = 42;

/// The screen where the window lies with what is stacked above it.
QPixmap screenAt(QWidget* window) {
    const QRect frame = window->frameGeometry();
    return QGuiApplication::primaryScreen()->grabWindow(0, frame.x(), frame.y(), frame.width(),
                                                        frame.height());
}

/// The question before closing, asked of the window moved to the screen's top left corner: it
/// comes up centred over the window, where the person looks, and its picture is `picture`.
void closeWindowFromTheCorner(QWidget* window, QtDialogs& d, const std::filesystem::path& picture) {
    window->move(0, 0);
    d.settle(200);
    bool asked = false;
    qt_test::whenWindowRuns("PLCloseCheck", [&](QWidget* check) {
        asked = true;
        // Seen once placed.
        for (int turn = 0; turn < 100 && check->windowOpacity() < 1.0; ++turn) {
            d.settle();
        }
        d.settle(200);
        constexpr int kCentringSlack = 2;
        const QPoint offset = check->frameGeometry().center() - window->frameGeometry().center();
        EXPECT_LE(offset.manhattanLength(), kCentringSlack)
            << offset.x() << ", " << offset.y() << " from the window's centre";
        EXPECT_TRUE(savePicture(screenAt(window), picture));
        QTest::mouseClick(check->findChild<QAbstractButton*>("okButton"), Qt::LeftButton);
    });
    QTest::mouseClick(window->findChild<QAbstractButton*>(UIMain::kCloseButton), Qt::LeftButton);
    EXPECT_TRUE(asked);
}

TEST(Screenshots, MainWindowAndTheProgressOfAPrintAboveIt) {
    const dialogs_qt_test::ScreenshotSession session("screenshot_main_window", SCREENSHOT_DIR);
    if (!session.ready()) {
        SKIP_OR_FAIL_IN_CI() << session.failure();
    }
    const std::filesystem::path& folder = session.folder();
    plugin_windows::registerPlugInWindows();
    {
        const main_dialog_test::DialogEnvironment env;
        ASSERT_TRUE(env.ready());
        main_dialog_test::rememberPrinter(kHostTypeImageEditor);
        main_dialog_test::PreviewHost host(kHostTypeImageEditor, kPreviewRows);
        host.embedProfile(color::standardProfilePath(color::StandardProfile::Srgb));
        QtDialogs d;
        const std::unique_ptr<main_dialog::MainDialogParts> parts = main_dialog::makePlugInParts();
        UIMain dialog(d.port, d.strings, env.bundle(), *parts);
        bool shown = false;
        qt_test::whenWindowRuns(UIMain::kWindow, [&](QWidget* window) {
            shown = true;
            d.settle(300);
            EXPECT_TRUE(savePicture(window, folder / "PLMainUI.png"));

            d.port.selectTab(UIMain::kWindow, UIMain::kMainTab, main_dialog::kSupportTabIdentifier);
            d.settle(200);
            EXPECT_TRUE(savePicture(window, folder / "PLMainUI_support.png"));
            d.port.selectTab(UIMain::kWindow, UIMain::kMainTab, main_dialog::kBasicTabIdentifier);

            Progress progress(d.port, d.strings);
            progress.setupProgressWindow(Progress::kKindPrint, Progress::kHostImageEditor);
            progress.setStatusMessage(rastercore::kProgressStatusPrinting);
            progress.setProgressValue(kProgressShown);
            d.port.stackAbove(Progress::kWindow, UIMain::kWindow);
            dialogs::kCommonFunction::windowCentering(d.port, Progress::kWindow);
            d.port.showWindow(Progress::kWindow);
            d.settle(300);
            EXPECT_TRUE(savePicture(screenAt(window), folder / "PLProgress_over_PLMainUI.png"));
            progress.stopCursorTimer();
            d.port.closeWindow(Progress::kWindow);
            closeWindowFromTheCorner(window, d, folder / "PLCloseCheck_over_PLMainUI.png");
        });
        dialog.show(host.table());
        ASSERT_TRUE(shown) << "the main window did not run";
    }

    expectPicture(folder / "PLMainUI.png", {880, 600});
    expectPicture(folder / "PLMainUI_support.png", {880, 600});
    expectPicture(folder / "PLProgress_over_PLMainUI.png", {880, 600});
    expectPicture(folder / "PLCloseCheck_over_PLMainUI.png", {880, 600});
}

}  // namespace
