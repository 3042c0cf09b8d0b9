#include "preview/preview_image_view.h"

namespace preview {

void PreviewImageView::mouseDown(ui::Point) {}
void PreviewImageView::mouseDragged(ui::Point) {}
void PreviewImageView::mouseUp(ui::Point) {}
void PreviewImageView::changeMagnification() {}
void PreviewImageView::getPositionMMValue(double*, double*) const {}
void PreviewImageView::changePosition() {}
void PreviewImageView::changeSize() {}

}  // namespace preview
