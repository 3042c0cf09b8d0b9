// Why a job failed.
#include "transport/transport_failure.h"

#include "DovoCommonLib/ios_status.h"
#include "IOSProxyKit/ios_agency.h"
#include "rastercore/result_codes.h"

// Translates failure statuses into the core's result codes by plain lookup, with one function for
// the device library's direct jobs and one for the spooling framework's jobs. Neither has a case
// for success, so a status of 0 would come back as a general failure; call them only once a call
// has failed.
std::int32_t transportFailureOf(std::uint32_t status) {
    switch (status) {
        case kIOS_ErrTimedOut:
            return rastercore::kTransportNotAnswering;
        case kIOS_ErrConnectionReset:
            return rastercore::kTransportConnectionLost;
        case kIOS_ErrJobRefused:
            return rastercore::kTransportRefused;
        // A status without its own case still ends as a failure, never as success.
        default:
            return rastercore::kTransportFailure;
    }
}

std::int32_t spoolFailureOf(std::int32_t status) {
    switch (status) {
        case kIOSAgencyErrDiskFull:
            return rastercore::kResultSpoolDiskFull;
        case kIOSAgencyErrSenderCannotRun:
            return rastercore::kResultKeptSenderCannotRun;
        case kIOSAgencyErrSenderNoAnswer:
            return rastercore::kResultKeptSenderNoAnswer;
        case kIOSAgencyErrSenderUnreachable:
            return rastercore::kResultKeptSenderUnreachable;
        case kIOSAgencyErrSenderStopped:
            return rastercore::kResultKeptQueueStopped;
        case kIOSAgencyErrSpoolFolderRefused:
            return rastercore::kResultSpoolFolderRefused;
        case kIOSAgencyErrIO:
            return rastercore::kResultSpoolFileFailed;
        case kIOSAgencyErrJobDeleted:
            return rastercore::kResultSpooledJobDeleted;
        // Also reached by an unlisted status of a send or close, although the result's name speaks
        // of opening.
        default:
            return rastercore::kResultJobNotOpened;
    }
}
