// CLibAdminThread: the queue owner's administration thread for one USB printer. It holds the
// printer's administration connection and serves the printer's operation queue, whoever put the
// operations there, until a stop operation arrives, it is aborted, or the library is torn down.
//
// A connection whose exchange broke (a transfer failed, or the printer's answer did not come in
// time) is closed at once and opened again for the next request, so that one broken exchange
// fails that request alone.
//
// Its state, reported through a condition: 0 not running, 1 running (or about to end after its
// connection failed), 2 paused between operations, 3 ended. Job transfers pause it, so that job
// data and queued requests never interleave on the printer's connection. The waits for its state
// honour the caller's wait limit (transport/wait_limit.h). Each of the thread's exchanges with the
// printer (the connection's open and close, each operation) runs under a limit of its own: an
// operation whose requester stopped waiting is given up, and a caller whose limit has ended its
// waits (a cancelled job's) and stops the thread gives up every exchange left, so that the thread
// ends at once.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

#include "address/printer_address.h"
#include "core/core_context.h"
#include "registry/lib_device_info.h"
#include "transport/wait_limit.h"

class CLibAdminThread {
  public:
    enum Condition : int { kNotRunning = 0, kRunning = 1, kPaused = 2, kEnded = 3 };

    static constexpr std::chrono::seconds kWaitLimit{60};

    /// A thread for the printer of `deviceInfo` (the thread works on it, so it should be a view
    /// of its own) that serves while `mapping` is true. Null without a view or an address.
    static std::unique_ptr<CLibAdminThread> initWithDeviceInfo(
        std::unique_ptr<CLibDeviceInfo> deviceInfo, CLibPrinterAddress* printerAddress,
        const std::atomic<bool>* mapping);

    /// Aborts a thread that still runs.
    ~CLibAdminThread();
    CLibAdminThread(const CLibAdminThread&) = delete;
    CLibAdminThread& operator=(const CLibAdminThread&) = delete;

    /// Starts the thread and waits (up to 60 s) until it has opened the administration
    /// connection: the open's status, or 22998 when a thread exists already or it does not
    /// answer.
    std::uint32_t start();
    /// Asks the thread to pause between operations and waits (up to 60 s) until it has; false
    /// without a thread or when it does not pause in time.
    bool pause();
    /// Lets a paused thread go on; false without a thread or when it does not answer in time.
    bool resume();
    /// Asks the thread to end, waits (up to 60 s) until it has closed its connection, and joins
    /// it.
    void abort();

    /// Gives up the operation `identifier` if the thread is performing it: its exchange with the
    /// printer ends at once. For a requester that stopped waiting for the operation's answer.
    void giveUpOperation(double identifier);

    int condition() const;

  private:
    CLibAdminThread(std::unique_ptr<CLibDeviceInfo> deviceInfo,
                    device::PrinterAddressRef printerAddress, const std::atomic<bool>* mapping)
        : deviceInfo_(std::move(deviceInfo)),
          printerAddress_(std::move(printerAddress)),
          mapping_(mapping) {}

    void threadBody();
    /// Serves one operation: performs it on the connection, opened first when an earlier
    /// exchange broke it. A connection whose exchange breaks (LibConnectorAdminBroke) answers no
    /// more: it is closed, to be opened again for the next request. The library status of the
    /// operation, or of the open that failed.
    std::uint32_t serve(const CLibOperationTask& operation);
    /// Performs one operation on the connection: its library status.
    std::uint32_t perform(const CLibOperationTask& operation);
    /// Closes the connection when one is open.
    std::uint32_t closeConnection();
    void setCondition(int condition);
    bool waitForCondition(int condition);
    /// Ends the thread and joins it.
    void stop();
    /// Runs `exchange` on the thread under a limit of its own, as the exchange of `operation` (0
    /// for the connection's open and close).
    template <class Exchange>
    std::uint32_t runExchange(double operation, Exchange exchange);

    std::unique_ptr<CLibDeviceInfo> deviceInfo_;
    device::PrinterAddressRef printerAddress_;
    const std::atomic<bool>* mapping_;
    std::thread thread_;
    mutable std::mutex conditionMutex_;
    std::condition_variable conditionChanged_;
    int condition_ = kNotRunning;
    std::atomic<bool> cancelled_{false};
    std::atomic<bool> pauseRequestFlag_{false};
    std::uint32_t startingError_ = 0;
    CoreContext* connection_ = nullptr;
    std::mutex exchangeMutex_;                        // guards the three below
    std::optional<device::WaitLimit> exchangeLimit_;  // of the exchange under way, or the last
    double exchangeOperation_ = 0;
    bool givingUpExchanges_ = false;  // every exchange from now on is given up at once
};
