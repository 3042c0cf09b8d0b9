// The sender's wait for the device library when a job's open finds it cannot be set up: its
// printer registry has no room on the disk of its caches folder, say. The job stays at the head
// of the queue and in the spool, and its open is tried again after a pause, a bounded number of
// times; room made on the disk meanwhile lets the job go out without anyone's help.
#pragma once

#include <chrono>
#include <cstdint>

namespace jobsender {

/// Pause between two opens while the device library cannot be set up, and how many opens in a
/// row may find it so before the queue stops: half an hour in all.
inline constexpr std::chrono::seconds kSetUpRetryPause{5};
inline constexpr int kSetUpAttempts = 360;

class SetUpWait {
  public:
    using Clock = std::chrono::steady_clock;

    /// Whether an open's `status` says that the device library could not be set up.
    static bool IsSetUpFailure(std::uint32_t status);

    /// Whether the next open is due at `now`.
    bool Due(Clock::time_point now) const { return now >= nextOpen_; }
    /// Counts an open at `now` that found the library not set up and sets the next open after the
    /// pause; false once kSetUpAttempts in a row have: the wait is over.
    bool Failed(Clock::time_point now);
    /// Opens that found the library not set up, in a row.
    int Failures() const { return failures_; }
    /// An open went through, or the job left the sender: no wait.
    void Reset() { *this = SetUpWait(); }

  private:
    int failures_ = 0;
    Clock::time_point nextOpen_{};
};

}  // namespace jobsender
