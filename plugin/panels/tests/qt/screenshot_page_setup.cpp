// Shows the main window on a private X server at its default size on the page tab, with the page
// setup panel set up for a shipped printer (an 80 % image at a custom position), and writes it as
// PNGs into the build folder's screenshots/ (SCREENSHOT_DIR), in millimetres ("PLPageSetup.png")
// and in inches ("PLPageSetup_inch.png"), for a person to look at.
#include <gtest/gtest.h>

#include <filesystem>

#include "main_window_shot.h"
#include "page_setup_qt_fixture.h"
#include "screenshot_session.h"

namespace page_setup_qt_test {
namespace {

using dialogs_qt_test::expectPicture;

/// The main window's width at its default size.
constexpr int kMainWindowWidth = 880;

TEST(Screenshots, PageSetupTabInMillimetresAndInches) {
    const dialogs_qt_test::ScreenshotSession session("screenshot_page_setup", SCREENSHOT_DIR);
    if (!session.ready()) {
        GTEST_SKIP() << "Xvfb did not start";
    }
    struct Shot {
        std::uint16_t unit;
        const char* file;
    };
    for (const Shot& shot : {Shot{2, "PLPageSetup.png"}, Shot{4, "PLPageSetup_inch.png"}}) {
        const std::filesystem::path file = session.folder() / shot.file;
        {
            QtPageSetup s;
            ASSERT_TRUE(s.machine.ready());
            ASSERT_TRUE(s.open(basic_setup_test::kInkChangePrinter, shot.unit));
            s.d.port.setTitle(kMainWindow, "Stratoline Print");  // the host's title
            EXPECT_TRUE(panels_qt_test::showAndSave(s.d, kMainWindow, file));
            s.d.port.closeWindow(kMainWindow);
        }
        expectPicture(file, {kMainWindowWidth, 0});
    }
}

}  // namespace
}  // namespace page_setup_qt_test
