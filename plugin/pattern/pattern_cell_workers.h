// The worker threads that make the cell images of one preview build: at most a given number run
// at once, each on a thread of its own, while the main thread turns the port's event loop so that
// the dialog stays responsive. What a worker reports runs on the main thread, and the build waits
// until every worker's thread has ended before it lets go of what they read.
#pragma once

#include <atomic>
#include <chrono>
#include <cstddef>
#include <functional>
#include <thread>
#include <vector>

#include "ui/port.h"

namespace pattern {

class CellWorkers {
  public:
    /// How long one turn of the event loop waits for an event while the workers run.
    static constexpr std::chrono::milliseconds kEventWait{5};

    CellWorkers(ui::Port& port, std::size_t maxRunning);
    /// Waits for the workers still running (finish).
    ~CellWorkers();
    CellWorkers(const CellWorkers&) = delete;
    CellWorkers& operator=(const CellWorkers&) = delete;

    /// Turns the event loop until fewer than the maximum run, then runs `work` on a new thread
    /// and turns the loop once; `done` runs on the main thread once `work` has returned. Main
    /// thread only.
    void start(std::function<void()> work, std::function<void()> done);
    /// Turns the event loop until every started worker has ended and its `done` has run, then
    /// joins their threads. Main thread only.
    void finish();
    /// Workers started whose `done` has not run yet.
    std::size_t running() const { return m_running; }

  private:
    void turnEventLoopWhile(const std::function<bool()>& condition);

    ui::Port& m_port;
    std::size_t m_maxRunning;
    std::size_t m_running = 0;  ///< changed on the main thread only
    std::vector<std::thread> m_threads;
};

}  // namespace pattern
