#include "qt/xvfb_display.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "qt/test_server_process.h"

namespace qt_test {
namespace {

constexpr int kStartTimeoutMs = 10000;

}  // namespace

XvfbDisplay::XvfbDisplay(const char* screen) {
    int pipeFds[2];
    if (::pipe(pipeFds) != 0) {
        return;
    }
    // The server holds the writing end alone.
    ::fcntl(pipeFds[0], F_SETFD, FD_CLOEXEC);
    // -displayfd: the server picks a free display and writes its number to the pipe.
    // -noreset: by default the server starts afresh each time its last client leaves, and
    // drops a client that connects meanwhile; a test's clients come and go (a window search
    // polling for a program that is still connecting), so it keeps running as it is.
    pid_ = startTestServer({"Xvfb", "-displayfd", std::to_string(pipeFds[1]), "-noreset", "-screen",
                            "0", screen, "-nolisten", "tcp"});
    ::close(pipeFds[1]);
    if (pid_ < 0) {
        ::close(pipeFds[0]);
        return;
    }
    std::string number;
    pollfd ready{pipeFds[0], POLLIN, 0};
    char c = 0;
    while (::poll(&ready, 1, kStartTimeoutMs) > 0 && ::read(pipeFds[0], &c, 1) == 1 && c != '\n') {
        number.push_back(c);
    }
    ::close(pipeFds[0]);
    if (!number.empty()) {
        name_ = ":" + number;
    }
}

XvfbDisplay::~XvfbDisplay() {
    stopTestServer(pid_);
}

void useAsTheProcessDisplay(const XvfbDisplay& display) {
    if (display.name().empty()) {
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
        return;
    }
    ::setenv("DISPLAY", display.name().c_str(), 1);
    ::setenv("QT_QPA_PLATFORM", "xcb", 1);
    ::setenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/session-bus", 1);
}

}  // namespace qt_test
