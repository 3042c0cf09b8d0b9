// The worker that builds the custom paper dialog's standard sizes, which asks the model-information
// bundle and can take a while. The worker only builds the list; the list is handed over on the
// main thread, once, either through the call the worker posts there or at once when the dialog
// needs it earlier (take). Nothing is handed over after the worker object is gone, and no thread
// outlives it.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <thread>

#include "subdialogs/custom_paper_list.h"
#include "ui/port.h"

namespace subdialogs {

class CustomPaperWorker {
  public:
    /// Takes the finished list on the main thread.
    using Delivery = std::function<void(PaperList papers)>;

    explicit CustomPaperWorker(ui::Port& port);
    /// Cancels the hand-over and waits for the worker to end.
    ~CustomPaperWorker();
    CustomPaperWorker(const CustomPaperWorker&) = delete;
    CustomPaperWorker& operator=(const CustomPaperWorker&) = delete;

    /// Starts building the standard sizes of the model `printerID`, for `deliver`; a build
    /// started before is waited for and dropped.
    void start(std::int32_t printerID, Delivery deliver);
    /// Waits for the build and answers its list now, in place of the posted hand-over; none
    /// when no build is waiting to be handed over.
    std::optional<PaperList> take();

  private:
    struct Handover;
    /// Cancels the waiting hand-over and joins the worker.
    void stop();

    ui::Port& m_port;
    std::shared_ptr<Handover> m_handover;
    std::thread m_thread;
};

}  // namespace subdialogs
