// Shows the main window on a private X server at its default size on the maintenance tab, with
// the maintenance panel in its place, and writes it as a PNG into the build folder's screenshots/
// (SCREENSHOT_DIR), for a person to look at.
#include <gtest/gtest.h>

#include <QImage>
#include <QWidget>
#include <filesystem>

#include "dialogs/common_function.h"
#include "main_window_layout.h"
#include "panels/maintenance_setup_panel.h"
#include "plugin_windows.h"
#include "qt_fixture.h"
#include "screenshot_session.h"

namespace {

using dialogs_qt_test::QtDialogs;
using panels::kMaintenanceSetupControl;

constexpr char kMainWindow[] = "PLMainUI";
constexpr char kMainTab[] = "mainTab";

TEST(Screenshots, MaintenanceTab) {
    const dialogs_qt_test::ScreenshotSession session("screenshot_maintenance_setup",
                                                     SCREENSHOT_DIR);
    if (!session.ready()) {
        GTEST_SKIP() << "Xvfb did not start";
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
        dialogs::kCommonFunction::windowCentering(d.port, kMainWindow);
        d.port.showWindow(kMainWindow);
        d.port.makeKey(kMainWindow);
        d.settle(300);
        EXPECT_TRUE(d.port.windowWidget(kMainWindow)
                        ->grab()
                        .save(QString::fromStdString(file.string()), "PNG"));
        d.port.closeWindow(kMainWindow);
    }
    const QImage image(QString::fromStdString(file.string()));
    EXPECT_FALSE(image.isNull());
    EXPECT_GE(image.width(), 880);
}

}  // namespace
