// The preview's controller in the print dialog: it hands the host's preview pixels to the preview
// view once per opening, turns the dialog's preview notifications into passes of the view, writes
// the position the preview computed back into the settings model, and shows the preview's error.
#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "cf/notification_center.h"
#include "panels/main_dialog_parts.h"
#include "preview/preview_image_view.h"

namespace preview {

class kImageController final : public main_dialog::ImageController {
  public:
    /// Observes the preview notifications of the default centre until terminate.
    explicit kImageController(const main_dialog::PartContext& context);
    ~kImageController() override;
    kImageController(const kImageController&) = delete;
    kImageController& operator=(const kImageController&) = delete;

    void placeIn(std::string_view window, std::string_view hostView) override;
    void setPreviewImageData(const CommonInfoTable* table, const void* previewData,
                             std::int32_t size, std::int32_t previewWidth,
                             std::int32_t previewHeight, std::int32_t imageWidth,
                             std::int32_t imageHeight, std::int32_t horizontalResolution,
                             std::int32_t verticalResolution, const double selection[4]) override;
    bool checkImageInArea() override;
    void terminate() override;

    PreviewImageView& imageView() { return *imageView_; }

    /// "kImageUpdateNotification": the preview rebuilt with the settings of the moment.
    void imageUpdate();
    /// "kChangePreviewFrameSizeNotification": the preview laid out again in its frame.
    void changePreviewSize();
    /// "kGetLeftOrCenterPositionNotification": the computed position into the settings model.
    void getLeftOrCenterPositionValue();
    /// "kGetPreviewErrorNotification": the alert of the preview's error, if any.
    void getPreviewLastError();

  private:
    void stopFrameTimer();

    main_dialog::PartContext m_context;
    std::unique_ptr<PreviewImageView> imageView_;
    std::vector<cf::NotificationCenter::Observer> m_observers;
    bool m_placed = false;
    /// The timer that measures the frame once the window shows; -1 when none runs.
    int m_frameTimer = -1;
};

}  // namespace preview
