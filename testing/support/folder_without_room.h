// The device library's answer to IOS_GetWorkDirectoryWithoutRoom, as a test scripts it.
#pragma once

#include <algorithm>
#include <cstdint>
#include <string>

#include "DovoCommonLib/ios_status.h"

namespace testsupport {

/// What the library answers into `buffer` of `size` bytes when `folder` had no room on its disk:
/// none when `folder` is empty.
inline std::uint32_t answerFolderWithoutRoom(const std::string& folder, char* buffer,
                                             std::uint32_t size) {
    if (folder.empty()) {
        return kIOS_ErrNotFound;
    }
    if (folder.size() >= size) {
        return kIOS_ErrBufferTooSmall;
    }
    std::copy(folder.begin(), folder.end(), buffer);
    buffer[folder.size()] = '\0';
    return kIOS_NoErr;
}

}  // namespace testsupport
