// Shows the main window on a private X server, centred on its screen with its texts and its
// still empty places for the preview and the panels, on the basic and on the support tab, then
// with the progress window of a print above it, and writes each as a PNG into the build folder's
// screenshots/ (SCREENSHOT_DIR), for a person to look at.
#include <gtest/gtest.h>

#include <QApplication>
#include <QScreen>
#include <QTabWidget>
#include <filesystem>
#include <memory>

#include "dialogs/common_function.h"
#include "dialogs/progress_window.h"
#include "main_dialog/main_dialog.h"
#include "main_dialog/main_window_layout.h"
#include "plugin_windows.h"
#include "qt_fixture.h"
#include "rastercore/progress.h"
#include "screenshot_session.h"

namespace {

using dialogs_qt_test::QtDialogs;
using UIMain = UIMain_ZORVEX_common_V600_PS;
using Progress = kProgress_ZORVEX_common_V600_PS;

bool save(const QPixmap& picture, const std::filesystem::path& file) {
    return picture.save(QString::fromStdString(file.string()), "PNG");
}

/// The screen where the window lies with what is stacked above it.
QPixmap screenAt(QWidget* window) {
    const QRect frame = window->frameGeometry();
    return QGuiApplication::primaryScreen()->grabWindow(0, frame.x(), frame.y(), frame.width(),
                                                        frame.height());
}

void expectPicture(const std::filesystem::path& file, QSize atLeast) {
    SCOPED_TRACE(file.string());
    const QImage image(QString::fromStdString(file.string()));
    ASSERT_FALSE(image.isNull());
    EXPECT_GE(image.width(), atLeast.width());
    EXPECT_GE(image.height(), atLeast.height());
}

TEST(Screenshots, MainWindowAndTheProgressOfAPrintAboveIt) {
    const dialogs_qt_test::ScreenshotSession session("screenshot_main_window", SCREENSHOT_DIR);
    if (!session.ready()) {
        GTEST_SKIP() << "Xvfb did not start";
    }
    const std::filesystem::path& folder = session.folder();
    plugin_windows::registerPlugInWindows();
    {
        QtDialogs d;
        ASSERT_TRUE(d.port.loadWindow(UIMain::kWindow));
        d.port.setTitle(UIMain::kWindow, "Stratoline Print");  // the host's title
        dialogs::kCommonFunction::windowCentering(d.port, UIMain::kWindow);
        d.port.showWindow(UIMain::kWindow);
        d.port.makeKey(UIMain::kWindow);
        d.settle(300);
        QWidget* window = d.port.windowWidget(UIMain::kWindow);
        EXPECT_TRUE(save(window->grab(), folder / "PLMainUI.png"));

        d.port.selectTab(UIMain::kWindow, UIMain::kMainTab, main_dialog::kSupportTabIdentifier);
        d.settle(200);
        EXPECT_TRUE(save(window->grab(), folder / "PLMainUI_support.png"));
        d.port.selectTab(UIMain::kWindow, UIMain::kMainTab, main_dialog::kBasicTabIdentifier);

        Progress progress(d.port, d.strings);
        progress.setupProgressWindow(Progress::kKindPrint, Progress::kHostImageEditor);
        progress.setStatusMessage(rastercore::kProgressStatusPrinting);
        progress.setProgressValue(42);
        d.port.stackAbove(Progress::kWindow, UIMain::kWindow);
        dialogs::kCommonFunction::windowCentering(d.port, Progress::kWindow);
        d.port.showWindow(Progress::kWindow);
        d.settle(300);
        EXPECT_TRUE(save(screenAt(window), folder / "PLProgress_over_PLMainUI.png"));
        progress.stopCursorTimer();
        d.port.closeWindow(Progress::kWindow);
        d.port.closeWindow(UIMain::kWindow);
    }

    expectPicture(folder / "PLMainUI.png", {880, 600});
    expectPicture(folder / "PLMainUI_support.png", {880, 600});
    expectPicture(folder / "PLProgress_over_PLMainUI.png", {880, 600});
}

}  // namespace
