// Job opens under way, by the variable they open into, so that IOS_JobCancel on that variable
// (from another thread) gives the open up: its waits for the printer (the offline check, the
// connection, the LPR exchange) end at once.
#pragma once

#include "transport/wait_limit.h"

/// Registers the open into `variable`, whose waits `limit` governs, while it lives.
class JobOpening {
  public:
    JobOpening(void** variable, device::WaitLimit& limit);
    ~JobOpening();
    JobOpening(const JobOpening&) = delete;
    JobOpening& operator=(const JobOpening&) = delete;

  private:
    void** variable_;
};

/// Abandons the open under way into `variable`; false when none is.
bool LocalAbandonJobOpening(void** variable);
