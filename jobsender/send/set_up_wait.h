// The sender's wait for the device library when a job's open finds it cannot be set up: its
// printer registry has no room on the disk of its caches folder, say. The job stays at the head
// of the queue and in the spool, shown as waiting with what it waits for, and its open is tried
// again after a pause for as long as it takes, as for a printer that is offline: room made on the
// disk lets the job go out without anyone's help, and a queue stopped by the wait would need a
// person's restart for a trouble that has gone.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>

#include "seam/seam.h"

namespace jobsender {

/// Pause between two opens while the device library cannot be set up.
inline constexpr std::chrono::seconds kSetUpRetryPause{5};

/// The pause in use: kSetUpRetryPause unless a test put a shorter one in place.
struct SetUpWaitTiming {
    std::chrono::milliseconds retryPause;
};
seam::Seam<SetUpWaitTiming>& setUpWaitTiming();

class SetUpWait {
  public:
    using Clock = std::chrono::steady_clock;

    /// What a job waits for while its open fails with `status`, a set-up failure
    /// (IOS_IsSetUpFailure): room on the disk of the folder that the device library names, else
    /// the library's set-up.
    static std::string WaitReason(std::uint32_t status);

    /// Whether the next open is due at `now`.
    bool Due(Clock::time_point now) const { return now >= nextOpen_; }
    /// An open at `now` found the library not set up: the next one follows after the pause.
    void Failed(Clock::time_point now) { nextOpen_ = now + setUpWaitTiming().current().retryPause; }
    /// An open went through, or the job left the sender: no wait.
    void Reset() { *this = SetUpWait(); }

  private:
    Clock::time_point nextOpen_{};
};

}  // namespace jobsender
