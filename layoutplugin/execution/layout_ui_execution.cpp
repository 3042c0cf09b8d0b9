// The layout dialog's OK: the canvas layout record, the build, the hand-over and the close.
#include "layoutui/layout_ui.h"

namespace layout {

int32_t LayoutUI_v200::StartPreExec() {
    const int32_t errors = GetUpdata();
    SetUpdata();
    return errors;
}

int32_t LayoutUI_v200::StartExec() {
    return kLayoutNoError;
}

void LayoutUI_v200::clickedOk() {
    if (StartPreExec() == 0) {
        StartExec();
    }
}

}  // namespace layout
