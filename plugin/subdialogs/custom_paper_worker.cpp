/*
 * Builds the standard paper list on a thread of its own and hands it to the main thread exactly
 * once at most. The finished list waits in a shared Handover, from which either the posted call or
 * an impatient take() removes it. The posted call holds no pointer to the worker, so it may run
 * after the worker is gone.
 */
#include "subdialogs/custom_paper_worker.h"

#include <mutex>
#include <utility>

namespace subdialogs {

/// What the worker, the call it posts and the dialog share.
struct CustomPaperWorker::Handover {
    std::mutex mutex;
    std::optional<PaperList> papers;  ///< the finished list until it is handed over
    bool cancelled = false;
};

CustomPaperWorker::CustomPaperWorker(ui::Port& port) : m_port(port) {}

CustomPaperWorker::~CustomPaperWorker() {
    stop();
}

void CustomPaperWorker::start(std::int32_t printerID, Delivery deliver) {
    stop();
    auto handover = std::make_shared<Handover>();
    m_handover = handover;
    m_thread = std::thread([&port = m_port, handover, printerID, deliver = std::move(deliver)] {
        PaperList papers = standardPapers(printerID);
        {
            const std::scoped_lock lock(handover->mutex);
            handover->papers = std::move(papers);
        }
        port.postToMainThread([handover, deliver] {
            // Moved out under the lock but delivered after it is released, so the receiver may
            // call take() without a deadlock.
            std::optional<PaperList> finished;
            {
                const std::scoped_lock lock(handover->mutex);
                if (handover->cancelled) {
                    return;
                }
                finished = std::exchange(handover->papers, std::nullopt);
            }
            if (finished) {
                deliver(std::move(*finished));
            }
        });
    });
}

std::optional<PaperList> CustomPaperWorker::take() {
    if (m_thread.joinable()) {
        m_thread.join();
    }
    if (m_handover == nullptr) {
        return std::nullopt;
    }
    const std::scoped_lock lock(m_handover->mutex);
    return std::exchange(m_handover->papers, std::nullopt);
}

void CustomPaperWorker::stop() {
    if (m_handover != nullptr) {
        const std::scoped_lock lock(m_handover->mutex);
        m_handover->cancelled = true;
    }
    // The lock above has ended by now; joining while holding it would block a thread that still
    // has to store its list.
    if (m_thread.joinable()) {
        m_thread.join();
    }
    m_handover.reset();
}

}  // namespace subdialogs
