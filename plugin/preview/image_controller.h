// The preview's controller in the print dialog: it hands the host's preview pixels to the preview
// view once per opening and turns the dialog's preview notifications into passes of the view.
#pragma once

#include <memory>
#include <string_view>

#include "panels/main_dialog_parts.h"
#include "preview/preview_image_view.h"

namespace preview {

class kImageController final : public main_dialog::ImageController {
  public:
    explicit kImageController(const main_dialog::PartContext& context);
    ~kImageController() override;

    void setPreviewImageData(const CommonInfoTable* table, const void* previewData,
                             std::int32_t size, std::int32_t previewWidth,
                             std::int32_t previewHeight, std::int32_t imageWidth,
                             std::int32_t imageHeight, std::int32_t horizontalResolution,
                             std::int32_t verticalResolution, const double selection[4]) override;
    bool checkImageInArea() override;
    void terminate() override;

    PreviewImageView& imageView() { return *m_imageView; }

  private:
    main_dialog::PartContext m_context;
    std::unique_ptr<PreviewImageView> m_imageView;
};

}  // namespace preview
