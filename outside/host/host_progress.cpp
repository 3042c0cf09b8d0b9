// The host stand-in's progress display.
#include "host_progress.h"

namespace host {

// 0 means that no signal came, as signal numbers are positive. The type is one that a signal
// handler may write.
volatile std::sig_atomic_t interruptRequested = 0;

namespace {

constexpr int kInterrupts[] = {SIGINT, SIGTERM};

// Only stores the number, since little else is allowed inside a signal handler; the print notices
// it through cancelRequested().
extern "C" void onInterrupt(int signal) {
    interruptRequested = signal;
}

void handleInterrupts(void (*handler)(int)) {
    // The zeroed flags leave SA_RESTART off, so a blocking system call may return early with EINTR
    // when one of the signals arrives.
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    for (const int signal : kInterrupts) {
        sigaction(signal, &action, nullptr);
    }
}

}  // namespace

void catchInterrupts() {
    handleInterrupts(onInterrupt);
}

void releaseInterrupts() {
    handleInterrupts(SIG_DFL);
    // The default action has to be back before the signal is raised again, or it would only be
    // recorded once more. After a SIGINT during the print, the program thus ends here as
    // interrupted.
    if (interruptRequested != 0) {
        std::raise(interruptRequested);
    }
}

const char* statusText(int message) {
    switch (message) {
        case rastercore::kProgressStatusWaiting:
            return "waiting for the printer";
        case rastercore::kProgressStatusPrinting:
            return "printing";
        case rastercore::kProgressStatusOffline:
            return "printer offline";
        case rastercore::kProgressStatusAnotherUser:
            return "printer used by another user";
        case rastercore::kProgressStatusPrinterError:
            return "printer error";
        case rastercore::kProgressStatusSpooling:
            return "spooling";
        default:
            return "status";
    }
}

void ProgressDisplay::progress(int percent) {
    // Stored whatever the line style, because the cancel percentage is compared with it even when
    // nothing is shown.
    lastPercent_ = percent;
    switch (lines_) {
        case ProgressLines::inPlace:
            out_ << "\rprinting " << percent << " %" << std::flush;
            lineOpen_ = true;
            break;
        case ProgressLines::quarters:
            if (percent >= nextQuarter_) {
                out_ << "printing " << percent << " %" << std::endl;
                // Moves to the next quarter above the value: after 60 it is (60 / 25 + 1) * 25 =
                // 75, so a jump over 25 and 50 gives one line, not two.
                nextQuarter_ = (percent / kQuarter + 1) * kQuarter;
            }
            break;
        case ProgressLines::none:
            break;
    }
}

void ProgressDisplay::status(int message) {
    // Only a change is shown, so repeated reports of one status give one line. An open progress
    // line is ended first, or the status would be written into it.
    const bool changed = lastStatus_.exchange(message) != message;
    if (lines_ != ProgressLines::none && changed) {
        finish();
        out_ << statusText(message) << std::endl;
    }
}

bool ProgressDisplay::cancelRequested() const {
    return interruptRequested != 0 || (cancelAt_ && lastPercent_.load() >= *cancelAt_);
}

void ProgressDisplay::finish() {
    if (lineOpen_) {
        out_ << std::endl;
        lineOpen_ = false;
    }
}

}  // namespace host
