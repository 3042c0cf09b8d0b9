// Closing a job: on the printer, or in the spooling framework.
#include "DovoCommonLib/ios_status.h"
#include "IOSProxyKit/ios_agency.h"
#include "rastercore/result_codes.h"
#include "record/qdxa_info.h"
#include "transport/device_call.h"
#include "transport/job_transport.h"
#include "transport/transport_calls.h"
#include "transport/transport_failure.h"
#include "transport/transport_status.h"

namespace {

using namespace rastercore;

// Repeated while the printer is offline or busy, the only answers after which the device library
// keeps the job; any other answer has released it, so it is never closed a second time. A job
// closed normally whose close fails did not reach the printer whole: the printer went away before
// it took the last bytes (a reset tells a lost connection), or stopped taking them (the library's
// stall limit tells a printer that stopped answering). A cancel seen while a close runs or waits
// cancels the job in the device library, and it is closed as cancelled.
std::int32_t closeDirect(QDXA_Info& info, bool cancelled) {
    const TransportCalls& calls = transportCalls().current();
    bool userCancelled = false;
    for (;;) {
        std::uint32_t detail = 0;
        bool cancelledMeanwhile = false;
        const std::uint32_t status = runDeviceCall(
            info, [&] { return calls.jobClose(info.jobHandle, cancelled ? 1 : 0, &detail); },
            &cancelledMeanwhile);
        userCancelled = userCancelled || cancelledMeanwhile;
        if (!IOS_IsPutOff(status)) {
            info.jobHandle = nullptr;
            if (userCancelled) {
                return kResultCancelled;
            }
            if (status == kIOS_NoErr) {
                showTransportStatus(info, kProgressStatusPrinting);
            }
            return status == kIOS_NoErr || cancelled ? kResultOk : transportFailureOf(status);
        }
        if (status == kIOS_ErrOffline) {
            showTransportStatus(info, statusForOfflineDetail(detail));
        }
        if (!userCancelled && transportCancelled(info, CancelPoll::JobOpen)) {
            userCancelled = true;
            calls.jobCancel(&info.jobHandle);
        }
        cancelled = cancelled || userCancelled;
        calls.pause(kTransportRetryPause);
    }
}

}  // namespace

std::int32_t PLG_IOS_JobClose(QDXA_Info* info, bool cancelled) {
    if (info == nullptr || info->jobHandle == nullptr) {
        return kResultOk;
    }
    if (info->spool != 0) {
        // A job whose data or record did not reach the spool disk is never sent.
        const std::int32_t status =
            transportCalls().current().agencyJobClose(info->jobHandle, cancelled ? 1 : 0);
        info->jobHandle = nullptr;
        if (status == kIOSAgencyNoErr || cancelled) {
            return kResultOk;
        }
        return spoolFailureOf(status);
    }
    return closeDirect(*info, cancelled);
}
