// What IOS_JobCancel reaches, from whatever thread it comes: the job opens under way (by the
// variable each opens into), the open job contexts, and the printers of the jobs cancelled and
// not yet closed. One lock guards them all, so that a cancel never meets a context that its
// close is releasing on another thread.
//
// A cancel gives up the waits of the job's call under way (its wait limit is abandoned). Its
// printer then gets kCancelledJobAnswerTime from the cancel to answer what this process asks it
// until the job is closed (the cancel on the printer: its job list read, the job cancelled
// there), so that the requests to a printer that stopped answering end soon instead of each
// waiting out its exchange.
#pragma once

#include <chrono>
#include <optional>
#include <string>

#include "interface/lib_context.h"
#include "transport/wait_limit.h"

inline constexpr std::chrono::milliseconds kCancelledJobAnswerTime{300};

/// Registers the open into `variable` on the calling thread, whose waits `limit` governs, while it
/// lives.
class JobOpening {
  public:
    JobOpening(void** variable, device::WaitLimit& limit);
    ~JobOpening();
    JobOpening(const JobOpening&) = delete;
    JobOpening& operator=(const JobOpening&) = delete;

  private:
    void** variable_;
};

/// A job context has opened; when the calling thread's open under way made it, a cancel that
/// reaches that open from now on cancels the job too.
void LocalJobContextOpened(CLibContext* job);

/// A job context is about to be released: a cancel no longer reaches it, and its printer's
/// answer time ends with it when it was cancelled.
void LocalJobContextClosing(CLibContext* job);

/// Cancels the job open under way into `variable`, or else the open job that `variable` holds:
/// its abort flag is set and its waits end. False when `variable` holds no open job.
bool LocalCancelJob(void** variable);

/// Puts the limit of a printer with a cancelled job in force on the calling thread while it
/// lives: the waits end kCancelledJobAnswerTime after the earliest cancel; no limit when no job
/// of this process on `device` (a device identifier) is cancelled.
class CancelledJobWaitScope {
  public:
    explicit CancelledJobWaitScope(const std::string& device);
    CancelledJobWaitScope(const CancelledJobWaitScope&) = delete;
    CancelledJobWaitScope& operator=(const CancelledJobWaitScope&) = delete;

  private:
    std::optional<device::WaitLimit> limit_;
    std::optional<device::WaitLimitScope> scope_;
};
