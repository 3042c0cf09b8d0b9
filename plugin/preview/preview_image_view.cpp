#include "preview/preview_image_view.h"

namespace preview {

PreviewImageView::PreviewImageView(ui::Port& port, kCommonDataClass_ZORVEX_common_V600_PS* model,
                                   std::string panel)
    : m_port(port),
      cData(model),
      m_panel(std::move(panel)),
      m_coreCom(std::make_unique<CoreCommonInfoTbl>()) {}

PreviewImageView::~PreviewImageView() = default;

void PreviewImageView::awakeFromNib() {}
void PreviewImageView::getBaseRect() {}
void PreviewImageView::terminate() {}
void PreviewImageView::setCommonInfo(CommonInfoTable* commonInfo) {
    m_commonInfo = commonInfo;
}
void PreviewImageView::setValues() {}
void PreviewImageView::terminateCoreCommonTable() {}
void PreviewImageView::setImageDataToView(const void*, std::uint32_t, std::uint32_t, std::uint32_t,
                                          std::uint32_t, std::uint32_t, double, double,
                                          const ui::Rect&) {}
void PreviewImageView::getImageSize() {}
void PreviewImageView::getPreviewFrame() {}
bool PreviewImageView::checkImageInArea() const {
    return true;
}
std::uint64_t PreviewImageView::getLastError() const {
    return m_state.m_errCode;
}
void PreviewImageView::writeLeftOrCenterPosition() {}
void PreviewImageView::recomputeGeometry() {}
void PreviewImageView::rebuildImages() {}
void PreviewImageView::placeCaption() {}
void PreviewImageView::setNeedsDisplay() {}
void PreviewImageView::setHandCursor(bool) {}

}  // namespace preview
