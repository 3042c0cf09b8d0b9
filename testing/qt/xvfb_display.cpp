#include "qt/xvfb_display.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>

#include "qt/test_server_process.h"

namespace qt_test {
namespace {

using Clock = std::chrono::steady_clock;

/// Of what the server wrote on standard error, at most this many last bytes are read for the
/// line that tells why it ended.
constexpr off_t kLastWordsBytes = 4096;

/// The last line of the file `words` (what the server wrote on standard error), or empty.
std::string lastLine(int words) {
    const off_t size = ::lseek(words, 0, SEEK_END);
    if (size <= 0) {
        return "";
    }
    const off_t from = std::max<off_t>(0, size - kLastWordsBytes);
    std::string text(static_cast<std::size_t>(size - from), '\0');
    const ssize_t read = ::pread(words, text.data(), text.size(), from);
    text.resize(read > 0 ? static_cast<std::size_t>(read) : 0);
    text.erase(text.find_last_not_of(" \n\r\t") + 1);
    const std::size_t lineStart = text.rfind('\n');
    return lineStart == std::string::npos ? text : text.substr(lineStart + 1);
}

/// How the server ended, from its wait status.
std::string howItEnded(int status) {
    if (WIFEXITED(status)) {
        return "ended with status " + std::to_string(WEXITSTATUS(status));
    }
    if (WIFSIGNALED(status)) {
        return std::string("was ended by signal ") + ::strsignal(WTERMSIG(status));
    }
    return "ended";
}

}  // namespace

XvfbDisplay::XvfbDisplay(const char* screen) {
    const Clock::time_point deadline = Clock::now() + kStartTime;
    for (int tries = 0; tries < kTries && Clock::now() < deadline; ++tries) {
        if (start(screen, deadline) != Start::kEnded) {
            break;
        }
    }
}

XvfbDisplay::Start XvfbDisplay::start(const std::string& screen, Clock::time_point deadline) {
    const std::string said = "the private X display did not start: Xvfb -screen 0 " + screen;
    int pipeFds[2];
    if (::pipe(pipeFds) != 0) {
        failure_ = said + " was not run: no pipe for its display (" + std::strerror(errno) + ")";
        return Start::kCannotRun;
    }
    // What the server says, in a file of memory that it alone writes: a server left over holds no
    // output of the test's, which would keep the test runner reading the output of a test that
    // crashed until the test's time-out.
    const int words = ::memfd_create("xvfb-words", MFD_CLOEXEC);
    // The server holds the writing end alone.
    ::fcntl(pipeFds[0], F_SETFD, FD_CLOEXEC);
    // -displayfd: the server picks a free display and writes its number to the pipe.
    // -noreset: by default the server starts afresh each time its last client leaves, and
    // drops a client that connects meanwhile; a test's clients come and go (a window search
    // polling for a program that is still connecting), so it keeps running as it is.
    pid_ = startTestServer({"Xvfb", "-displayfd", std::to_string(pipeFds[1]), "-noreset", "-screen",
                            "0", screen, "-nolisten", "tcp"},
                           {}, words);
    ::close(pipeFds[1]);
    if (pid_ < 0) {
        failure_ = said + " was not run: " + std::strerror(errno);
        ::close(pipeFds[0]);
        if (words >= 0) {
            ::close(words);
        }
        return Start::kCannotRun;
    }

    // The number comes as one line; the pipe ends early when the server ends.
    std::string number;
    bool told = false;
    bool closed = false;
    pollfd ready{pipeFds[0], POLLIN, 0};
    while (!told && !closed) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        if (left.count() <= 0) {
            break;
        }
        const int polled = ::poll(&ready, 1, static_cast<int>(left.count()));
        if (polled < 0 && errno == EINTR) {
            continue;
        }
        char c = 0;
        if (polled <= 0) {
            break;
        }
        if (::read(pipeFds[0], &c, 1) != 1) {
            closed = true;
        } else if (c == '\n') {
            told = true;
        } else {
            number.push_back(c);
        }
    }
    ::close(pipeFds[0]);
    Start outcome = Start::kStarted;
    if (told && !number.empty()) {
        name_ = ":" + number;
        failure_.clear();
    } else if (!closed) {
        ::kill(pid_, SIGTERM);
        ::waitpid(pid_, nullptr, 0);
        pid_ = -1;
        failure_ = said + " told no display within " + std::to_string(kStartTime.count()) + " s";
        outcome = Start::kTimedOut;
    } else {
        int status = 0;
        ::waitpid(pid_, &status, 0);
        pid_ = -1;
        if (WIFEXITED(status) && WEXITSTATUS(status) == kServerNotRun) {
            failure_ = said + " could not be run (the Debian package xvfb installs it)";
            outcome = Start::kCannotRun;
        } else {
            const std::string line = words >= 0 ? lastLine(words) : "";
            failure_ = said + " " + howItEnded(status) + " before it told its display" +
                       (line.empty() ? "" : ", saying: " + line);
            outcome = Start::kEnded;
        }
    }
    if (words >= 0) {
        ::close(words);
    }
    return outcome;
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
