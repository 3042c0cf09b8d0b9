// Shows the colour-matching options with the host's colour engine chosen, black point
// compensation and paper colour simulation on, on a private X server, and writes it as a PNG
// into the build folder's screenshots/ (SCREENSHOT_DIR), for a person to look at.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QImage>
#include <QWidget>
#include <filesystem>

#include "plugin_windows.h"
#include "qt_fixture.h"
#include "screenshot_session.h"
#include "subdialogs/icc_option.h"
#include "support/missing_environment.h"
#include "support/model_atlas_host.h"
#include "support/scoped_variable.h"

namespace {

TEST(Screenshots, ColourMatchingOptions) {
    const dialogs_qt_test::ScreenshotSession session("screenshot_icc_option", SCREENSHOT_DIR);
    if (!session.ready()) {
        SKIP_OR_FAIL_IN_CI() << session.failure();
    }
    const std::filesystem::path file = session.folder() / "PLICCOption.png";
    plugin_windows::registerPlugInWindows();
    const testsupport::ModelAtlasHost atlas(ATLAS_SHIPPED_SHELL);
    ASSERT_TRUE(atlas.ready());
    // No display profile: the engine menu is not locked.
    const testsupport::ScopedVariable display("STRATOLINE_DISPLAY_PROFILE", "/nonexistent.icc");
    QSize shown;
    {
        dialogs_qt_test::QtDialogs d;
        ICCOptionValues values{.convertEngine = 2, .blackCorect = 1, .paperColor = 1};
        subdialogs::kICCOption dialog(d.port);
        dialogs_qt_test::whenModalAppears([&file, &shown](QWidget* modal) {
            QCoreApplication::processEvents();
            if (modal->grab().save(QString::fromStdString(file.string()), "PNG")) {
                shown = modal->size();
            }
            static_cast<QDialog*>(modal)->reject();
        });
        dialog.show(d.strings, "SL-7440", 7440, kHostTypeImageEditor, 1, 1, {}, &values);
    }
    ASSERT_FALSE(shown.isEmpty());
    const QImage image(QString::fromStdString(file.string()));
    EXPECT_EQ(image.size(), shown);
    EXPECT_GE(image.width(), 360);
}

}  // namespace
