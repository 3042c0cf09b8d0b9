// Shows the main window on a private X server at its default size on the maintenance tab, with
// the maintenance panel in its place, and writes it as a PNG into the build folder's screenshots/
// (SCREENSHOT_DIR), for a person to look at.
#include <gtest/gtest.h>

#include <filesystem>

#include "main_window_layout.h"
#include "main_window_shot.h"
#include "panels/maintenance_setup_panel.h"
#include "plugin_windows.h"
#include "screenshot_session.h"
#include "support/missing_environment.h"

namespace {

using dialogs_qt_test::expectPicture;
using dialogs_qt_test::QtDialogs;
using panels::kMaintenanceSetupControl;
using panels_qt_test::kMainTab;
using panels_qt_test::kMainWindow;
using panels_qt_test::kMainWindowWidth;
using panels_qt_test::showAndSave;

TEST(Screenshots, MaintenanceTab) {
    const dialogs_qt_test::ScreenshotSession session("screenshot_maintenance_setup",
                                                     SCREENSHOT_DIR);
    if (!session.ready()) {
        SKIP_OR_FAIL_IN_CI() << session.failure();
    }
    const std::filesystem::path file = session.folder() / "PLMaintenanceSetup.png";
    plugin_windows::registerPlugInWindows();
    {
        QtDialogs d;
        ASSERT_TRUE(d.port.loadWindow(kMainWindow));
        d.port.setTitle(kMainWindow, "Stratoline Print");  // the host's title
        d.port.selectTab(kMainWindow, kMainTab, main_dialog::kMaintenanceTabIdentifier);
        kCommonDataClass_ZORVEX_common_V600_PS model;
        kMaintenanceSetupControl panel({d.port, &model, d.strings, nullptr});
        ASSERT_TRUE(d.port.placePanel(kMaintenanceSetupControl::kLayout, kMainWindow,
                                      main_dialog::kMaintenanceSetupView));
        panel.awakeFromNib();
        EXPECT_TRUE(showAndSave(d, kMainWindow, file));
        d.port.closeWindow(kMainWindow);
    }
    expectPicture(file, {kMainWindowWidth, 0});
}

}  // namespace
