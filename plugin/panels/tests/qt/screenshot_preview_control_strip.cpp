// Shows the main window on a private X server at its default size with the preview control strip
// under the (still empty) preview of the basic tab, the image preview chosen, a selection range
// and the proof view available, and writes it as a PNG into the build folder's screenshots/
// (SCREENSHOT_DIR), for a person to look at.
#include <gtest/gtest.h>

#include <QImage>
#include <QWidget>
#include <filesystem>

#include "dialogs/common_function.h"
#include "main_window_layout.h"
#include "panels/preview_control_strip.h"
#include "paper/paper_source.h"
#include "plugin_windows.h"
#include "qt_fixture.h"
#include "screenshot_session.h"

namespace {

using dialogs_qt_test::QtDialogs;
using panels::kPreviewControlArea;

constexpr char kMainWindow[] = "PLMainUI";

TEST(Screenshots, PreviewControlStripUnderThePreview) {
    const dialogs_qt_test::ScreenshotSession session("screenshot_preview_control_strip",
                                                     SCREENSHOT_DIR);
    if (!session.ready()) {
        GTEST_SKIP() << "Xvfb did not start";
    }
    const std::filesystem::path file = session.folder() / "PLPreviewControl.png";
    plugin_windows::registerPlugInWindows();
    {
        QtDialogs d;
        ASSERT_TRUE(d.port.loadWindow(kMainWindow));
        d.port.setTitle(kMainWindow, "Stratoline Print");  // the host's title
        kCommonDataClass_ZORVEX_common_V600_PS model;
        model.setPaperSource(kPaperSourceRollPaper);
        model.setPreviewSelect(kPreviewControlArea::kImagePreview);
        model.setClopFlag(1);
        model.setSelRangePrint(1);
        model.setPreviewProofEnable(1);
        kPreviewControlArea strip({d.port, &model, d.strings, nullptr});
        strip.initControls();
        strip.placeIn(kMainWindow, main_dialog::kBaseView1);
        dialogs::kCommonFunction::windowCentering(d.port, kMainWindow);
        d.port.showWindow(kMainWindow);
        d.port.makeKey(kMainWindow);
        d.settle(300);
        EXPECT_TRUE(d.port.windowWidget(kMainWindow)
                        ->grab()
                        .save(QString::fromStdString(file.string()), "PNG"));
        strip.terminate();
        d.port.closeWindow(kMainWindow);
    }
    const QImage image(QString::fromStdString(file.string()));
    EXPECT_FALSE(image.isNull());
    EXPECT_GE(image.width(), 880);
}

}  // namespace
