// The scan of the installed proof profiles, which can take a while, on a worker thread. The
// worker only builds a new list; the list is handed over on the main thread. A scan that a newer
// one, or a rebuild made at once on the main thread, has overtaken is dropped.
#pragma once

#include <functional>

#include "helpers/kmenu.h"
#include "ui/port.h"

namespace panels {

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
};

}  // namespace panels
