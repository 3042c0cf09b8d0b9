// The job's device-library calls on a thread of their own.
#include "transport/device_call.h"

#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>

#include "DovoCommonLib/ios_status.h"
#include "record/progress_channel.h"
#include "record/qdxa_info.h"
#include "transport/transport_calls.h"
#include "transport/transport_status.h"

namespace {

// Runs one call at a time for the thread that owns it.
class CallThread {
  public:
    CallThread() : thread_([this] { serve(); }) {}

    ~CallThread() {
        {
            const std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        changed_.notify_all();
        thread_.join();
    }

    CallThread(const CallThread&) = delete;
    CallThread& operator=(const CallThread&) = delete;

    void start(const DeviceCall& call) {
        {
            const std::lock_guard lock(mutex_);
            call_ = &call;
            result_.reset();
        }
        changed_.notify_one();  // the call thread is the only one waiting
    }

    /// The call's status once it has come back within `wait`; none while it runs.
    std::optional<std::uint32_t> waitFor(std::chrono::milliseconds wait) {
        std::unique_lock lock(mutex_);
        changed_.wait_for(lock, wait, [this] { return result_.has_value(); });
        return result_;
    }

  private:
    void serve() {
        std::unique_lock lock(mutex_);
        for (;;) {
            changed_.wait(lock, [this] { return stopping_ || call_ != nullptr; });
            if (call_ == nullptr) {
                return;  // stopping, with no call left
            }
            const DeviceCall* call = call_;
            call_ = nullptr;
            lock.unlock();
            const std::uint32_t result = (*call)();
            lock.lock();
            result_ = result;
            changed_.notify_one();  // the job's thread is the only one waiting
        }
    }

    std::mutex mutex_;
    std::condition_variable changed_;
    const DeviceCall* call_ = nullptr;  // the caller's, while it waits
    std::optional<std::uint32_t> result_;
    bool stopping_ = false;
    std::thread thread_;  // last: it starts serving once everything above is made
};

CallThread& callThread() {
    thread_local CallThread thread;
    return thread;
}

}  // namespace

std::uint32_t runDeviceCall(QDXA_Info& info, DeviceCall call, bool* cancelled, bool* waited) {
    CallThread& thread = callThread();
    const auto started = std::chrono::steady_clock::now();
    thread.start(call);
    std::optional<std::uint32_t> result = thread.waitFor(kDeviceCallFirstPoll);
    bool userCancelled = false;
    bool givenUp = false;
    bool waitingShown = false;
    while (!result) {
        userCancelled = userCancelled || transportCancelled(info, CancelPoll::Normal);
        // Tried again until the library takes it: an open is known to it only once under way.
        if (userCancelled && !givenUp) {
            givenUp = transportCalls().current().jobCancel(&info.jobHandle) == kIOS_NoErr;
        }
        if (!waitingShown && !userCancelled &&
            std::chrono::steady_clock::now() - started >= kDeviceCallWaitingNotice) {
            showTransportStatus(info, rastercore::kProgressStatusWaiting);
            waitingShown = true;
        }
        result = thread.waitFor(kDeviceCallPollStep);
    }
    if (cancelled != nullptr) {
        *cancelled = userCancelled;
    }
    if (waited != nullptr) {
        *waited = waitingShown;
    }
    return *result;
}
