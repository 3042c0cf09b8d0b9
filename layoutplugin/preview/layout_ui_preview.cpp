// The layout dialog's preview: the pictures from the host and the redraw after every change.
#include "layoutui/layout_ui.h"

namespace layout {

int32_t LayoutUI_v200::LoadPictureToDialog(uint32_t, int32_t*, ModalSession*) {
    return kLayoutNoError;
}

void LayoutUI_v200::UpdatePreview() {
    StartPreExec();
}

}  // namespace layout
