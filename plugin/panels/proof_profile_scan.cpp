/*
 * Builds the list of proof profiles on a worker thread and passes it to a callback on the main
 * thread. A shared counter tells scans apart: start, overtake and stop each raise it, and a list
 * is delivered only while its scan's number is current. For example, scan 1 is dropped once a
 * second start raises the counter to 2.
 */
#include "panels/proof_profile_scan.h"

#include <utility>

#include "profiles/profile_menu.h"

namespace panels {
namespace {

/// A scanned list on its way to the main thread; disposed of unless it was handed over, also
/// when the posted call is dropped unrun.
class PendingList {
  public:
    explicit PendingList(MenuDataArray list) : m_list(list) {}
    ~PendingList() { KMenu::DisposeMenuData(&m_list); }
    PendingList(const PendingList&) = delete;
    PendingList& operator=(const PendingList&) = delete;

    // Leaves null behind, so the destructor no longer holds the list the receiver now owns.
    MenuDataArray take() { return std::exchange(m_list, nullptr); }

  private:
    MenuDataArray m_list;
};

}  // namespace

MenuDataArray scanProofProfiles() {
    MenuDataArray list = nullptr;
    if (KMenu::NewMenuData(&list) != 0) {
        return nullptr;
    }
    std::int32_t count = 0;
    ConstructProofProfileMenu(&count, list);
    return list;
}

ProofProfileScan::ProofProfileScan(ui::Port& port) : m_port(port) {}

ProofProfileScan::~ProofProfileScan() {
    stop();
}

void ProofProfileScan::start(Delivery deliver) {
    reapFinishedWorkers();
    const std::uint64_t scan = ++m_generation->current;
    auto finished = std::make_shared<std::atomic<bool>>(false);
    // The port is captured by reference and must outlive the worker, which stop joins.
    std::thread thread([&port = m_port, generation = m_generation, scan, finished,
                        deliver = std::move(deliver)]() mutable {
        auto list = std::make_shared<PendingList>(scanProofProfiles());
        // A scan overtaken while it ran posts nothing.
        if (generation->current == scan) {
            port.postToMainThread([generation, scan, list, deliver = std::move(deliver)] {
                // Tested again because the scan can be overtaken between the posting and this
                // call.
                if (generation->current == scan) {
                    deliver(list->take());
                }
            });
        }
        *finished = true;
    });
    m_workers.push_back({std::move(thread), std::move(finished)});
}

void ProofProfileScan::overtake() {
    ++m_generation->current;
}

void ProofProfileScan::stop() {
    overtake();
    for (Worker& worker : m_workers) {
        worker.thread.join();
    }
    m_workers.clear();
}

void ProofProfileScan::reapFinishedWorkers() {
    std::erase_if(m_workers, [](Worker& worker) {
        if (!*worker.finished) {
            return false;
        }
        // Destroying a joinable std::thread ends the program, so the join precedes the erase.
        worker.thread.join();
        return true;
    });
}

}  // namespace panels
