// The layout dialog's preview through the scripted port on the executing stand-in host: the
// pictures loaded before the dialog opens, the drawing in the preview box, and the three size
// texts after the user's changes.
#include <string>

#include "layout_ui_fixture.h"
#include "preview/preview_area.h"

namespace layout::uitest {
namespace {

using Dialog = LayoutUI_v200;

// The registration marks and their gap at 300 ppi: 15 mm in pixels.
constexpr double kMarkMarginPixels = 177;

TEST_F(LayoutDialogTest, ThePreviewDrawsTheWrapAndTellsTheInputOutputAndResolution) {
    Dialog& d = open();
    auto& view = port.windows[Dialog::kWindow].controls[Dialog::kPreviewArea];
    view.size = {402, 302};
    bool ran = false;
    port.userDuringModalRun = [&] {
        ran = true;
        EXPECT_FALSE(view.drawing.ops.empty()) << "the preview has no pictures";
        const ui::Rect da = d.previewArea->sheet().DrowArea;
        EXPECT_GE(da.x, 0);
        EXPECT_LE(da.x + da.width, 402);
        EXPECT_LE(da.y + da.height, 302);

        choose(Dialog::kUnitList, kDisplayPixels);
        const std::string pixels = " " + text("STR_SIZEUNIT_PIXEL");
        EXPECT_EQ(shown(Dialog::kInImageSizeStr), "600 x 400" + pixels);
        EXPECT_EQ(shown(Dialog::kImageDpiStr), "300 ppi");

        port.setChecked(Dialog::kWindow, Dialog::kCanvasBleedtBtn, false);
        port.setChecked(Dialog::kWindow, Dialog::kCanvasRegistrationMark, false);
        choose(Dialog::kCanvasSizeList, kCanvas8x10);
        const double around = 2 * d.cvuiSet.CANVAS_THICKNESS_EDIT;
        const auto output = [&](double extra) {
            return d.toolDToString(d.cvuiSet.CANVAS_SIZEH_EDIT + around + extra) + " x " +
                   d.toolDToString(d.cvuiSet.CANVAS_SIZEV_EDIT + around + extra) + pixels;
        };
        EXPECT_EQ(shown(Dialog::kOutImageSizeStr), output(0));

        const int drawn = view.drawings;
        port.clickCheckBox(Dialog::kWindow, Dialog::kCanvasRegistrationMark);
        EXPECT_EQ(shown(Dialog::kOutImageSizeStr), output(2 * kMarkMarginPixels));
        EXPECT_GT(view.drawings, drawn);
        EXPECT_EQ(d.previewArea->sheet().DrowArea.width - d.previewArea->sheet().BleedArea.width,
                  2 * (d.previewArea->sheet().markLength + d.previewArea->sheet().markGap));
    };
    d.show();
    EXPECT_TRUE(ran) << "the dialog did not open";
    EXPECT_TRUE(port.alerts.empty());
    EXPECT_EQ(application.documents().size(), 1u);
}

}  // namespace
}  // namespace layout::uitest
