// The printers of the jobs this process has cancelled and not yet closed.
//
// A cancel on the printer (its job list read, the job cancelled there) follows a job's cancel;
// the printer gets kCancelledJobAnswerTime from the cancel to answer it, so that the
// administration requests to a printer that stopped answering end soon instead of each waiting
// out its exchange. Any thread may note a cancel (IOS_JobCancel may come from another thread).
#pragma once

#include <chrono>
#include <optional>
#include <string>

#include "transport/wait_limit.h"

inline constexpr std::chrono::milliseconds kCancelledJobAnswerTime{300};

/// A job of this process on `device` (a device identifier) has been cancelled.
void LocalNoteJobCancelled(const std::string& device);

/// A cancelled job of this process on `device` has been closed.
void LocalForgetCancelledJob(const std::string& device);

/// Puts the limit of a printer with a cancelled job in force on the calling thread while it
/// lives: the waits end kCancelledJobAnswerTime after the earliest cancel; no limit when no job
/// of this process on `device` is cancelled.
class CancelledJobWaitScope {
  public:
    explicit CancelledJobWaitScope(const std::string& device);
    CancelledJobWaitScope(const CancelledJobWaitScope&) = delete;
    CancelledJobWaitScope& operator=(const CancelledJobWaitScope&) = delete;

  private:
    std::optional<device::WaitLimit> limit_;
    std::optional<device::WaitLimitScope> scope_;
};
