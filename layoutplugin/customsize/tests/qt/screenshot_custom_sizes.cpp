// Shows the custom canvas-size dialog on a private X server, with three sizes of the user's and
// the last of them selected, and writes it as a PNG into the build folder's screenshots/
// (SCREENSHOT_DIR), for a person to look at.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDialog>
#include <QTableView>

#include "custom_sizes_qt_fixture.h"
#include "screenshot_pictures.h"
#include "screenshot_session.h"

namespace layout {
namespace {

TEST(LayoutScreenshots, CustomCanvasSizes) {
    const dialogs_qt_test::ScreenshotSession session("screenshot_custom_sizes", SCREENSHOT_DIR);
    if (!session.ready()) {
        GTEST_SKIP() << "Xvfb did not start";
    }
    const std::filesystem::path file = session.folder() / "CustomPaperSetting.png";
    bool saved = false;
    {
        customtest::QtCustomSizes t;
        t.settings.unit = kDisplayMillimetres;
        t.run(0, [&](QWidget* window) {
            auto* table = customtest::child<QTableView>(window, CustomPaperSetting::kSizeListView);
            table->selectRow(4);
            QCoreApplication::processEvents();
            saved = dialogs_qt_test::savePicture(window, file);
            static_cast<QDialog*>(window)->reject();
        });
    }
    EXPECT_TRUE(saved);
    dialogs_qt_test::expectPicture(file, QSize(600, 300));
}

}  // namespace
}  // namespace layout
