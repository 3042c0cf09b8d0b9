#include "preview/preview_image_view.h"

namespace preview {

void PreviewImageView::updatePreview() {}
void PreviewImageView::changePreviewFrame() {}

}  // namespace preview
