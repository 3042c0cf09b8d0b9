// What the opens that find the device library not set up wait for, and how long between them.
#include "send/set_up_wait.h"

#include "DovoCommonLib/ios_library.h"
#include "job/tell.h"
#include "send/device_calls.h"

namespace jobsender {

seam::Seam<SetUpWaitTiming>& setUpWaitTiming() {
    static const SetUpWaitTiming production{.retryPause = kSetUpRetryPause};
    static seam::Seam<SetUpWaitTiming> seam(production);
    return seam;
}

std::string SetUpWait::WaitReason(std::uint32_t status) {
    char folder[kIOS_FolderBufferSize] = {};
    if (senderDeviceCalls().current().workDirectoryWithoutRoom(folder, sizeof(folder)) ==
        kIOS_NoErr) {
        return std::string("waiting for room on the disk: ") + folder;
    }
    return formatted("waiting for the device library, which cannot be set up (status %u)", status);
}

}  // namespace jobsender
