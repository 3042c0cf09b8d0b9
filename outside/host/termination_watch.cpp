// The clean end of a dialog's run on a termination signal.
#include "termination_watch.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace host {

namespace {

constexpr unsigned char kStopWatching = 0;
constexpr int kSignalExitBase = 128;

// The pipe's writing end for the handler; one watch at a time.
int signalPipe = -1;

void noteSignal(int signal) {
    const int saved = errno;
    const auto byte = static_cast<unsigned char>(signal);
    [[maybe_unused]] const ssize_t written = ::write(signalPipe, &byte, 1);
    errno = saved;
}

}  // namespace

TerminationWatch::TerminationWatch(std::function<void()> takeDown)
    : takeDown_(std::move(takeDown)) {
    if (::pipe2(pipe_, O_CLOEXEC) != 0) {
        return;
    }
    signalPipe = pipe_[1];
    struct sigaction action = {};
    action.sa_handler = noteSignal;
    sigemptyset(&action.sa_mask);
    for (std::size_t i = 0; i < std::size(kSignals); ++i) {
        ::sigaction(kSignals[i], &action, &earlier_[i]);
    }
    watcher_ = std::thread([this] { watch(); });
}

TerminationWatch::~TerminationWatch() {
    if (!watcher_.joinable()) {
        return;
    }
    [[maybe_unused]] const ssize_t written = ::write(pipe_[1], &kStopWatching, 1);
    watcher_.join();
    for (std::size_t i = 0; i < std::size(kSignals); ++i) {
        ::sigaction(kSignals[i], &earlier_[i], nullptr);
    }
    // A signal that came as the run ended asked for what happens now anyway: the program ends.
    signalPipe = -1;
    ::close(pipe_[0]);
    ::close(pipe_[1]);
}

void TerminationWatch::watch() {
    unsigned char byte = kStopWatching;
    ssize_t got = 0;
    do {
        got = ::read(pipe_[0], &byte, 1);
    } while (got < 0 && errno == EINTR);
    if (got != 1 || byte == kStopWatching) {
        return;
    }
    takeDown_();
    ::_exit(kSignalExitBase + byte);
}

}  // namespace host
