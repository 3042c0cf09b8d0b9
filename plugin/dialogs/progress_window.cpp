/*
 * Shows one progress window through the port and lets the user cancel, in two ways chosen by the
 * host type given to setupProgressWindow. In the first, the caller opens a modal session, the
 * print polls it through the idle calls, and a cancel is kept as the disabled state of the button.
 * In the second, the window blocks in a modal loop while a worker runs, and a cancel posts a
 * notification and stops the loop. Set-up comes first in both, as it also starts the cursor timer.
 */
#include "dialogs/progress_window.h"

#include <string>

#include "cf/notification_center.h"

using Progress = kProgress_ZORVEX_common_V600_PS;

namespace {

constexpr const char* kPercentFormat = "%d%%";
/// The title of the window's layout, which only the image reading replaces.
constexpr const char* kLayoutTitleKey = "STEXT_PROGRESS_PRINT_CAP";
constexpr ui::Point kCursorHotSpot{8.0, 8.0};

std::string percentText(int percent) {
    // The longest int, "-2147483648%", takes 13 bytes with its end mark, so the text is never cut.
    char text[16];
    std::snprintf(text, sizeof text, kPercentFormat, percent);
    return text;
}

std::string cursorResource(std::int32_t frame) {
    // Frames count from 1, not 0: changeCursor passes 1 to 8.
    return "clockCursor" + std::to_string(frame) + ".tiff";
}

}  // namespace

Progress::kProgress_ZORVEX_common_V600_PS(ui::Port& port, const ui::Strings& strings)
    : port_(port), strings_(strings), hasWindow_(port.loadWindow(kWindow)) {
    if (hasWindow_) {
        // The port keeps a window loaded once: each progress window starts as its layout makes
        // it, not with the title of the image reading before it.
        port_.setTitle(kWindow, strings_.text(kLayoutTitleKey));
        port_.onAction(kWindow, kCancelButton, [this] { cancel(); });
    }
}

Progress::~kProgress_ZORVEX_common_V600_PS() {
    // The timer's callback and the button's action both hold this object's address, so both are
    // taken back before it goes.
    if (m_cursorTimer >= 0) {
        stopCursorTimer();
    }
    if (hasWindow_) {
        port_.onAction(kWindow, kCancelButton, nullptr);
    }
}

const char* Progress::statusKey(std::int32_t message) {
    switch (message) {
        case rastercore::kProgressStatusPrinting:
            return "STEXT_PROGRESS_STATE_PRINT_TEXT";
        case rastercore::kProgressStatusOffline:
            return "STEXT_PROGRESS_STATE_OFFLINE_TEXT";
        case rastercore::kProgressStatusAnotherUser:
            return "STEXT_PROGRESS_STATE_ANOTHERUSER_TEXT";
        case rastercore::kProgressStatusPrinterError:
            return "STEXT_PROGRESS_STATE_PRINTERERROR_TEXT";
        case rastercore::kProgressStatusSpooling:
            return "STEXT_PROGRESS_STATE_SPOOL_TEXT";
        // kKindWait relies on this branch: its status number has no case of its own.
        default:
            return "STEXT_PROGRESS_STATE_WAIT_TEXT";
    }
}

void Progress::setupProgressWindow(std::int32_t kind, std::int32_t hostType) {
    // cancel() picks its path by this value; while it is still 0, a press only disables the
    // button.
    m_callApplType = hostType;
    if (!hasWindow_) {
        return;
    }
    switch (kind) {
        case kKindReadImage:
            port_.setTitle(kWindow, strings_.text("STEXT_PROGRESS_ROADIMAGE_CAP"));
            port_.setText(kWindow, kStatusText,
                          strings_.text("STEXT_PROGRESS_STATE_ROADIMAGE_TEXT"));
            break;
        case kKindPrint:
            showStatus(rastercore::kProgressStatusPrinting);
            break;
        case kKindSpool:
            showStatus(rastercore::kProgressStatusSpooling);
            break;
        case kKindWait:
            showStatus(rastercore::kProgressStatusWaiting);
            break;
        default:
            break;
    }
    port_.setText(kWindow, kCancelButton, strings_.text("STEXT_CANCEL_BUTTON"));
    // Recorded together with the drawing of 0 %, so that a following setProgressValue(0) is
    // dropped as a repeat and 1 is drawn.
    requestedPercent_ = 0;
    drawProgressValue(0);
    makeCursorTimer();
}

void Progress::showProgressWindow() {
    if (!hasWindow_ || port_.isVisible(kWindow)) {
        return;
    }
    // A disabled button means cancelled, so it must be enabled before the first poll, or a cancel
    // from an earlier showing would be reported again.
    port_.setEnabled(kWindow, kCancelButton, true);
    port_.beginModalSession(kWindow);
    m_ProgressSession = true;
    // Turns the session once without waiting. The answer can be dropped, as a cancel pressed here
    // stays latched for the next poll.
    idleProgress();
}

void Progress::hideProgressWindow() {
    if (hasWindow_ && port_.isVisible(kWindow)) {
        // A suspended window is still visible but has no session left to end.
        if (m_ProgressSession) {
            port_.endModalSession(kWindow);
        }
        port_.closeWindow(kWindow);
        m_ProgressSession = false;
    }
    // Runs for a window that was never shown too, since set-up has already started the timer.
    stopCursorTimer();
}

void Progress::suspendProgressWindow() {
    // Ends the session without closing the window; the cleared flag is what lets
    // resumeProgressWindow begin a new one.
    if (m_ProgressSession && isModalHere()) {
        port_.endModalSession(kWindow);
        m_ProgressSession = false;
    }
}

void Progress::resumeProgressWindow() {
    if (!hasWindow_ || !port_.isVisible(kWindow) || m_ProgressSession) {
        return;
    }
    port_.beginModalSession(kWindow);
    m_ProgressSession = true;
}

void Progress::showProgressWindow_forVPX(std::string_view /*parent: the key window is taken*/) {
    if (!hasWindow_) {
        return;
    }
    // Set before runModal, which blocks: hand-overs that run during the loop must read 1, or the
    // worker in waitForProgressWindow would go on waiting.
    m_ShowProgWindow = 1;
    port_.runModal(kWindow, "");
    stopCursorTimer();
}

void Progress::closeProgressWindow_forVPX() {
    // After a cancel the flag is already 0, so the close request that follows the worker's end
    // does not stop a modal loop a second time.
    if (m_ShowProgWindow) {
        port_.stopModal(kWindow, 0);
        m_ShowProgWindow = 0;
    }
}

void Progress::cancel_forVPX() {
    // The core's worker observes the cancel on the local centre; post it before the window goes.
    cf::NotificationCenter::localCenter().post(rastercore::kRasterCoreCancelNotification);
    port_.stopModal(kWindow, 0);
    m_ShowProgWindow = 0;
}

void Progress::cancel() {
    if (m_callApplType == kHostPhotoApplication) {
        cancel_forVPX();
    } else {
        // The button itself is the record of the cancel, which cancelLatched() reads; no other
        // flag is kept.
        port_.setEnabled(kWindow, kCancelButton, false);
    }
}

bool Progress::idleProgress() {
    if (!isModalHere()) {
        return false;
    }
    // Events are handled before the latch is read, so a click on Cancel already in the queue
    // counts in this same poll.
    port_.processEvents(std::chrono::milliseconds(0));
    return cancelLatched();
}

bool Progress::idleProgressJobOpen() {
    if (!isModalHere()) {
        return false;
    }
    // Checked before the wait, so that a job already cancelled does not lose another half second.
    if (cancelLatched()) {
        return true;
    }
    // A click on Cancel while waiting reaches cancel() through the button's action.
    port_.processEvents(kJobOpenWait);
    return cancelLatched();
}

void Progress::setProgressValue(int percent) {
    // The exchange compares and records in one step, so two threads reporting the same percent
    // cannot both pass. The sequence 41, 41, 42 is drawn twice.
    if (requestedPercent_.exchange(percent) == percent) {
        return;
    }
    if (port_.onMainThread()) {
        drawProgressValue(percent);
        return;
    }
    // The object may be gone when the main thread reaches this call; the weak pointer then no
    // longer locks and nothing is touched.
    port_.postToMainThread([this, alive = std::weak_ptr<bool>(alive_), percent] {
        if (alive.lock()) {
            drawProgressValue(percent);
        }
    });
}

void Progress::setStatusMessage(int message) {
    // Stored on the calling thread, so lastStatusMessage() answers with the new number before its
    // text is drawn, and even without a window.
    lastStatus_ = message;
    if (port_.onMainThread()) {
        showStatus(message);
        return;
    }
    port_.postToMainThread([this, alive = std::weak_ptr<bool>(alive_), message] {
        if (alive.lock()) {
            showStatus(message);
        }
    });
}

void Progress::drawProgressValue(int percent) {
    if (!hasWindow_) {
        return;
    }
    port_.setValue(kWindow, kProgressBar, percent);
    port_.setText(kWindow, kParText, percentText(percent));
}

void Progress::makeCursorTimer() {
    m_curID = 0;
    // Shows the first frame now instead of after the first interval. A repeated set-up restarts
    // the frames but keeps the timer that runs.
    changeCursor();
    if (m_cursorTimer < 0) {
        m_cursorTimer = port_.startTimer(kCursorInterval, [this] { changeCursor(); });
    }
}

void Progress::changeCursor() {
    std::int32_t frame = 1;
    // m_curID is the number of frames shown in this turn. From 0 to 6 it shows frames 1 to 7 and
    // counts on; at 7 it shows frame 8 and returns to 0, so a turn takes four seconds.
    if (m_curID >= 0 && m_curID < kCursorFrames - 1) {
        frame = m_curID + 1;
        ++m_curID;
    } else {
        frame = m_curID == kCursorFrames - 1 ? kCursorFrames : 1;
        m_curID = 0;
    }
    port_.setCursorPicture(cursorResource(frame), kCursorHotSpot);
}

void Progress::stopCursorTimer() {
    m_curID = 0;
    // The id of -1 stands for no timer, so a further call only restores the cursor again.
    if (m_cursorTimer >= 0) {
        port_.stopTimer(m_cursorTimer);
        m_cursorTimer = -1;
    }
    port_.restoreCursor();
}

bool Progress::isModalHere() const {
    return hasWindow_ && port_.modalWindow() == kWindow;
}

bool Progress::cancelLatched() const {
    return !port_.isEnabled(kWindow, kCancelButton);
}

void Progress::showStatus(std::int32_t message) {
    if (hasWindow_) {
        port_.setText(kWindow, kStatusText, strings_.text(statusKey(message)));
    }
}
