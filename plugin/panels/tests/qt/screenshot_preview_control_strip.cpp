// Shows the main window on a private X server at its default size with the preview control strip
// under the (still empty) preview of the basic tab, the image preview chosen, a selection range
// and the proof view available, and writes it as a PNG into the build folder's screenshots/
// (SCREENSHOT_DIR), for a person to look at.
#include <gtest/gtest.h>

#include <filesystem>

#include "main_window_layout.h"
#include "main_window_shot.h"
#include "panels/preview_control_strip.h"
#include "paper/paper_source.h"
#include "plugin_windows.h"
#include "screenshot_session.h"
#include "support/missing_environment.h"

namespace {

using dialogs_qt_test::expectPicture;
using dialogs_qt_test::QtDialogs;
using panels::kPreviewControlArea;
using panels_qt_test::kMainWindow;
using panels_qt_test::kMainWindowWidth;
using panels_qt_test::showAndSave;

TEST(Screenshots, PreviewControlStripUnderThePreview) {
    const dialogs_qt_test::ScreenshotSession session("screenshot_preview_control_strip",
                                                     SCREENSHOT_DIR);
    if (!session.ready()) {
        SKIP_OR_FAIL_IN_CI() << session.failure();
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
        EXPECT_TRUE(showAndSave(d, kMainWindow, file));
        strip.terminate();
        d.port.closeWindow(kMainWindow);
    }
    expectPicture(file, {kMainWindowWidth, 0});
}

}  // namespace
