// Shows the main window on a private X server with the basic setup panel in its basic tab, set up
// for a shipped printer and its real media database, and writes it as a PNG into the build
// folder's screenshots/ (SCREENSHOT_DIR): "PLBasicSetup.png", and with the media menu open on the
// stored medium's category and its submenu, "PLBasicSetup_media_menu.png", for a person to look at.
// The stored medium needs the other black ink, so it carries the caution mark.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QMenu>
#include <QScreen>
#include <filesystem>

#include "basic_setup_qt_fixture.h"
#include "main_window_shot.h"
#include "screenshot_session.h"
#include "support/missing_environment.h"
#include "ui/popup_button.h"

namespace basic_setup_qt_test {
namespace {

using dialogs_qt_test::expectPicture;
using dialogs_qt_test::savePicture;

TEST(Screenshots, BasicSetupPanelAndItsMediaMenu) {
    const dialogs_qt_test::ScreenshotSession session("screenshot_basic_setup", SCREENSHOT_DIR);
    if (!session.ready()) {
        SKIP_OR_FAIL_IN_CI() << session.failure();
    }
    const std::filesystem::path panelFile = session.folder() / "PLBasicSetup.png";
    const std::filesystem::path menuFile = session.folder() / "PLBasicSetup_media_menu.png";
    {
        QtBasicSetup s;
        ASSERT_TRUE(s.machine.ready());
        ASSERT_TRUE(s.open(basic_setup_test::kInkChangePrinter));
        // A medium for the other black ink: the pop-up shows it with its caution mark.
        s.model.setMediumID(basic_setup_test::kMatteMedium);
        s.panel->initControls();
        s.d.port.setTitle(kMainWindow, "Stratoline Print");  // the host's title
        EXPECT_TRUE(panels_qt_test::showAndSave(s.d, kMainWindow, panelFile));
        QWidget* window = s.d.port.windowWidget(kMainWindow);

        auto* popUp = dynamic_cast<ui::PopUpButton*>(s.widget(Panel::kMediumPopup));
        ASSERT_NE(popUp, nullptr);
        QMenu* menu = popUp->openMenu();
        s.d.settle(100);
        const int category = s.d.port.selectedMenuIndex(Panel::kLayout, Panel::kMediumPopup);
        QAction* open = menu->actions().value(category);
        ASSERT_NE(open, nullptr);
        ASSERT_NE(open->menu(), nullptr);
        QMenu* submenu = open->menu();
        submenu->popup(menu->mapToGlobal(menu->actionGeometry(open).topRight()));
        s.d.settle(200);
        const QRect shown =
            window->frameGeometry().united(menu->geometry()).united(submenu->geometry());
        EXPECT_TRUE(savePicture(QGuiApplication::primaryScreen()->grabWindow(
                                    0, shown.x(), shown.y(), shown.width(), shown.height()),
                                menuFile));
        menu->close();
        s.d.port.closeWindow(kMainWindow);
    }
    expectPicture(panelFile, {880, 600});
    expectPicture(menuFile, {880, 600});
}

}  // namespace
}  // namespace basic_setup_qt_test
