#include "screenshot_session.h"

#include <cstdlib>

#include "ui/thread_pool_end.h"

namespace dialogs_qt_test {

ScreenshotSession::ScreenshotSession(std::string program, std::filesystem::path folder)
    : program_(std::move(program)), folder_(std::move(folder)) {
    if (display_.name().empty()) {
        return;
    }
    ::setenv("DISPLAY", display_.name().c_str(), 1);
    ::setenv("QT_QPA_PLATFORM", "xcb", 1);
    // No desktop session here: without a bus address libdbus would start one for the X display.
    ::setenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/session-bus", 1);
    argv_[0] = program_.data();
    application_ = std::make_unique<QApplication>(argc_, argv_);
    std::filesystem::create_directories(folder_);
}

ScreenshotSession::~ScreenshotSession() {
    application_.reset();
    ui::waitForPoolWorkersToLeave();
}

}  // namespace dialogs_qt_test
