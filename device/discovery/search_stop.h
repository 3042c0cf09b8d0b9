// What IOS_PrinterListCancel reaches: the printer searches under way, by the variable each makes
// its list into.
//
// A search puts a wait limit of its own in force on its thread (transport/wait_limit.h); every
// wait of the search honours it, those of the printers it asks included, so that a stop from
// another thread ends the search within a moment.
#pragma once

#include "transport/wait_limit.h"

/// Registers the search into `variable` on the calling thread, with its wait limit in force
/// there, while it lives.
class SearchUnderWay {
  public:
    explicit SearchUnderWay(void** variable);
    ~SearchUnderWay();
    SearchUnderWay(const SearchUnderWay&) = delete;
    SearchUnderWay& operator=(const SearchUnderWay&) = delete;

  private:
    void** variable_;
    device::WaitLimit limit_;
    device::WaitLimitScope scope_;
};

/// Stops the search under way into `variable`: its waits end at once. False when none is.
bool LocalStopSearch(void** variable);

/// Whether the search running on the calling thread has been stopped.
bool LocalSearchStopped();
