// Process-wide state of the library interface.
#include "interface/lib_state.h"

#include "DovoCommonLib/ios_status.h"
#include "interface/lib_device_use.h"
#include "registry/work_directory.h"

// One function-local LibState serves the whole process. A non-null sharedInfo marks the library as
// set up, and openCount together with owedReleases decides when it may go down again. Opening a
// context only counts it; closing one uncounts it and then tries the tear-down.
LibState& LibProcessState() {
    static LibState state;
    return state;
}

std::uint32_t LocalSetUp() {
    LibState& state = LibProcessState();
    if (state.sharedInfo) {
        LocalSettleOwedReleases();
        return kIOS_NoErr;
    }
    const std::string_view group = LibGroupName(state.appSandbox);
    device::WorkDirectoryLookAgain();  // nothing of the registry is in use here
    if (const std::uint32_t status = device::WorkDirectoryPrepare(group, state.appSandbox);
        status != kIOS_NoErr) {
        return status;
    }
    state.sharedInfo = CLibSharedInfo::initWithGroupName(group, state.appSandbox);
    if (!state.sharedInfo) {
        return kIOS_ErrMemory;
    }
    state.multiDeviceControlInfo.clear();
    state.setUp = true;
    return kIOS_NoErr;
}

void LocalTearDownIfIdle() {
    LibState& state = LibProcessState();
    if (state.sharedInfo) {
        LocalSettleOwedReleases();
    }
    if (state.openCount != 0 || !state.owedReleases.empty()) {
        return;
    }
    // Cleared before the entries go, so that administration threads see the tear-down before they
    // are released.
    state.setUp = false;
    state.multiDeviceControlInfo.clear();  // ends this process's administration threads
    state.sharedInfo.reset();
}

void LocalContextOpened() {
    ++LibProcessState().openCount;
}

void LocalContextClosed() {
    LibState& state = LibProcessState();
    // Without this check an unmatched close would wrap the unsigned count to 4294967295 and block
    // later tear-downs.
    if (state.openCount > 0) {
        --state.openCount;
    }
    LocalTearDownIfIdle();
}
