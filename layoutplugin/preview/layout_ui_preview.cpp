// The layout dialog's preview: the pictures from the host and the redraw after every change.
#include "actions/unit_conversion.h"
#include "builder/canvas_geometry.h"
#include "dialogs/layout_strings.h"
#include "layoutui/display_text.h"
#include "layoutui/layout_ui.h"
#include "preview/preview_area.h"
#include "preview/preview_picture.h"

namespace layout {

namespace {

// What the three size texts put between and after their numbers.
constexpr const char* kSizeFormat = "%@ x %@ %@";

}  // namespace

int32_t LayoutUI_v200::LoadPictureToDialog(uint32_t documentID, int32_t* cancelFlag,
                                           ModalSession* session) {
    return loadPreviewPictures(documentID, cancelFlag, session, CurrentDocInfo, *previewArea);
}

void LayoutUI_v200::UpdatePreview() {
    StartPreExec();
    ui::Port& port = context.port;
    // The view fills the preview box inside the box's border.
    const ui::Size box = port.viewSize(kWindow, kPreviewArea);
    previewArea->setFrame({0, 0, box.width, box.height});
    previewArea->loadPrevImages();

    const std::string unit = context.strings.text(unitNameKey(cvuiSet.unit));
    // The size of the canvas the build makes of the record just filled, as the print dialog
    // states it.
    const CanvasGeometry canvas = canvasGeometry(info);
    port.setText(kWindow, kOutImageSizeStr,
                 formatTexts(kSizeFormat, {printLengthToString(canvas.width()),
                                           printLengthToString(canvas.height()), unit}));

    const double resolution = cvuiSet.RESOLUTION_EDIT;
    const auto documentPixels = [&](double length) {
        return UnitConversion(CurrentDocInfo.sizeUnit, length, resolution, kUnitPixels);
    };
    port.setText(
        kWindow, kInImageSizeStr,
        formatTexts(kSizeFormat, {toolDToString(documentPixels(CurrentDocInfo.Width)),
                                  toolDToString(documentPixels(CurrentDocInfo.Height)), unit}));
    port.setText(
        kWindow, kImageDpiStr,
        formatTableNumber(context.strings, "STR_RESOLUTION_DATA", CurrentDocInfo.Resolution));
}

}  // namespace layout
