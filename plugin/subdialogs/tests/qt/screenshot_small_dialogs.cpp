// Shows the version dialog (with a plug-in version and a shipped media database open) and the
// close and ICC version 4 confirmations on a private X server and writes each as a PNG into the
// build folder's screenshots/ (SCREENSHOT_DIR), for a person to look at.
#include <gtest/gtest.h>

#include <QApplication>
#include <QWidget>
#include <filesystem>
#include <fstream>
#include <memory>
#include <vector>

#include "plugin_windows.h"
#include "qt_fixture.h"
#include "screenshot_pictures.h"
#include "screenshot_session.h"
#include "shipped_database.h"
#include "subdialogs/check_dialogs.h"
#include "subdialogs/version_dialog.h"
#include "support/missing_environment.h"
#include "support/scoped_variable.h"
#include "support/temporary_folder.h"

namespace {

using dialogs_qt_test::expectPicture;
using dialogs_qt_test::QtDialogs;
using dialogs_qt_test::saveWhenUp;
using subdialogs_test::shippedDatabase;

/// A plug-in bundle of version 6.0.2.
std::unique_ptr<cf::Bundle> plugInBundle(const std::filesystem::path& folder) {
    std::filesystem::create_directories(folder);
    std::ofstream(folder / "Info.plist")
        << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>"
           "<key>CFBundleIdentifier</key><string>orvane.ZORVEX_common_V600_PS</string>"
           "<key>PlugInVersionString</key><string>6.0.2</string></dict></plist>\n";
    return cf::Bundle::open(folder);
}

TEST(Screenshots, VersionAndConfirmations) {
    const dialogs_qt_test::ScreenshotSession session("screenshot_small_dialogs", SCREENSHOT_DIR);
    if (!session.ready()) {
        SKIP_OR_FAIL_IN_CI() << session.failure();
    }
    const std::filesystem::path& folder = session.folder();
    testsupport::ScopedVariable root("STRATOLINE_ROOT", MEDIA_DRIVER_ROOT);
    plugin_windows::registerPlugInWindows();
    {
        QtDialogs d;
        testsupport::TemporaryFolder temporary;
        const auto bundle = plugInBundle(temporary / "ZORVEX_common_V600_PS.bundle");
        std::vector<std::uint8_t> database = shippedDatabase();
        ASSERT_FALSE(database.empty());
        bool saved = false;
        subdialogs::kVersion version(d.port);
        saveWhenUp(folder / "PLVersionDialog.png", &saved);
        version.show(d.strings, bundle.get(), database.data(), std::nullopt, std::nullopt,
                     std::nullopt);
        EXPECT_TRUE(saved);

        saved = false;
        // No print dialog is open here: the question comes up on the screen.
        subdialogs::kCloseCheck closeCheck(d.port, "PLMainUI");
        saveWhenUp(folder / "PLCloseCheck.png", &saved);
        closeCheck.show(d.strings);
        EXPECT_TRUE(saved);

        saved = false;
        subdialogs::kICCV4Check iccCheck(d.port);
        saveWhenUp(folder / "PLICCV4Check.png", &saved);
        iccCheck.show(d.strings);
        EXPECT_TRUE(saved);
    }

    for (const char* name : {"PLVersionDialog.png", "PLCloseCheck.png", "PLICCV4Check.png"}) {
        expectPicture(folder / name, {300, 100});
    }
}

}  // namespace
