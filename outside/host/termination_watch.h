// Ends the program cleanly when it is told to (SIGINT, SIGTERM or SIGHUP) while the print dialog
// runs: a thread of its own takes down what the run set up outside the process (the printer's
// private scheduler, the driver mirror) and ends the program with exit status 128 + the signal.
// The signal handler only writes the signal's number into a pipe; handlers are reset by exec, so
// the programs the plug-in starts keep the ordinary signals.
#pragma once

#include <csignal>
#include <functional>
#include <iterator>
#include <thread>

namespace host {

class TerminationWatch {
  public:
    /// Watches until it is destroyed; `takeDown` runs on the watching thread when a signal came.
    explicit TerminationWatch(std::function<void()> takeDown);
    /// Stops watching and puts the earlier handlers back.
    ~TerminationWatch();
    TerminationWatch(const TerminationWatch&) = delete;
    TerminationWatch& operator=(const TerminationWatch&) = delete;

  private:
    static constexpr int kSignals[] = {SIGINT, SIGTERM, SIGHUP};

    void watch();

    std::function<void()> takeDown_;
    int pipe_[2] = {-1, -1};
    struct sigaction earlier_[std::size(kSignals)] = {};
    std::thread watcher_;
};

}  // namespace host
