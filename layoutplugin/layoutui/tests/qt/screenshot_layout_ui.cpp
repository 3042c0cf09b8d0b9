// Shows the layout dialog over a landscape photograph on a private X server for three edge types
// (mirror wrap with registration marks, blurred image wrap with bleed, edges in a chosen colour)
// and writes each as a PNG into the build folder's screenshots/ (SCREENSHOT_DIR), for a person to
// look at.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "layout_ui_qt_fixture.h"
#include "screenshot_pictures.h"
#include "screenshot_session.h"
#include "shipped_canvas_menu.h"

namespace layout {
namespace {

using Dialog = LayoutUI_v200;

// The 1.5 in stretcher.
constexpr int kThickStretcher = 1;

TEST(LayoutDialogScreenshots, ThreeEdgeTypesWithTheirPreview) {
    const dialogs_qt_test::ScreenshotSession session("screenshot_layout_ui", SCREENSHOT_DIR);
    if (!session.ready()) {
        GTEST_SKIP() << "Xvfb did not start";
    }
    const std::filesystem::path& folder = session.folder();
    struct Shot {
        const char* file;
        int edge;
        bool marks;
        bool bleed;
    };
    const std::vector<Shot> shots{
        {"LayoutDialog-mirror-wrap.png", kEdgeMirrorWrap, true, false},
        {"LayoutDialog-image-wrap-blurred.png", kEdgeGalleryWrapBlur, false, true},
        {"LayoutDialog-colour-edges.png", kEdgeSolidColor, false, false},
    };
    {
        qttest::LayoutDialogOnQt d;
        d.run([&](QWidget* window) {
            d.choose(Dialog::kCanvasSizeList, uitest::kCanvas20x30);
            d.choose(Dialog::kCanvasEdgeList, kThickStretcher);
            for (const Shot& shot : shots) {
                d.dialog->cvuiSet.BACKGColorR = 0.18;
                d.dialog->cvuiSet.BACKGColorG = 0.31;
                d.dialog->cvuiSet.BACKGColorB = 0.55;
                d.port.setChecked(Dialog::kWindow, Dialog::kCanvasRegistrationMark, shot.marks);
                d.port.setChecked(Dialog::kWindow, Dialog::kCanvasBleedtBtn, shot.bleed);
                d.choose(Dialog::kCanvasTypeOfEdge, shot.edge);
                d.settle(100);
                ASSERT_TRUE(dialogs_qt_test::savePicture(window, folder / shot.file));
            }
        });
    }
    for (const Shot& shot : shots) {
        dialogs_qt_test::expectPicture(folder / shot.file, QSize(810, 596));
    }
}

}  // namespace
}  // namespace layout
