// Shows the black ink dialog and the borderless medium dialog (over a shipped media database) on a
// private X server and writes each as a PNG into the build folder's screenshots/
// (SCREENSHOT_DIR), for a person to look at.
#include <gtest/gtest.h>

#include <QApplication>
#include <QWidget>
#include <filesystem>

#include "mediadb/media_db.h"
#include "plugin_windows.h"
#include "qt_fixture.h"
#include "screenshot_pictures.h"
#include "screenshot_session.h"
#include "subdialogs/ink_select.h"
#include "subdialogs/media_select.h"
#include "support/missing_environment.h"
#include "support/model_atlas_host.h"
#include "support/scoped_variable.h"
#include "test_printers.h"

namespace {

using dialogs_qt_test::expectPicture;
using dialogs_qt_test::QtDialogs;
using dialogs_qt_test::saveWhenUp;
using subdialogs_test::kShippedPrinter;

constexpr std::int32_t kRegionEnglish = 0;

TEST(Screenshots, InkAndBorderlessMediumDialogs) {
    const dialogs_qt_test::ScreenshotSession session("screenshot_ink_media_select", SCREENSHOT_DIR);
    if (!session.ready()) {
        SKIP_OR_FAIL_IN_CI() << session.failure();
    }
    const std::filesystem::path& folder = session.folder();
    testsupport::ScopedVariable root("STRATOLINE_ROOT", MEDIA_DRIVER_ROOT);
    testsupport::ModelAtlasHost atlas(ATLAS_SHIPPED_SHELL);
    ASSERT_TRUE(atlas.ready());
    plugin_windows::registerPlugInWindows();
    {
        QtDialogs d;
        bool saved = false;
        subdialogs::kInkSelect ink(d.port);
        saveWhenUp(folder / "PLInkChange.png", &saved);
        ink.show(d.strings, "SL-7440", kShippedPrinter, 2);
        EXPECT_TRUE(saved);

        std::uint8_t* database = nullptr;
        ASSERT_TRUE(OpenMediaDB("MDB_SL7000.mdb", &database));
        saved = false;
        subdialogs::kMediaSelect media(d.port);
        saveWhenUp(folder / "PLMediaSelect.png", &saved);
        media.show(d.strings, d.bundle.get(), kRegionEnglish, database);
        EXPECT_TRUE(saved);
        CloseMediaDB(&database);
    }

    for (const char* name : {"PLInkChange.png", "PLMediaSelect.png"}) {
        expectPicture(folder / name, {400, 100});
    }
}

}  // namespace
