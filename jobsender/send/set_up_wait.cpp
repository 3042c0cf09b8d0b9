// Counting and pacing the opens that find the device library not set up.
#include "send/set_up_wait.h"

#include "DovoCommonLib/ios_status.h"

namespace jobsender {

bool SetUpWait::IsSetUpFailure(std::uint32_t status) {
    return status == kIOS_ErrMemory || status == kIOS_ErrWorkDirectory;
}

bool SetUpWait::Failed(Clock::time_point now) {
    if (++failures_ >= kSetUpAttempts) {
        return false;
    }
    nextOpen_ = now + kSetUpRetryPause;
    return true;
}

}  // namespace jobsender
