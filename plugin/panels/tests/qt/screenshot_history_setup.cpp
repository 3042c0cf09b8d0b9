// Shows the main window on a private X server at its default size on the history tab, with the
// history panel set up for a shipped printer (the default entry and three favourites, one on a
// missing medium, "Gallery A3" selected, a caption with a comment), and writes it as a PNG into
// the build folder's screenshots/ (SCREENSHOT_DIR), for a person to look at.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QTest>
#include <filesystem>

#include "history_setup_qt_fixture.h"
#include "main_window_shot.h"
#include "screenshot_session.h"
#include "support/missing_environment.h"

namespace history_setup_qt_test {
namespace {

using dialogs_qt_test::expectPicture;
using panels_qt_test::kMainWindowWidth;

constexpr int kGalleryRow = 1;

TEST(Screenshots, HistoryTab) {
    const dialogs_qt_test::ScreenshotSession session("screenshot_history_setup", SCREENSHOT_DIR);
    if (!session.ready()) {
        SKIP_OR_FAIL_IN_CI() << session.failure();
    }
    const std::filesystem::path file = session.folder() / "PLHistorySetup.png";
    {
        QtHistorySetup s;
        ASSERT_TRUE(s.machine.ready());
        ASSERT_TRUE(s.open(basic_setup_test::kInkChangePrinter));
        s.d.port.setTitle(kMainWindow, "Stratoline Print");  // the host's title
        s.showMainWindow();
        // The user picks the favourite, which enables Apply.
        auto* list = qobject_cast<QAbstractItemView*>(s.widget(Panel::kHistoryPresetList));
        ASSERT_NE(list, nullptr);
        const QRect row = list->visualRect(list->model()->index(kGalleryRow, 0));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, row.center());
        EXPECT_TRUE(panels_qt_test::showAndSave(s.d, kMainWindow, file));
        s.d.port.closeWindow(kMainWindow);
    }
    expectPicture(file, {kMainWindowWidth, 0});
}

}  // namespace
}  // namespace history_setup_qt_test
