// The layout dialog's preview through the scripted port on the executing stand-in host: the
// pictures loaded before the dialog opens, the drawing in the preview box, and the three size
// texts after the user's changes.
#include <string>
#include <vector>

#include "layout_ui_fixture.h"
#include "page_setup_size.h"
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

// The print size says what the print dialog's Page Setup says of the canvas, digit for digit:
// tenths of its pixels at the resolution in whole pixels per inch (as the print dialog takes it),
// rounded to hundredths of a millimetre or thousandths of an inch, shown one digit shorter, cut.
// Rounded once to the digit shown, 619 x 458 pixels at 72 ppi read 218.4 x 161.6 mm where Page
// Setup read 218.3 x 161.5 mm. The canvas here is the photograph's size without sides, bleed or
// marks.
TEST_F(LayoutDialogTest, ThePrintSizeShowsTheDigitsPageSetupShowsForTheCanvas) {
    struct Case {
        int32_t width;
        int32_t height;
        double resolution;
        int32_t printResolution;  // the whole pixels per inch the print dialog takes
    };
    const std::vector<Case> cases{
        {619, 458, 72, 72},        // 218.36 x 161.56 mm, 8.597 x 6.361 in
        {9, 27, 72, 72},           // 3.175 and 9.525 mm, 0.125 and 0.375 in: halves of a digit
        {12, 1000, 96, 96},        // 3.175 mm, 264.583 mm, 10.417 in
        {1005, 1004, 150, 150},    // 170.18 x 170.01 mm
        {180, 60, 240, 240},       // 19.05 and 6.35 mm: halves of the digit shown
        {3, 2401, 240, 240},       // 0.3175 mm, 0.0125 in
        {2579, 1909, 300, 300},    // 218.355 x 161.629 mm
        {2000, 1500, 300, 300},    // 169.333 x 127.0 mm, 6.667 x 5.0 in
        {2579, 1909, 299.6, 300},  // a resolution of a metric photograph
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height << " at " << c.resolution);
        application
            .open("Canvas.png", c.width, c.height,
                  std::vector<layouthost::Rgba>(static_cast<std::size_t>(c.width) * c.height))
            .resolution = c.resolution;
        open();
        choose(Dialog::kCanvasSizeList, 0);
        choose(Dialog::kCanvasEdgeList, kThicknessUserValue);
        type(Dialog::kCanvasEdgeStr, "0");
        port.setChecked(Dialog::kWindow, Dialog::kCanvasBleedtBtn, false);
        port.setChecked(Dialog::kWindow, Dialog::kCanvasRegistrationMark, false);
        for (const auto& [unit, unitKey] : {std::pair{kDisplayMillimetres, "STR_SIZEUNIT_MM"},
                                            std::pair{kDisplayInches, "STR_SIZEUNIT_INCH"}}) {
            choose(Dialog::kUnitList, static_cast<int>(unit));
            EXPECT_EQ(
                shown(Dialog::kOutImageSizeStr),
                pageSetupSize(c.width, c.height, c.printResolution, unit) + " " + text(unitKey));
        }
        choose(Dialog::kUnitList, kDisplayPixels);
        EXPECT_EQ(shown(Dialog::kOutImageSizeStr), std::to_string(c.width) + " x " +
                                                       std::to_string(c.height) + " " +
                                                       text("STR_SIZEUNIT_PIXEL"));
        EXPECT_TRUE(port.alerts.empty());
    }
}

}  // namespace
}  // namespace layout::uitest
