// The thread of the sender's device calls.
#include "send/device_call_thread.h"

#include <pthread.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

namespace jobsender {
namespace {

// A descriptor that cannot be signalled or cleared leaves the loop to look for the status at its
// next cycle instead.
void signalReady(int descriptor) {
    const std::uint64_t one = 1;
    // Only an interrupted write is repeated; a descriptor of -1 skips the loop.
    while (descriptor >= 0 && ::write(descriptor, &one, sizeof(one)) < 0 && errno == EINTR) {
    }
}

void clearReady(int descriptor) {
    std::uint64_t count = 0;
    // One read sets the counter back to zero, and on the non-blocking descriptor an empty counter
    // ends the loop instead of waiting.
    while (descriptor >= 0 && ::read(descriptor, &count, sizeof(count)) < 0 && errno == EINTR) {
    }
}

}  // namespace

seam::Seam<DeviceCallTiming>& deviceCallTiming() {
    static const DeviceCallTiming production{.stepWait = kDeviceCallStepWait};
    static seam::Seam<DeviceCallTiming> seam(production);
    return seam;
}

DeviceCallThread::DeviceCallThread()
    : ready_(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)), thread_([this] { serve(); }) {
    ::pthread_setname_np(thread_.native_handle(), kDeviceCallThreadName);
}

DeviceCallThread::~DeviceCallThread() {
    // Without a limit, this waits until a call under way has come back, however long it takes.
    Take(std::nullopt);
    {
        const std::lock_guard lock(mutex_);
        // Set under the mutex, so serve cannot miss it between testing its condition and going to
        // sleep.
        stopping_ = true;
    }
    changed_.notify_all();
    thread_.join();
    if (ready_ >= 0) {
        ::close(ready_);
    }
}

void DeviceCallThread::Start(Call call) {
    {
        const std::lock_guard lock(mutex_);
        call_ = std::move(call);
        status_.reset();
    }
    underWay_ = true;
    changed_.notify_all();
}

std::optional<std::uint32_t> DeviceCallThread::Take(std::optional<std::chrono::milliseconds> wait) {
    if (!underWay_) {
        return std::nullopt;
    }
    std::unique_lock lock(mutex_);
    const auto cameBack = [this] { return status_.has_value(); };
    // A wait of 0 ms only looks whether the status is there.
    if (wait) {
        changed_.wait_for(lock, *wait, cameBack);
    } else {
        changed_.wait(lock, cameBack);
    }
    if (!status_) {
        // underWay_ stays true here, so a later Take can still fetch the status.
        return std::nullopt;
    }
    clearReady(ready_);
    underWay_ = false;
    return std::exchange(status_, std::nullopt);
}

void DeviceCallThread::serve() {
    std::unique_lock lock(mutex_);
    for (;;) {
        changed_.wait(lock, [this] { return stopping_ || call_; });
        // The call is looked at before stopping_, so one already handed over is still run.
        if (!call_) {
            return;  // stopping, with no call left
        }
        const Call call = std::exchange(call_, nullptr);
        // Unlocked while the call runs; otherwise Take could not return when its wait ends.
        lock.unlock();
        const std::uint32_t status = call();
        lock.lock();
        status_ = status;
        signalReady(ready_);
        changed_.notify_all();
    }
}

}  // namespace jobsender
