// Shows the layout plug-in's wait window (its animation running, then cancelled), printer
// chooser, about box, a question alert and the alert of files that closing could not write on a
// private X server and writes each as a PNG into the build folder's screenshots/
// (SCREENSHOT_DIR), for a person to look at.
#include <gtest/gtest.h>

#include <QWidget>
#include <cerrno>
#include <filesystem>

#include "dialogs/files_not_saved_alert.h"
#include "dialogs/layout_alert.h"
#include "dialogs/select_plugin_panel.h"
#include "dialogs/version_dialog.h"
#include "dialogs/wait_dialog.h"
#include "layout_qt_fixture.h"
#include "screenshot_pictures.h"
#include "screenshot_session.h"
#include "support/missing_environment.h"

namespace layout {
namespace {

using dialogs_qt_test::expectPicture;
using dialogs_qt_test::saveWhenUp;
using qttest::LayoutQtDialogs;

TEST(LayoutScreenshots, WaitWindowPrinterChooserAboutBoxAndAlerts) {
    const dialogs_qt_test::ScreenshotSession session("screenshot_layout_dialogs", SCREENSHOT_DIR);
    if (!session.ready()) {
        SKIP_OR_FAIL_IN_CI() << session.failure();
    }
    const std::filesystem::path& folder = session.folder();
    {
        LayoutQtDialogs d;
        int32_t cancel = 0;
        WaiteDialog wait(d.port, d.strings);
        wait.waiteSetup(&cancel);
        wait.PreviewStart();
        d.settle(WaiteDialog::kFrameInterval.count() * 3 + 100);  // a few frames on
        ASSERT_TRUE(dialogs_qt_test::savePicture(d.port.windowWidget(WaiteDialog::kWindow),
                                                 folder / "WaiteDialog.png"));
        wait.selectCancel();
        d.settle();
        ASSERT_TRUE(dialogs_qt_test::savePicture(d.port.windowWidget(WaiteDialog::kWindow),
                                                 folder / "WaiteDialog-cancelled.png"));
        wait.PreviewEnd();

        const XMLFileDataInfoStr printers = qttest::threePrinters();
        SelectPlugInPanel chooser(d.port, d.strings);
        bool saved = false;
        saveWhenUp(folder / "SelectPlugInPanel.png", &saved);
        chooser.showDlg(1, &printers);
        EXPECT_TRUE(saved);

        VersionDialog about(d.port, d.strings, d.bundle->version());
        saved = false;
        saveWhenUp(folder / "VersionDialog.png", &saved);
        about.showVersionDialog();
        EXPECT_TRUE(saved);

        saved = false;
        saveWhenUp(folder / "LayoutAlertQuestion.png", &saved);
        cAlert::showAlert(d.port, d.strings, "Delete the canvas size “20 x 30 in”?",
                          kAlertQuestion);
        EXPECT_TRUE(saved);

        // The summary above, then each file with what it holds, as the print dialog tells it: one
        // whose folder is there but cannot be written, one whose folder could not be made.
        const std::filesystem::path layoutFolder = "/home/ada/.config/Stratoline Common/Layout";
        saved = false;
        saveWhenUp(folder / "LayoutAlertFilesNotSaved.png", &saved);
        tellFilesNotSaved(d.port, d.strings,
                          {{kSavedLayoutSettingsKey, layoutFolder / "mainInfo.plist", EROFS},
                           {kSavedCanvasSizesKey, layoutFolder / "OrvaneLayout_Canvas.xml", EROFS,
                            layoutFolder}});
        EXPECT_TRUE(saved);
    }
    expectPicture(folder / "WaiteDialog.png", QSize(300, 90));
    expectPicture(folder / "WaiteDialog-cancelled.png", QSize(300, 90));
    expectPicture(folder / "SelectPlugInPanel.png", QSize(300, 80));
    expectPicture(folder / "VersionDialog.png", QSize(300, 120));
    expectPicture(folder / "LayoutAlertQuestion.png", QSize(200, 80));
    expectPicture(folder / "LayoutAlertFilesNotSaved.png", QSize(300, 120));
}

}  // namespace
}  // namespace layout
