// The device library's job calls.
#include "send/device_calls.h"

#include "DovoCommonLib/ios_library.h"

namespace jobsender {

// Hands out the one shared seam over the device library's job calls, made on first use with the
// library's own functions as its production entries.
seam::Seam<SenderDeviceCalls>& senderDeviceCalls() {
    static const SenderDeviceCalls production{
        .jobOpen = IOS_JobOpen,
        .jobSend = IOS_JobSend,
        .jobClose = IOS_JobClose,
        .jobCancel = IOS_JobCancel,
        .workDirectoryWithoutRoom = IOS_GetWorkDirectoryWithoutRoom,
    };
    static seam::Seam<SenderDeviceCalls> seam(production);
    return seam;
}

}  // namespace jobsender
