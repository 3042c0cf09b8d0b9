/*
 * Runs the wait window: a timer moves the animation while the long work turns the modal session
 * through progressSession. The caller gives its flag to waiteSetup, then brackets the work with
 * PreviewStart and PreviewEnd. Cancel only writes the flag and changes the window; ending the
 * session is left to PreviewEnd.
 */
#include "dialogs/wait_dialog.h"

#include <string>

#include "dialogs/window_placement.h"

namespace layout {
namespace {

// Where a frame goes in the image view: its lower-left corner.
constexpr ui::Point kFrameOrigin{0, 0};

}  // namespace

void WaiteDialog::Session::runOnce() {
    port_.processEvents(std::chrono::milliseconds(0));
}

WaiteDialog::WaiteDialog(ui::Port& port, const ui::Strings& strings)
    : port_(port), strings_(strings), hasWindow_(port.loadWindow(kWindow)), session_(port) {
    if (hasWindow_) {
        port_.onAction(kWindow, kCancelButton, [this] { selectCancel(); });
    }
}

WaiteDialog::~WaiteDialog() {
    // PreviewEnd does nothing while the window is hidden, so a timer started without showing it is
    // stopped separately; the timer's callback holds this object.
    PreviewEnd();
    wEndTimer();
}

void WaiteDialog::waiteSetup(int32_t* cancelFlag) {
    setFlag = cancelFlag;
    ImageNo = 1;
    if (!hasWindow_) {
        return;
    }
    port_.setText(kWindow, kCancelButton, strings_.text("STR_INTERRUPTION"));
    port_.setText(kWindow, kWaitInfo, strings_.text("STR_WAIT_INFO_STAND"));
}

int32_t WaiteDialog::PreviewStart() {
    if (!hasWindow_ || port_.isVisible(kWindow)) {
        return 0;
    }
    port_.setEnabled(kWindow, kCancelButton, true);
    wtStartTimer();
    centreWindow(port_, kWindow);
    port_.beginModalSession(kWindow);
    _progressSession = true;
    return 0;
}

ModalSession* WaiteDialog::progressSession() {
    return _progressSession ? &session_ : nullptr;
}

int32_t WaiteDialog::PreviewEnd() {
    if (!hasWindow_ || !port_.isVisible(kWindow)) {
        return 0;
    }
    if (_progressSession) {
        port_.stopModal(kWindow, 0);
        port_.endModalSession(kWindow);
    }
    port_.closeWindow(kWindow);
    _progressSession = false;
    wEndTimer();
    return 0;
}

void WaiteDialog::selectCancel() {
    port_.setText(kWindow, kWaitInfo, strings_.text("STR_WAIT_INFO_CANCEL"));
    port_.setEnabled(kWindow, kCancelButton, false);
    if (setFlag != nullptr) {
        *setFlag = 1;
    }
}

void WaiteDialog::wtStartTimer() {
    // An earlier timer goes first, so two never advance the frames together.
    wEndTimer();
    wOnTimer();
    m_nTimer = port_.startTimer(kFrameInterval, [this] { wOnTimer(); });
}

void WaiteDialog::wOnTimer() {
    loadFrames();
    // ImageNo names the next frame to draw: after frame 12 it is 13 and turns back to 1.
    if (ImageNo > kFrameCount) {
        ImageNo = 1;
    }
    const auto& frame = images[static_cast<std::size_t>(ImageNo - 1)];
    // A frame that could not be loaded is drawn as an empty image, which clears the one before it.
    port_.setMarkedPicture(kWindow, kWaitImages, ui::RgbImage{}, frame.value_or(ui::RgbaImage{}),
                           kFrameOrigin);
    ++ImageNo;
}

void WaiteDialog::wEndTimer() {
    if (m_nTimer) {
        port_.stopTimer(*m_nTimer);
        m_nTimer.reset();
    }
}

void WaiteDialog::loadFrames() {
    // A missing picture still takes its place in the list, so twelve entries mean that loading was
    // tried and is not repeated.
    if (images.size() == static_cast<std::size_t>(kFrameCount)) {
        return;
    }
    images.clear();
    for (int32_t number = 1; number <= kFrameCount; ++number) {
        images.push_back(port_.loadPicture(std::to_string(number) + ".png"));
    }
}

}  // namespace layout
