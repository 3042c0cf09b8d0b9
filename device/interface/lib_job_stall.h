// How long a job's printer has taken nothing of it: one clock for the job's open, data and close.
//
// The printer takes part of a job when it answers the open's exchange, accepts bytes of the data,
// or takes the last bytes while the job closes. The clock starts again whenever it does, and
// whenever the printer tells that it is offline: it then waits for the user's hand, however long
// that takes. Once the clock has run for the library's job stall limit ("JobStallLimit" of its
// Settings.plist) the job's call fails with 4156 (timed out): the printer stopped answering. No
// wait of a send or a close for the printer lasts beyond that moment.
//
// An open job keeps its clock in its context; before the job is open the opens keep one for each
// printer (lib_job_open_stall.h).
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>

#include "interface/lib_printer_status.h"
#include "transport/wait_limit.h"

class CLibContext;

/// The library's job stall limit.
std::chrono::duration<double> LocalJobStallLimit();

/// The stall clock of an open job.
class CLibJobStall {
  public:
    explicit CLibJobStall(device::WaitClock::time_point since = device::WaitClock::now())
        : since_(since) {}

    /// The printer took part of the job, or told that it is offline.
    void restart() { since_ = device::WaitClock::now(); }
    /// Whether the printer has taken nothing for the stall limit.
    bool limitPassed() const { return device::WaitClock::now() >= limitEnd(); }
    /// When the clock reaches the stall limit unless the printer takes something first.
    device::WaitClock::time_point limitEnd() const;

  private:
    device::WaitClock::time_point since_;
};

/// The moment `since` plus the stall limit.
device::WaitClock::time_point LocalJobStallEnd(device::WaitClock::time_point since);

/// Ends the waits under `limit` at `deadline` at the latest while it lives (a deadline in force
/// that comes earlier stays); the deadline in force before comes back afterwards.
class ScopedWaitDeadline {
  public:
    ScopedWaitDeadline(device::WaitLimit& limit, device::WaitClock::time_point deadline);
    ~ScopedWaitDeadline() { limit_.setDeadline(previous_); }
    ScopedWaitDeadline(const ScopedWaitDeadline&) = delete;
    ScopedWaitDeadline& operator=(const ScopedWaitDeadline&) = delete;

  private:
    device::WaitLimit& limit_;
    std::optional<device::WaitClock::time_point> previous_;
};

/// The waits of a call on the job `context` for its printer: they end when the job's stall clock
/// reaches the stall limit, at the latest.
class JobStallWaits : public ScopedWaitDeadline {
  public:
    explicit JobStallWaits(CLibContext& context);
};

/// The printer of the job `context` has taken nothing at `point` (a send, or a close while the
/// printer still takes the job's last bytes): 4156 once it has taken nothing for the stall limit;
/// before that what the printer's status says (LocalRefusalWithSubCode; its answer waited for as
/// long as a write of the job waits, within the stall limit, a printer that does not answer by
/// then being told as offline with sub-code 0), the clock started again when the printer tells
/// that it is offline. Called with the job's wait limit in force.
std::uint32_t LocalJobTookNothing(CLibContext& context, LibSubCodePoint point,
                                  std::uint32_t* subCode);

/// The job `context` is lost for good at `point` with `loss`: its connection broke (a send or a
/// close found it reset: 4150), or the printer refused its end (16002). The printer's status is
/// asked as when it takes nothing: while it tells that it is offline, kIOS_ErrOffline with its
/// offline sub-code (its detail, or 1001), the clock started again, so that the person learns
/// why (the paper is out, say); otherwise `loss`. The context remembers the loss for the job's
/// later calls. Called with the job's wait limit in force.
std::uint32_t LocalJobLost(CLibContext& context, LibSubCodePoint point, std::uint32_t loss,
                           std::uint32_t* subCode);
