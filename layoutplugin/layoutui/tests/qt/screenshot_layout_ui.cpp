// Shows the layout dialog over a landscape photograph on a private X server for three edge types
// (mirror wrap with registration marks, blurred image wrap with bleed, edges in a chosen colour),
// and over the photograph at 72 ppi with a depth and a bleed typed (each shown as typed beside
// the whole pixels it becomes), and writes each as a PNG into the build folder's screenshots/
// (SCREENSHOT_DIR), for a person to look at.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QTest>
#include <filesystem>
#include <string>
#include <vector>

#include "layout_ui_qt_fixture.h"
#include "screenshot_pictures.h"
#include "screenshot_session.h"
#include "shipped_canvas_menu.h"
#include "support/missing_environment.h"

namespace layout {
namespace {

using Dialog = LayoutUI_v200;

// The 1.5 in stretcher.
constexpr int kThickStretcher = 1;
constexpr double kLowResolution = 72;

// Types `text` over the field `name` as a person does, and Return.
void typeInto(QWidget* window, const char* name, const char* text) {
    auto* field = window->findChild<QLineEdit*>(name);
    ASSERT_NE(field, nullptr) << name;
    field->setFocus();
    field->selectAll();
    QTest::keyClicks(field, text);
    QTest::keyClick(field, Qt::Key_Return);
}

TEST(LayoutDialogScreenshots, ThreeEdgeTypesWithTheirPreview) {
    const dialogs_qt_test::ScreenshotSession session("screenshot_layout_ui", SCREENSHOT_DIR);
    if (!session.ready()) {
        SKIP_OR_FAIL_IN_CI() << session.failure();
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

TEST(LayoutDialogScreenshots, LengthsTypedOnALowResolutionPhotograph) {
    const dialogs_qt_test::ScreenshotSession session("screenshot_layout_ui_72ppi", SCREENSHOT_DIR);
    if (!session.ready()) {
        SKIP_OR_FAIL_IN_CI() << session.failure();
    }
    const std::filesystem::path file = session.folder() / "LayoutDialog-72ppi-typed.png";
    {
        qttest::LayoutDialogOnQt d;
        d.application.current()->resolution = kLowResolution;
        d.run([&](QWidget* window) {
            d.choose(Dialog::kCanvasEdgeList, kThicknessUserValue);
            typeInto(window, Dialog::kCanvasEdgeStr, "10");
            typeInto(window, Dialog::kCanvasBleedStr, "3");
            d.settle(100);
            EXPECT_EQ(d.port.text(Dialog::kWindow, Dialog::kCanvasEdgeStr), "10.0");
            EXPECT_EQ(d.port.text(Dialog::kWindow, Dialog::kCanvasBleedStr), "3.0");
            ASSERT_TRUE(dialogs_qt_test::savePicture(window, file));
        });
    }
    dialogs_qt_test::expectPicture(file, QSize(810, 596));
}

}  // namespace
}  // namespace layout
