// Shows the tone-curve dialog with an edited S-shaped master curve, its middle point selected, on
// a private X server, and writes it as a PNG into the build folder's screenshots/
// (SCREENSHOT_DIR), for a person to look at.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QImage>
#include <QWidget>
#include <filesystem>

#include "common_data.h"
#include "plugin_windows.h"
#include "qt_fixture.h"
#include "screenshot_session.h"
#include "subdialogs/tone_curve_dialog.h"
#include "support/missing_environment.h"

namespace {

TEST(Screenshots, ToneCurve) {
    const dialogs_qt_test::ScreenshotSession session("screenshot_tone_curve", SCREENSHOT_DIR);
    if (!session.ready()) {
        SKIP_OR_FAIL_IN_CI() << session.failure();
    }
    const std::filesystem::path file = session.folder() / "PLToneCurve.png";
    plugin_windows::registerPlugInWindows();
    ToneCurveValues values;
    for (int c = 0; c < kModelCurveChannels; ++c) {
        values.pointCount[c] = 2;
        values.x[c][1] = values.y[c][1] = 255;
    }
    const int xs[] = {0, 64, 128, 192, 255};
    const int ys[] = {0, 40, 128, 215, 255};
    values.pointCount[0] = 5;
    for (int i = 0; i < 5; ++i) {
        values.x[0][i] = xs[i];
        values.y[0][i] = ys[i];
    }
    values.selectedPoint[0] = 2;
    kCommonDataClass_ZORVEX_common_V600_PS model;
    model.setToneCurveAllValues(values);
    QSize shown;
    {
        dialogs_qt_test::QtDialogs d;
        subdialogs::kToneCurve dialog(d.port);
        dialogs_qt_test::whenModalAppears([&file, &shown](QWidget* modal) {
            QCoreApplication::processEvents();
            if (modal->grab().save(QString::fromStdString(file.string()), "PNG")) {
                shown = modal->size();
            }
            static_cast<QDialog*>(modal)->reject();
        });
        dialog.show(d.strings, "SL-7440", 7440, &values, 0, &model);
    }
    ASSERT_FALSE(shown.isEmpty());
    const QImage image(QString::fromStdString(file.string()));
    EXPECT_EQ(image.size(), shown);
    EXPECT_GE(image.width(), 400);
}

}  // namespace
