// The layout dialog's controls: what each one does when the user acts on it.
#include "layoutui/layout_ui.h"

namespace layout {

void LayoutUI_v200::connectActions() {}
void LayoutUI_v200::resetDlg() {}
void LayoutUI_v200::closeDlg() {}
void LayoutUI_v200::selectUnitList() {}
void LayoutUI_v200::selectCanvasSize() {}
void LayoutUI_v200::settingCanvasSize() {}
void LayoutUI_v200::selectEdgeSize() {}
void LayoutUI_v200::settingEdgeSize() {}
void LayoutUI_v200::selectBleedSize() {}
void LayoutUI_v200::selectBleedCheck() {}
void LayoutUI_v200::selectTypeOfEdge() {}
void LayoutUI_v200::selectColorOfEdge() {}
void LayoutUI_v200::selectRegistrationMark() {}
void LayoutUI_v200::requestHelp() {}
void LayoutUI_v200::windowDidResize() {}
void LayoutUI_v200::showError(const char*) {}
void LayoutUI_v200::sizeWindow() {}

}  // namespace layout
