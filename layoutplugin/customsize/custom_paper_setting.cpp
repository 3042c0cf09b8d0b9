#include "customsize/custom_paper_setting.h"

namespace layout {

CustomPaperSetting::CustomPaperSetting(const LayoutContext& context) : context_(context) {}

CustomPaperSetting::~CustomPaperSetting() {
    listArrayTerminate();
}

bool CustomPaperSetting::showDlg(int32_t, const PEGettingDocumentInfoStr*, UICanvasSettingsStr*,
                                 XMLFileDataInfoStr*) {
    return true;
}

void CustomPaperSetting::listArrayTerminate() {}

}  // namespace layout
