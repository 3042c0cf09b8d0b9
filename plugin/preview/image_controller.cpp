#include "preview/image_controller.h"

namespace preview {

kImageController::kImageController(const main_dialog::PartContext& context)
    : m_context(context),
      m_imageView(std::make_unique<PreviewImageView>(context.port, context.cData)) {}

kImageController::~kImageController() = default;

void kImageController::setPreviewImageData(const CommonInfoTable*, const void*, std::int32_t,
                                           std::int32_t, std::int32_t, std::int32_t, std::int32_t,
                                           std::int32_t, std::int32_t, const double[4]) {}

bool kImageController::checkImageInArea() {
    return m_imageView->checkImageInArea();
}

void kImageController::terminate() {}

}  // namespace preview
