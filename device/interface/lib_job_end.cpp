// A job's close while the printer has not yet taken the job's last bytes.
#include "interface/lib_job_end.h"

#include "DovoCommonLib/ios_library.h"
#include "core/core_error.h"
#include "interface/lib_error.h"
#include "interface/lib_printer_status.h"
#include "registry/lib_settings.h"

namespace {

std::chrono::duration<double> jobStallLimit() {
    return std::chrono::duration<double>(CLibSettings::sharedSettings().jobStallLimit());
}

}  // namespace

std::uint32_t LocalJobCloseWhileTaking(CLibContext& context,
                                       device::WaitClock::time_point closeBegan,
                                       std::uint32_t closeStatus, std::uint32_t* subCode) {
    const auto now = device::WaitClock::now();
    if (closeStatus == LocalConvertCoreError(kCoreTryAgainErr)) {
        context.setCloseStalledSince(now);
    } else if (!context.closeStalledSince()) {
        context.setCloseStalledSince(closeBegan);
    }
    if (now - *context.closeStalledSince() >= jobStallLimit()) {
        return LocalConvertCoreError(kCoreTimedOutErr);
    }
    if (context.bAbort()) {
        return kIOS_ErrJobAborted;
    }
    std::uint32_t code = kIOS_SubCodeNone;
    const std::uint32_t status = LocalRefusalWithSubCode(
        LibSubCodePoint::kJobEnd, &context.deviceInfo(), &context.printerAddress(), &code);
    if (context.bAbort()) {
        return kIOS_ErrJobAborted;
    }
    if (status == kIOS_ErrOffline && code != kIOS_SubCodeNone) {
        context.setCloseStalledSince(device::WaitClock::now());
    }
    if (subCode != nullptr) {
        *subCode = code;
    }
    return status;
}
