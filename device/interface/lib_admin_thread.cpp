// The queue owner's administration thread.
#include "interface/lib_admin_thread.h"

#include "DovoCommonLib/ios_status.h"
#include "interface/lib_connector.h"
#include "registry/lib_settings.h"

namespace {

// Takes fractions, so a setting of 0.25 gives a sleep of 250 ms.
std::chrono::duration<double> seconds(double value) {
    return std::chrono::duration<double>(value);
}

}  // namespace

// The flag behind `mapping` is kept by pointer and read on the thread, so it must outlive the
// thread.
std::unique_ptr<CLibAdminThread> CLibAdminThread::initWithDeviceInfo(
    std::unique_ptr<CLibDeviceInfo> deviceInfo, CLibPrinterAddress* printerAddress,
    const std::atomic<bool>* mapping) {
    if (!deviceInfo || printerAddress == nullptr || mapping == nullptr) {
        return nullptr;
    }
    return std::unique_ptr<CLibAdminThread>(new CLibAdminThread(
        std::move(deviceInfo), device::PrinterAddressRef::retain(printerAddress), mapping));
}

CLibAdminThread::~CLibAdminThread() {
    abort();
}

int CLibAdminThread::condition() const {
    std::lock_guard lock(conditionMutex_);
    return condition_;
}

void CLibAdminThread::setCondition(int condition) {
    std::lock_guard lock(conditionMutex_);
    condition_ = condition;
    conditionChanged_.notify_all();
}

// Waits for exactly this value; a later state does not count as having reached it. The wait ends
// at 60 s or at the calling thread's own limit, whichever comes first.
bool CLibAdminThread::waitForCondition(int condition) {
    std::unique_lock lock(conditionMutex_);
    return device::waitWithinLimit(conditionChanged_, lock, device::WaitClock::now() + kWaitLimit,
                                   [&] { return condition_ == condition; });
}

void CLibAdminThread::stop() {
    cancelled_ = true;
    // Two cases are covered under the mutex. An exchange already under way is abandoned here, and
    // one that starts later sees givingUpExchanges_ in runExchange and starts abandoned. Without
    // both, the join could wait out a whole exchange.
    if (device::waitLimitReached()) {
        const std::lock_guard lock(exchangeMutex_);
        givingUpExchanges_ = true;
        if (exchangeLimit_) {
            exchangeLimit_->abandon();
        }
    }
    thread_.join();
}

void CLibAdminThread::giveUpOperation(double identifier) {
    const std::lock_guard lock(exchangeMutex_);
    // 0 marks the connection's open and close, which no requester may give up. The identifier must
    // match, so that a late call does not end the exchange of the next operation.
    if (exchangeLimit_ && identifier != 0 && exchangeOperation_ == identifier) {
        exchangeLimit_->abandon();
    }
}

template <class Exchange>
std::uint32_t CLibAdminThread::runExchange(double operation, Exchange exchange) {
    device::WaitLimit* limit = nullptr;
    {
        const std::lock_guard lock(exchangeMutex_);
        // The limit lives in the member so that other threads can abandon it under the mutex. The
        // pointer stays valid outside the lock because only the administration thread, through
        // this method, replaces the limit, and it does so only between exchanges.
        limit = &exchangeLimit_.emplace();
        exchangeOperation_ = operation;
        if (givingUpExchanges_) {
            limit->abandon();
        }
    }
    const device::WaitLimitScope scope(limit);
    return exchange();
}

std::uint32_t CLibAdminThread::start() {
    // A thread that ended by itself, after a stop operation for instance, is still joinable, so
    // start is refused until abort has joined it.
    if (thread_.joinable()) {
        return kIOS_ErrInternal;
    }
    startingError_ = 0;
    cancelled_ = false;
    setCondition(kNotRunning);
    // Reset while no thread exists, so that giving up in an earlier run does not abandon the new
    // thread's open.
    givingUpExchanges_ = false;
    thread_ = std::thread(&CLibAdminThread::threadBody, this);
    const bool answered = waitForCondition(kRunning);
    // startingError_ is read only after the thread has set its condition; the condition's mutex
    // makes the value visible here. After a timeout the thread may still be writing it, so it is
    // not read.
    const std::uint32_t status = answered ? startingError_ : kIOS_ErrInternal;
    if (status != kIOS_NoErr) {
        // Joins the failed thread, which leaves the object ready for another start.
        stop();
    }
    return status;
}

bool CLibAdminThread::pause() {
    if (!thread_.joinable()) {
        return false;
    }
    // Only the call that raises the flag waits for the thread.
    if (pauseRequestFlag_.exchange(true)) {
        return true;
    }
    if (!waitForCondition(kPaused)) {
        // Withdraws the request. Otherwise the thread would pause once its long operation ended,
        // with no caller knowing that it had to be resumed.
        pauseRequestFlag_ = false;
        return false;
    }
    return true;
}

bool CLibAdminThread::resume() {
    if (!thread_.joinable()) {
        return false;
    }
    if (!pauseRequestFlag_.exchange(false)) {
        return true;
    }
    if (!waitForCondition(kRunning)) {
        // Puts the request back, so that a later resume finds it and tries again.
        pauseRequestFlag_ = true;
        return false;
    }
    return true;
}

void CLibAdminThread::abort() {
    if (!thread_.joinable()) {
        return;
    }
    cancelled_ = true;
    // The result is not needed, since stop joins the thread either way. A paused thread also gets
    // here: it sees cancelled_ after its current pausing sleep.
    waitForCondition(kEnded);
    stop();
}

std::uint32_t CLibAdminThread::perform(const CLibOperationTask& operation) {
    const bool withTickets =
        operation.inputTicket() != nullptr && operation.outputTicket() != nullptr;
    switch (operation.type()) {
        case kCLibOperationGet:
            return withTickets ? LibConnectorAdminGetInfo(connection_, operation.inputTicket(),
                                                          operation.outputTicket())
                               : kIOS_ErrInternal;
        case kCLibOperationSet:
            return withTickets ? LibConnectorAdminSetInfo(connection_, operation.inputTicket(),
                                                          operation.outputTicket())
                               : kIOS_ErrInternal;
        case kCLibOperationControl:
            return withTickets ? LibConnectorAdminControlInfo(connection_, operation.inputTicket(),
                                                              operation.outputTicket())
                               : kIOS_ErrInternal;
        case kCLibOperationStop:
            // Only raises the flag. The thread still posts this operation's answer and then leaves
            // its loop.
            cancelled_ = true;
            return kIOS_NoErr;
        default:
            return kIOS_ErrInternal;  // unknown, or its ticket files were lost
    }
}

std::uint32_t CLibAdminThread::serve(const CLibOperationTask& operation) {
    // A stop needs no printer, so it does not reopen a broken connection. When the open fails,
    // connection_ stays null and the next request tries again.
    if (connection_ == nullptr && operation.type() != kCLibOperationStop) {
        if (const std::uint32_t opened = LibConnectorAdminOpen(&connection_, printerAddress_.get());
            opened != kIOS_NoErr) {
            return opened;
        }
    }
    const std::uint32_t result = perform(operation);
    // The close runs inside the same exchange, and so under the same limit, as the operation that
    // broke the connection.
    if (LibConnectorAdminBroke(result)) {
        closeConnection();
    }
    return result;
}

std::uint32_t CLibAdminThread::closeConnection() {
    if (connection_ == nullptr) {
        return kIOS_NoErr;
    }
    const std::uint32_t status = LibConnectorAdminClose(connection_);
    // Cleared whatever the close returned, because LibConnectorAdminClose has deleted the context.
    connection_ = nullptr;
    return status;
}

void CLibAdminThread::threadBody() {
    const CLibSettings& settings = CLibSettings::sharedSettings();
    // Both intervals are read once, so a changed setting takes effect with the next thread.
    const auto dequeueInterval = seconds(settings.dequeueInterval());
    const auto pausingInterval = seconds(settings.pausingInterval());
    startingError_ =
        runExchange(0, [&] { return LibConnectorAdminOpen(&connection_, printerAddress_.get()); });
    if (startingError_ != kIOS_NoErr) {
        // This path never reaches kEnded, which is why start ends it with stop, a plain join, and
        // not with abort.
        cancelled_ = true;
        setCondition(kRunning);  // the starter reads the error
        return;
    }
    setCondition(kRunning);
    while (!cancelled_) {
        // Checked between operations only, so an operation under way is finished before the thread
        // reports kPaused.
        if (pauseRequestFlag_) {
            if (condition() != kPaused) {
                setCondition(kPaused);
            }
            std::this_thread::sleep_for(pausingInterval);
            continue;
        }
        if (condition() != kRunning) {
            setCondition(kRunning);
        }
        if (!*mapping_) {
            break;
        }
        std::unique_ptr<CLibOperationTask> operation;
        const std::uint32_t dequeued = deviceInfo_->dequeueOperation(operation);
        if (dequeued != kCLibDeviceInfoNoErr) {
            // Empty, or a head that cannot be read yet: never poll without a pause.
            std::this_thread::sleep_for(dequeueInterval);
            continue;
        }
        const std::uint32_t result =
            runExchange(operation->identifier(), [&] { return serve(*operation); });
        // Checked again because the library may have been torn down during the exchange; the
        // answer is then dropped and deviceInfo_ is not touched.
        if (!*mapping_) {
            break;
        }
        // Takes the operation over, so `operation` is empty from here on and the exchange has to
        // come first.
        CLibCompleteTask complete(std::move(operation));
        complete.setError(result);
        deviceInfo_->addCompleteTask(complete);
    }
    // kEnded follows only after the close, so a caller waiting in abort also waits for the
    // connection to be closed.
    setCondition(kNotRunning);
    runExchange(0, [&] { return closeConnection(); });
    setCondition(kEnded);
}
