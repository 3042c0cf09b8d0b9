#include "screenshot_session.h"

#include "qt/qt_environment.h"
#include "ui/thread_pool_end.h"

namespace dialogs_qt_test {

ScreenshotSession::ScreenshotSession(std::string program, std::filesystem::path folder)
    : program_(std::move(program)), folder_(std::move(folder)) {
    if (display_.name().empty()) {
        return;
    }
    qt_test::changeEnvironmentUnderQtsLock();
    qputenv("DISPLAY", QByteArray::fromStdString(display_.name()));
    qputenv("QT_QPA_PLATFORM", "xcb");
    // No desktop session here: without a bus address libdbus would start one for the X display.
    qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/session-bus");
    argv_[0] = program_.data();
    application_ = std::make_unique<QApplication>(argc_, argv_);
    std::filesystem::create_directories(folder_);
}

ScreenshotSession::~ScreenshotSession() {
    application_.reset();
    ui::waitForPoolWorkersToLeave();
}

}  // namespace dialogs_qt_test
