// The exported life-cycle functions: set-up, version, connection count and the folder without room
// that failed the set-up.
#include <cstring>
#include <string>
#include <string_view>

#include "DovoCommonLib/ios_library.h"
#include "address/printer_address.h"
#include "interface/lib_state.h"
#include "interface/lib_version.h"
#include "registry/work_directory.h"

namespace {

// A null or non-USB kind is answered from the first check. For USB, the count comes from the
// registry, and a set-up or lock that fails leaves the answer at unlimited instead of reporting an
// error.
uint32_t LocalGetConnectionCount(const char* connectionKind) {
    // Only USB printers are limited; other kinds are answered without setting anything up.
    if (connectionKind == nullptr || std::string_view(connectionKind) != kIomNameUSB) {
        return kIOS_UnlimitedConnections;
    }
    std::uint32_t count = kIOS_UnlimitedConnections;
    if (LocalSetUp() == kIOS_NoErr) {
        CLibSharedInfo& registry = *LibProcessState().sharedInfo;
        if (registry.lock() == kCLibSharedInfoNoErr) {
            count = registry.deviceCountForConnectionType(
                CLibSharedInfo::connectionTypeForPrinterConnectionType(kCLibConnectionUSB));
            registry.unlock();
        }
    }
    // Runs after a failed set-up too, and only once the registry has been unlocked.
    LocalTearDownIfIdle();
    return count;
}

}  // namespace

// Nothing is prepared here; a call that needs the library's state, such as the USB connection
// count, sets it up itself.
uint32_t IOS_Initialize(void) {
    return kIOS_NoErr;
}

void IOS_Terminate(void) {}

uint16_t IOS_GetVersion(void) {
    const auto version = LocalLibraryBundleVersion();
    // 0 stands for a bundle version that could not be read.
    return version ? LocalVersionFromBundleVersion(*version) : 0;
}

uint32_t IOS_GetConnectionCount(const char* connectionKind) {
    return LocalGetConnectionCount(connectionKind);
}

uint32_t IOS_GetConnectionCountOnSandbox(const char* connectionKind) {
    // Must come before the count, because counting may run the set-up. The flag is not cleared
    // afterwards.
    LibProcessState().appSandbox = true;
    return LocalGetConnectionCount(connectionKind);
}

uint32_t IOS_GetWorkDirectoryWithoutRoom(char* folder, uint32_t size) {
    if (folder == nullptr) {
        return kIOS_ErrParam;
    }
    const auto full = device::WorkDirectoryWithoutRoom();
    if (!full) {
        return kIOS_ErrNotFound;
    }
    const std::string text = full->string();
    // The terminating null needs a byte too: a 10-character path fails with size 10 and fits with
    // size 11. On failure the buffer is left untouched.
    if (text.size() >= size) {
        return kIOS_ErrBufferTooSmall;
    }
    std::memcpy(folder, text.c_str(), text.size() + 1);
    return kIOS_NoErr;
}
