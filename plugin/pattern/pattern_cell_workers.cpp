// The cell workers of one preview build.
#include "pattern/pattern_cell_workers.h"

#include <new>
#include <utility>

namespace pattern {

// A maximum of 0 is raised to 1. With 0, the wait in start would hold for no running workers too
// and never end.
CellWorkers::CellWorkers(ui::Port& port, std::size_t maxRunning)
    : m_port(port), m_maxRunning(maxRunning == 0 ? 1 : maxRunning) {}

CellWorkers::~CellWorkers() {
    finish();
}

void CellWorkers::start(std::function<void()> work, std::function<void()> done) {
    turnEventLoopWhile([this] { return m_running >= m_maxRunning; });
    ++m_running;
    m_threads.emplace_back([this, work = std::move(work), done = std::move(done)]() mutable {
        try {
            work();
        } catch (const std::bad_alloc&) {
            // The cell stays without an image.
        }
        // The count is lowered here, on the main thread and after done, so it needs no lock. When
        // finish sees 0, each done has returned.
        m_port.postToMainThread([this, done = std::move(done)] {
            done();
            --m_running;
        });
    });
    m_port.processEvents(std::chrono::milliseconds{0});
}

void CellWorkers::finish() {
    turnEventLoopWhile([this] { return m_running > 0; });
    // By now each thread has posted its report and has nothing left to do, so the joins barely
    // block the main thread.
    for (std::thread& thread : m_threads) {
        thread.join();
    }
    m_threads.clear();
}

void CellWorkers::turnEventLoopWhile(const std::function<bool()>& condition) {
    while (condition()) {
        m_port.processEvents(kEventWait);
    }
}

}  // namespace pattern
