// The preview's controller: the host's pixels in, the notifications turned into passes.
#include "preview/image_controller.h"

#include <algorithm>
#include <chrono>
#include <cstring>

#include "dialogs/alert.h"
#include "dialogs/dialog_notifications.h"
#include "preview/preview_geometry_internal.h"

namespace preview {

namespace {

constexpr std::uint8_t kOkOnly = 0;
constexpr std::chrono::milliseconds kAtOnce{0};
constexpr char kMainWindow[] = "PLMainUI";

}  // namespace

kImageController::kImageController(const main_dialog::PartContext& context)
    : m_context(context),
      imageView_(std::make_unique<PreviewImageView>(context.port, context.cData)) {
    auto& center = cf::NotificationCenter::defaultCenter();
    const auto observe = [&](const char* name, void (kImageController::*handler)()) {
        m_observers.push_back(center.addObserver(
            name, nullptr, [this, handler](const cf::Notification&) { (this->*handler)(); }));
    };
    observe(dialogs::kImageUpdateNotification, &kImageController::imageUpdate);
    observe(dialogs::kChangePreviewFrameSizeNotification, &kImageController::changePreviewSize);
    observe(dialogs::kGetLeftOrCenterPositionNotification,
            &kImageController::getLeftOrCenterPositionValue);
    observe(dialogs::kGetPreviewErrorNotification, &kImageController::getPreviewLastError);
}

kImageController::~kImageController() {
    stopFrameTimer();
}

void kImageController::placeIn(std::string_view window, std::string_view hostView) {
    if (m_placed) {
        m_context.port.movePanel(kPreviewPanel, window, hostView);
        return;
    }
    if (!m_context.port.placePanel(kPreviewPanel, window, hostView)) {
        return;
    }
    m_placed = true;
    imageView_->awakeFromNib();
    // The user resizing the window lays the preview out again in its new frame.
    m_context.port.onResize(kPreviewPanel, kPreviewScroll, [this] { changePreviewSize(); });
    // A window lays its views out when it shows: the preview measures its frame again then, in
    // the first turn of the window's run. A centred image's position, which the dialog had the
    // preview measure before, in the frame of a window not laid out yet, is measured again and
    // shown.
    m_frameTimer = m_context.port.startTimer(kAtOnce, [this] {
        stopFrameTimer();
        changePreviewSize();
        if (m_context.cData->printLayout() == geometry_detail::kLayoutCentre) {
            getLeftOrCenterPositionValue();
            cf::NotificationCenter::defaultCenter().post(dialogs::kSetPositionValueNotification);
        }
    });
}

void kImageController::stopFrameTimer() {
    if (m_frameTimer >= 0) {
        m_context.port.stopTimer(m_frameTimer);
        m_frameTimer = -1;
    }
}

void kImageController::setPreviewImageData(const CommonInfoTable* table, const void* previewData,
                                           std::int32_t size, std::int32_t previewWidth,
                                           std::int32_t previewHeight, std::int32_t imageWidth,
                                           std::int32_t imageHeight,
                                           std::int32_t horizontalResolution,
                                           std::int32_t verticalResolution,
                                           const double selection[4]) {
    const auto whole = [](std::int32_t value) {
        return static_cast<std::uint32_t>(std::max(value, 0));
    };
    // The core's job record refers to the host's record without changing it.
    imageView_->setCommonInfo(const_cast<CommonInfoTable*>(table));
    // The host's record is packed: its rectangle is read byte by byte.
    ui::Rect rect;
    if (selection != nullptr) {
        double values[4] = {};
        std::memcpy(values, selection, sizeof values);
        rect = {values[0], values[1], values[2], values[3]};
    }
    imageView_->setValues();
    imageView_->setImageDataToView(previewData, whole(size), whole(previewWidth),
                                   whole(previewHeight), whole(imageWidth), whole(imageHeight),
                                   horizontalResolution, verticalResolution, rect);
    imageView_->terminateCoreCommonTable();
}

bool kImageController::checkImageInArea() {
    return imageView_->checkImageInArea();
}

void kImageController::terminate() {
    stopFrameTimer();
    if (m_placed) {
        m_context.port.onResize(kPreviewPanel, kPreviewScroll, {});
    }
    m_observers.clear();
    imageView_->terminate();
}

void kImageController::imageUpdate() {
    imageView_->setValues();
    imageView_->updatePreview();
    imageView_->terminateCoreCommonTable();
}

void kImageController::changePreviewSize() {
    imageView_->setValues();
    imageView_->changePreviewFrame();
    imageView_->terminateCoreCommonTable();
}

void kImageController::getLeftOrCenterPositionValue() {
    imageView_->writeLeftOrCenterPosition();
}

void kImageController::getPreviewLastError() {
    if (const std::uint64_t code = imageView_->getLastError(); code != 0) {
        kAlert_ZORVEX_common_V600_PS::showAlertFromErrCode(static_cast<std::int64_t>(code),
                                                           m_context.port, kMainWindow,
                                                           m_context.strings, kOkOnly);
    }
}

}  // namespace preview
