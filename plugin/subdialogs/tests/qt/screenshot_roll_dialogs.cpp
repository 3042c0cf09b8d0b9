// Shows the roll options and roll width dialogs of a shipped model on a private X server and
// writes each as a PNG into the build folder's screenshots/ (SCREENSHOT_DIR), for a person to look
// at.
#include <gtest/gtest.h>

#include <QApplication>
#include <QWidget>
#include <filesystem>

#include "plugin_windows.h"
#include "qt_fixture.h"
#include "screenshot_pictures.h"
#include "screenshot_session.h"
#include "subdialogs/roll_dialogs.h"
#include "support/missing_environment.h"
#include "support/model_atlas_host.h"
#include "test_printers.h"

namespace {

using dialogs_qt_test::expectPicture;
using dialogs_qt_test::QtDialogs;
using dialogs_qt_test::saveWhenUp;
using subdialogs_test::kShippedPrinter;

TEST(Screenshots, RollDialogs) {
    const dialogs_qt_test::ScreenshotSession session("screenshot_roll_dialogs", SCREENSHOT_DIR);
    if (!session.ready()) {
        SKIP_OR_FAIL_IN_CI() << session.failure();
    }
    const std::filesystem::path& folder = session.folder();
    testsupport::ModelAtlasHost atlas(ATLAS_SHIPPED_SHELL);
    ASSERT_TRUE(atlas.ready());
    plugin_windows::registerPlugInWindows();
    {
        QtDialogs d;
        RollWidthValues width{106, 6096};
        RollOptionValues options{.autoCut = 1, .conservePaper = 1};
        bool saved = false;
        subdialogs::kRollPaperOption rollOptions(d.port);
        saveWhenUp(folder / "PLRollPaperOption.png", &saved);
        rollOptions.show(d.strings, "SL-7440", kShippedPrinter, 0, &width, &options);
        EXPECT_TRUE(saved);

        saved = false;
        subdialogs::kRollWidthSelect rollWidth(d.port);
        saveWhenUp(folder / "PLRollWidthSelect.png", &saved);
        rollWidth.show(d.strings, "SL-7440", kShippedPrinter, 0, &width);
        EXPECT_TRUE(saved);
    }

    for (const char* name : {"PLRollPaperOption.png", "PLRollWidthSelect.png"}) {
        expectPicture(folder / name, {300, 100});
    }
}

}  // namespace
