// The scan of the installed proof profiles, which can take a while, on a worker thread. The
// worker only builds a new list; the list is handed over on the main thread. A scan that a newer
// one, or a rebuild made at once on the main thread, has overtaken is dropped.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

#include "helpers/kmenu.h"
#include "ui/port.h"

namespace panels {

/// A new list of the installed proof profiles (ConstructProofProfileMenu), owned by the caller;
/// an empty list when the scan fails, null only when no list can be made.
MenuDataArray scanProofProfiles();

class ProofProfileScan {
  public:
    /// Takes the finished list (owned by the receiver) on the main thread.
    using Delivery = std::function<void(MenuDataArray list)>;

    explicit ProofProfileScan(ui::Port& port);
    /// Stops as stop() does.
    ~ProofProfileScan();
    ProofProfileScan(const ProofProfileScan&) = delete;
    ProofProfileScan& operator=(const ProofProfileScan&) = delete;

    /// Starts a scan whose list goes to `deliver`, overtaking any scan still running.
    void start(Delivery deliver);
    /// Drops the list of any scan still running or waiting for the main thread.
    void overtake();
    /// Overtakes, then waits for the worker to end; no delivery follows.
    void stop();

  private:
    /// What a scan's hand-over on the main thread checks, shared with the calls it posts so
    /// that a hand-over that runs after the scanner is gone finds its scan overtaken.
    struct Generation {
        std::atomic<std::uint64_t> current{0};
    };
    struct Worker {
        std::thread thread;
        std::shared_ptr<std::atomic<bool>> finished;
    };

    /// Joins the workers that have ended.
    void reapFinishedWorkers();

    ui::Port& m_port;
    std::shared_ptr<Generation> m_generation = std::make_shared<Generation>();
    std::vector<Worker> m_workers;  ///< touched on the main thread only
};

}  // namespace panels
