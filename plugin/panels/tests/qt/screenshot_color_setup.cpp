// Shows the main window on a private X server at its default size on the colour tab, once with
// the colour panel ("PLColorSetup.png": a warmer, brighter print with less saturation) and once
// with the colour panel for a grey image ("PLColorSetup_grey.png": the saturation disabled) and
// with the monochrome panel ("PLMonoSetup.png": a warm grey point set on the picker, the preset
// turned into the user's own; "PLMonoSetup_defaults.png": the printer's defaults, the neutral
// preset; "PLMonoSetup_no_preset.png": settings with no preset of the menu, which shows none), and
// writes them as PNGs into the build folder's screenshots/ (SCREENSHOT_DIR) for a person to look
// at.
#include <gtest/gtest.h>

#include <QTest>
#include <filesystem>

#include "color_setup_qt_fixture.h"
#include "main_window_shot.h"
#include "screenshot_session.h"
#include "support/missing_environment.h"

namespace color_setup_qt_test {
namespace {

using dialogs_qt_test::expectPicture;
using panels_qt_test::kMainWindowWidth;

template <class Panel, class Prepare, class Act>
void shoot(const dialogs_qt_test::ScreenshotSession& session, const char* name, Prepare prepare,
           Act act) {
    const std::filesystem::path file = session.folder() / name;
    {
        QtAdjustSetup<Panel> s;
        ASSERT_TRUE(s.machine.ready());
        ASSERT_TRUE(s.open(prepare));
        act(s);
        s.d.port.setTitle(kMainWindow, "Stratoline Print");  // the host's title
        EXPECT_TRUE(panels_qt_test::showAndSave(s.d, kMainWindow, file));
        s.d.port.closeWindow(kMainWindow);
    }
    expectPicture(file, {kMainWindowWidth, 0});
}

TEST(Screenshots, ColourTabWithTheColourAndTheMonochromePanel) {
    const dialogs_qt_test::ScreenshotSession session("screenshot_color_setup", SCREENSHOT_DIR);
    if (!session.ready()) {
        SKIP_OR_FAIL_IN_CI() << session.failure();
    }
    using Model = kCommonDataClass_ZORVEX_common_V600_PS;
    shoot<panels::kColorSetupControl>(
        session, "PLColorSetup.png",
        [](Model& model) {
            model.setColorMode(1);
            model.setCR(-4);
            model.setYB(6);
            model.setGray(8);
            model.setBrightness(10);
            model.setSaturation(-5);
        },
        [](auto&) {});
    // A grey image: no saturation to adjust.
    shoot<panels::kColorSetupControl>(
        session, "PLColorSetup_grey.png",
        [](Model& model) {
            model.setColorMode(1);
            model.setExportImageMode(panels::kColorSetupControl::kGreyImageMode);
            model.setBrightness(-6);
            model.setContrast(4);
        },
        [](auto&) {});
    shoot<panels::kMonoSetupControl>(
        session, "PLMonoSetup.png",
        [](Model& model) {
            model.setColorMode(2);
            model.setGrayPreset(2);
            model.setGrayGradation(4);
            model.setGrayContrast(5);
            model.setWhiteFog(12);
        },
        [](QtAdjustSetup<panels::kMonoSetupControl>& s) {
            // The user drags the picker's point to the warm side and lets go.
            s.d.port.showWindow(kMainWindow);
            s.d.settle(panels_qt_test::kLayOutMilliseconds);
            QWidget* picker = s.widget(panels::kMonoSetupControl::kGrayView);
            const QPoint warm(100 + 48, 40 - 14);  // X 48, Y 14, rows counted from the top
            QTest::mousePress(picker, Qt::LeftButton, {}, warm);
            QTest::mouseRelease(picker, Qt::LeftButton, {}, warm);
        });
    // The printer's defaults: the neutral preset at the neutral point.
    shoot<panels::kMonoSetupControl>(
        session, "PLMonoSetup_defaults.png",
        [](Model& model) {
            model.loadUIDefaultToCommonData();
            model.setColorMode(2);
        },
        [](auto&) {});
    // Settings saved with no preset in the menu: the pop-up shows none, never the first item.
    shoot<panels::kMonoSetupControl>(
        session, "PLMonoSetup_no_preset.png",
        [](Model& model) {
            model.setColorMode(2);
            model.setGrayPreset(0);
            model.setGrayGradation(4);
        },
        [](auto&) {});
}

}  // namespace
}  // namespace color_setup_qt_test
