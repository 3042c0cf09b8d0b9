#include "layoutui/layout_ui.h"

#include "preview/preview_area.h"
#include "settings/canvas_size_lookup.h"

namespace layout {

LayoutUI_v200::LayoutUI_v200(const LayoutContext& layoutContext)
    : context(layoutContext), hasWindow_(layoutContext.port.loadWindow(kWindow)) {
    if (hasWindow_) {
        awakeFromNib();
    }
}

LayoutUI_v200::~LayoutUI_v200() = default;

void LayoutUI_v200::awakeFromNib() {
    initLoadResult_ = OnInitLoad();
    if (initLoadResult_ == 0) {
        initControls();
    }
}

void LayoutUI_v200::initControls() {}
void LayoutUI_v200::show() {}
int32_t LayoutUI_v200::GetUpdata() {
    return 0;
}
int32_t LayoutUI_v200::SetUpdata() {
    return 0;
}
std::string LayoutUI_v200::toolDToString(double) const {
    return {};
}
int32_t LayoutUI_v200::GetCanvasSizeFromList(int32_t index, double& horizontal,
                                             double& vertical) const {
    return layout::GetCanvasSizeFromList(XMLRT, CurrentDocInfo, index, horizontal, vertical);
}
void LayoutUI_v200::CreateCanvasList(int32_t) {}

}  // namespace layout
