// What the opens that find the device library not set up wait for, and how long between them.
#include "send/set_up_wait.h"

#include "DovoCommonLib/ios_status.h"
#include "job/tell.h"
#include "send/device_calls.h"

namespace jobsender {
namespace {

/// Room for the folder that the device library names: a path as long as Linux takes.
constexpr std::uint32_t kFolderBufferBytes = 4096;

}  // namespace

seam::Seam<SetUpWaitTiming>& setUpWaitTiming() {
    static const SetUpWaitTiming production{.retryPause = kSetUpRetryPause};
    static seam::Seam<SetUpWaitTiming> seam(production);
    return seam;
}

bool SetUpWait::IsSetUpFailure(std::uint32_t status) {
    return status == kIOS_ErrMemory || status == kIOS_ErrWorkDirectory;
}

std::string SetUpWait::WaitReason(std::uint32_t status) {
    char folder[kFolderBufferBytes] = {};
    if (senderDeviceCalls().current().workDirectoryWithoutRoom(folder, sizeof(folder)) ==
        kIOS_NoErr) {
        return std::string("waiting for room on the disk: ") + folder;
    }
    return formatted("waiting for the device library, which cannot be set up (status %u)", status);
}

}  // namespace jobsender
