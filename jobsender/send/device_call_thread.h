// The sender's device-library calls on a thread of their own. A printer can keep a call waiting
// for seconds: a write waits for room up to its limit, the status question to a printer that
// stopped answering waits out its exchange, a close waits for the last bytes to be taken. A step
// starts its call and waits for it only a moment; a call that takes longer is left to come back
// while the processing loop serves events, and the step that its coming back wakes takes its
// status. One call runs at a
// time and the library's job functions are called through this thread alone, so the library's
// one-thread-at-a-time rule holds; IOS_JobCancel, which may come from another thread, gives the
// call under way up.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>

#include "seam/seam.h"

namespace jobsender {

/// How long a step waits for the call it started before it leaves the call to a later step: a
/// printer that takes its data at once answers within it, and no event waits longer for a step.
inline constexpr std::chrono::milliseconds kDeviceCallStepWait{5};
/// The name of the thread, as the system shows it.
inline constexpr const char* kDeviceCallThreadName = "device calls";

/// The step's wait in use: kDeviceCallStepWait unless a test put another in place; none waits
/// until the call comes back.
struct DeviceCallTiming {
    std::optional<std::chrono::milliseconds> stepWait;
};
seam::Seam<DeviceCallTiming>& deviceCallTiming();

class DeviceCallThread {
  public:
    using Call = std::function<std::uint32_t()>;

    DeviceCallThread();
    /// Waits for the call under way, if any, then ends the thread.
    ~DeviceCallThread();
    DeviceCallThread(const DeviceCallThread&) = delete;
    DeviceCallThread& operator=(const DeviceCallThread&) = delete;

    /// Starts `call`; no call is under way.
    void Start(Call call);
    /// A call was started whose status has not been taken yet.
    bool UnderWay() const { return underWay_; }
    /// The status of the call under way, taken once it has come back within `wait` (none: however
    /// long it takes); none while it runs.
    std::optional<std::uint32_t> Take(std::optional<std::chrono::milliseconds> wait);
    /// A descriptor that polls readable while the status of a call that came back waits to be
    /// taken; -1 when none could be made.
    int Descriptor() const { return ready_; }

  private:
    void serve();

    std::mutex mutex_;
    std::condition_variable changed_;
    Call call_;  // the call to run, until the thread takes it
    std::optional<std::uint32_t> status_;
    bool underWay_ = false;  // read and written by the starting thread only
    bool stopping_ = false;
    int ready_ = -1;
    std::thread thread_;  // last: it starts serving once everything above is made
};

}  // namespace jobsender
