// A print run in a child process whose main dialog stays open until the test closes it or kills
// the process: the other dialog of the tests of one open dialog at a time.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <functional>

#include "entry/ui_open.h"

namespace entry_test {

class ChildDialog {
  public:
    /// Runs the plug-in with that main dialog.
    using Run = std::function<void(const plugin_entry::MainDialogRun&)>;
    /// What the dialog checks when it is closed; the child's answer.
    using Check = std::function<bool()>;

    /// Forks a child that runs the plug-in through `run` (only for tests that run no other
    /// thread); its dialog tells the test it is open, then waits to be closed and runs `atClose`.
    ChildDialog(const Run& run, const Check& atClose) {
        if (::pipe2(opened_.data(), O_CLOEXEC) != 0 || ::pipe2(closing_.data(), O_CLOEXEC) != 0) {
            return;
        }
        pid_ = ::fork();
        if (pid_ == 0) {
            bool passed = false;
            run([&](CommonInfoTable*) {
                char word = kWord;
                passed = ::write(opened_[kWriteEnd], &word, 1) == 1 &&
                         ::read(closing_[kReadEnd], &word, 1) == 1 && atClose();
            });
            ::_exit(passed ? kPassed : kFailed);
        }
        ::close(opened_[kWriteEnd]);  // the child's end: at its exit the test reads the end
        ::close(closing_[kReadEnd]);
    }
    ~ChildDialog() {
        kill(SIGKILL);
        ::close(opened_[kReadEnd]);
        ::close(closing_[kWriteEnd]);
    }
    ChildDialog(const ChildDialog&) = delete;
    ChildDialog& operator=(const ChildDialog&) = delete;

    /// True once the child's dialog is open, within a bounded time.
    bool waitUntilOpen() {
        char word = 0;
        return readable() && ::read(opened_[kReadEnd], &word, 1) == 1 && word == kWord;
    }

    /// Closes the dialog and waits, within a bounded time, for the child to end; true when its
    /// check passed and the run ended.
    bool close() {
        const char word = kWord;
        if (pid_ <= 0 || ::write(closing_[kWriteEnd], &word, 1) != 1 || !readable()) {
            return false;
        }
        int status = 0;
        const bool ended = ::waitpid(pid_, &status, 0) == pid_;
        pid_ = 0;
        return ended && WIFEXITED(status) && WEXITSTATUS(status) == kPassed;
    }

    /// Ends the child with the signal and waits for it.
    void kill(int signalNumber) {
        if (pid_ > 0) {
            ::kill(pid_, signalNumber);
            int status = 0;
            ::waitpid(pid_, &status, 0);
            pid_ = 0;
        }
    }

  private:
    static constexpr int kReadEnd = 0;
    static constexpr int kWriteEnd = 1;
    static constexpr char kWord = 'o';
    static constexpr int kPassed = 0;
    static constexpr int kFailed = 1;
    static constexpr std::chrono::milliseconds kLimit{10000};

    // Something to read from the child, or its end, within the limit.
    bool readable() const {
        pollfd child{.fd = opened_[kReadEnd], .events = POLLIN, .revents = 0};
        return ::poll(&child, 1, static_cast<int>(kLimit.count())) == 1;
    }

    std::array<int, 2> opened_{-1, -1};
    std::array<int, 2> closing_{-1, -1};
    pid_t pid_ = 0;
};

}  // namespace entry_test
