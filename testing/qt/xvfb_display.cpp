#include "qt/xvfb_display.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

namespace qt_test {
namespace {

constexpr int kStartTimeoutMs = 10000;
constexpr int kExecFailed = 127;  // the server's exit status when it could not be started

}  // namespace

XvfbDisplay::XvfbDisplay(const char* screen) {
    int pipeFds[2];
    if (::pipe(pipeFds) != 0) {
        return;
    }
    const pid_t parent = ::getpid();
    pid_ = ::fork();
    if (pid_ == 0) {
        ::close(pipeFds[0]);
        // The server ends with the test, however the test ends, and holds none of its output: a
        // server left over would keep the test runner reading the output of a test that crashed
        // until the test's time-out.
        if (::prctl(PR_SET_PDEATHSIG, SIGTERM) != 0 || ::getppid() != parent) {
            ::_exit(kExecFailed);
        }
        const int nothing = ::open("/dev/null", O_RDWR | O_CLOEXEC);
        if (nothing < 0 || ::dup2(nothing, STDOUT_FILENO) < 0 ||
            ::dup2(nothing, STDERR_FILENO) < 0) {
            ::_exit(kExecFailed);
        }
        const std::string fd = std::to_string(pipeFds[1]);
        // -displayfd: the server picks a free display and writes its number to the pipe.
        // -noreset: by default the server starts afresh each time its last client leaves, and
        // drops a client that connects meanwhile; a test's clients come and go (a window search
        // polling for a program that is still connecting), so it keeps running as it is.
        ::execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-noreset", "-screen", "0", screen,
                 "-nolisten", "tcp", static_cast<char*>(nullptr));
        ::_exit(kExecFailed);
    }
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
    if (pid_ > 0) {
        ::kill(pid_, SIGTERM);
        int status = 0;
        ::waitpid(pid_, &status, 0);
    }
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
