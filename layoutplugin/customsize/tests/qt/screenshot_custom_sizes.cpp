// Shows the custom canvas-size dialog on a private X server, with three sizes of the user's and
// the last of them selected, and with the size of a small photograph chosen, and writes each as a
// PNG into the build folder's screenshots/ (SCREENSHOT_DIR), for a person to look at.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDialog>
#include <QTableView>

#include "custom_sizes_qt_fixture.h"
#include "screenshot_pictures.h"
#include "screenshot_session.h"
#include "support/missing_environment.h"

namespace layout {
namespace {

constexpr double kSmallImagePixels = 512;

TEST(LayoutScreenshots, CustomCanvasSizes) {
    const dialogs_qt_test::ScreenshotSession session("screenshot_custom_sizes", SCREENSHOT_DIR);
    if (!session.ready()) {
        SKIP_OR_FAIL_IN_CI() << session.failure();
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

// The size of a photograph smaller than any canvas size the user may add (512 pixels at 300 ppi,
// 43.3 mm), chosen in the list: its width and height beside the limits of the sizes one adds.
TEST(LayoutScreenshots, CustomCanvasSizesWithASmallImage) {
    const dialogs_qt_test::ScreenshotSession session("screenshot_custom_sizes_small_image",
                                                     SCREENSHOT_DIR);
    if (!session.ready()) {
        SKIP_OR_FAIL_IN_CI() << session.failure();
    }
    const std::filesystem::path file = session.folder() / "CustomPaperSetting-small-image.png";
    bool saved = false;
    {
        customtest::QtCustomSizes t;
        t.settings.unit = kDisplayMillimetres;
        t.document.Width = kSmallImagePixels;
        t.document.Height = kSmallImagePixels;
        t.run(0, [&](QWidget* window) {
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
