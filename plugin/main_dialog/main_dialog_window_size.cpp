// The main window's size: the toggle between the frame the user gave it and the whole visible
// screen, kept in the settings model, and the check after opening that the image lies on the page.
#include <chrono>

#include "cf/notification_center.h"
#include "dialogs/alert.h"
#include "main_dialog.h"
#include "main_dialog_internal.h"

using UIMain = UIMain_ZORVEX_common_V600_PS;

namespace {

constexpr double kTransparent = 0.0;
constexpr double kOpaque = 1.0;
/// The user sees the window take its final size before the layout alert comes.
constexpr std::chrono::milliseconds kLayoutErrorDelay{500};

ui::Rect rectOf(const PlgRect& rect) {
    return ui::Rect{rect.x, rect.y, rect.width, rect.height};
}

PlgRect plgRectOf(const ui::Rect& rect) {
    return PlgRect{rect.x, rect.y, rect.width, rect.height};
}

}  // namespace

void UIMain::winSizeMaxButton() {
    // The window is unseen while it changes size, then shown again in its new frame.
    m_port.setAlphaValue(kWindow, kTransparent);
    runAfter(std::chrono::milliseconds{0}, [this] { changeWindowSize(); });
}

void UIMain::changeWindowSize() {
    removePreviewViews();
    if (cData->windowZoom() != 0) {
        cData->setWindowZoom(0);
    } else {
        cData->setDefaultWindowRect(plgRectOf(m_port.windowFrame(kWindow)));
        cData->setWindowZoom(1);
    }
    changeWindow();
    m_port.setAlphaValue(kWindow, kOpaque);
}

void UIMain::changeWindow() {
    const bool zoomed = cData->windowZoom() != 0;
    // A frame of no size (no screen, nothing stored) leaves the window as it is.
    const ui::Rect frame =
        zoomed ? m_port.screenVisibleFrame(kWindow) : rectOf(cData->defaultWindowRect());
    if (!frame.empty()) {
        m_port.setWindowFrame(kWindow, frame);
    }
    m_port.setText(
        kWindow, kWindowMaxButton,
        m_nsBundle.text(zoomed ? "STEXT_WINDOW_MAX_BUTTON2" : "STEXT_WINDOW_MAX_BUTTON"));
    changePreviewViews();
    updatePreviewArea();
}

void UIMain::previewImageLayoutAdjust() {
    auto& center = cf::NotificationCenter::defaultCenter();
    center.post(kChangePreviewFrameSizeNotification);
    if (cData->printLayout() == main_dialog::kPrintLayoutCenter) {
        center.post(kGetLeftOrCenterPositionNotification);
    }
    if (imageController != nullptr && !imageController->checkImageInArea()) {
        runAfter(kLayoutErrorDelay, [this] { layoutError(); });
    }
}

void UIMain::layoutError() {
    if (kAlert_ZORVEX_common_V600_PS::askBefore(m_port, kWindow, m_nsBundle,
                                                m_nsBundle.text("MESS_MSG_IMAGE_LAYOUT"),
                                                "STEXT_OK_BUTTON") != ui::kAlertFirstButtonReturn) {
        return;
    }
    cData->setPrintLayout(main_dialog::kPrintLayoutLeft);
    cData->setDefaultTopPositionValue();
    cData->setDefaultLeftPositionValue();
    auto& center = cf::NotificationCenter::defaultCenter();
    center.post(kSetPositionValueNotification);
    center.post(kImageUpdateNotification);
}
