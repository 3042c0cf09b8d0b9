// The preview's two refreshes: with the same frame after a settings change, and after the
// preview's frame changed.
#include "preview/preview_geometry.h"
#include "preview/preview_image_view.h"

namespace preview {

namespace {

/// What both refreshes end with once the geometry stands: the images converted again with the
/// settings of the pass, the caption placed, and the preview drawn with its cursor areas.
void redrawWithNewImages(PreviewImageView& view) {
    view.rebuildImages();
    view.placeCaption();
    view.setNeedsDisplay();
}

}  // namespace

void PreviewImageView::updatePreview() {
    recomputeGeometry();
    redrawWithNewImages(*this);
}

void PreviewImageView::changePreviewFrame() {
    getBaseRect();
    recomputeGeometry();
    getPreviewFrame();
    const ui::Rect& fitted = m_state.m_originImageRect_imagePV;
    cData->setImagePreviewRect({fitted.x, fitted.y, fitted.width, fitted.height});
    redrawWithNewImages(*this);
}

}  // namespace preview
