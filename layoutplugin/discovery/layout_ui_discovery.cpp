// The print plug-ins installed in the host and the canvas-size lists, found when the dialog opens.
#include "layoutui/layout_ui.h"

namespace layout {

int32_t LayoutUI_v200::OnInitLoad() {
    return 1;
}

}  // namespace layout
