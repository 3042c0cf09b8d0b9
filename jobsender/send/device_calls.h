// The device library's job calls as the job sender makes them, behind a seam so that tests can
// answer them from a script.
#pragma once

#include <cstdint>
#include <functional>

#include "seam/seam.h"

namespace jobsender {

struct SenderDeviceCalls {
    std::function<std::uint32_t(void** job, void* address, void* options, std::uint32_t* subCode)>
        jobOpen;
    std::function<std::uint32_t(void* job, const void* data, std::uint32_t* length,
                                std::uint8_t lastBlock, std::uint32_t* subCode)>
        jobSend;
    std::function<std::uint32_t(void* job, std::uint8_t cancel, std::uint32_t* subCode)> jobClose;
    /// Gives up the call under way on the job that `*job` holds, or that an open fills into it;
    /// from another thread than the call's.
    std::function<std::uint32_t(void** job)> jobCancel;
    /// The folder whose disk had no room when the last open could not set the library up.
    std::function<std::uint32_t(char* folder, std::uint32_t size)> workDirectoryWithoutRoom;
};

/// IOS_JobOpen, IOS_JobSend, IOS_JobClose, IOS_JobCancel and IOS_GetWorkDirectoryWithoutRoom
/// unless a test put its own calls in place.
seam::Seam<SenderDeviceCalls>& senderDeviceCalls();

}  // namespace jobsender
