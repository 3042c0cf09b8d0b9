// Opening a job: directly on the printer, or in the spooling framework.
#include <cstring>
#include <string>

#include "DovoCommonLib/ios_library.h"
#include "DovoCommonLib/ios_status.h"
#include "DovoCommonLib/ios_ticket.h"
#include "rastercore/result_codes.h"
#include "record/job_context.h"
#include "record/model_flags.h"
#include "transport/device_call.h"
#include "transport/job_transport.h"
#include "transport/print_monitor.h"
#include "transport/ticket.h"
#include "transport/transport_calls.h"
#include "transport/transport_failure.h"
#include "transport/transport_status.h"

namespace {

using namespace rastercore;

// The job's options for the device library: its short write time limit. None (the library's
// defaults) when the ticket cannot be made.
Ticket jobOptions() {
    void* made = nullptr;
    if (IOS_TicketCreate(&made) != kIOS_NoErr) {
        return nullptr;
    }
    Ticket options(made);
    if (IOS_TicketSetSInt32(options.get(), kIOS_JobWriteTimeLimitKey, kJobWriteTimeLimit) !=
        kIOS_NoErr) {
        return nullptr;
    }
    return options;
}

// The device library that could not set itself up for want of room on the disk of its work
// directory names that folder: the disk is full, and the printer is not to blame.
bool workDirectoryWithoutRoom(std::uint32_t status) {
    if (!IOS_IsSetUpFailure(status)) {
        return false;
    }
    char folder[kIOS_FolderBufferSize] = {};
    return transportCalls().current().workDirectoryWithoutRoom(folder, sizeof(folder)) ==
           kIOS_NoErr;
}

std::int32_t openDirect(QDXA_Info& info) {
    const TransportCalls& calls = transportCalls().current();
    const Ticket options = jobOptions();
    for (;;) {
        std::uint32_t detail = 0;
        bool cancelledMeanwhile = false;
        // Opened into the record's handle, through which a cancel gives the open up.
        const std::uint32_t status = runDeviceCall(
            info,
            [&] {
                return calls.jobOpen(&info.jobHandle, info.printerAddress, options.get(), &detail);
            },
            &cancelledMeanwhile);
        if (cancelledMeanwhile) {
            // A job that opened before the cancel reached it goes at once.
            if (status == kIOS_NoErr && info.jobHandle != nullptr) {
                calls.jobClose(info.jobHandle, 1, &detail);
            }
            info.jobHandle = nullptr;
            return kResultCancelled;
        }
        if (status == kIOS_NoErr && info.jobHandle != nullptr) {
            showTransportStatus(info, kProgressStatusPrinting);
            return kResultOk;
        }
        info.jobHandle = nullptr;
        if (status != kIOS_ErrOffline && status != kIOS_ErrBusy) {
            if (transportCancelled(info, CancelPoll::Normal)) {
                return kResultCancelled;
            }
            if (workDirectoryWithoutRoom(status)) {
                return kResultRegistryDiskFull;
            }
            // A connection lost at the open is a printer that could not be reached.
            return status == kIOS_ErrConnectionReset ? kTransportFailure
                                                     : transportFailureOf(status);
        }
        if (status == kIOS_ErrOffline) {
            showTransportStatus(info, statusForOfflineDetail(detail));
        }
        if (transportCancelled(info, CancelPoll::JobOpen)) {
            return kResultCancelled;
        }
        calls.pause(kTransportRetryPause);
    }
}

/// A text field of the record, bounded by its size even without a terminator.
template <std::size_t Size>
std::string fieldText(const char (&field)[Size]) {
    return std::string(field, strnlen(field, Size));
}

std::int32_t openSpooled(QDXA_Info& info) {
    const bool singleJob = info.context != nullptr && info.context->modelTable.HDD == kModelYes;
    void* job = nullptr;
    const std::int32_t status = transportCalls().current().agencyJobOpen(
        &job, info.printerAddress, fieldText(info.spoolDocumentName).c_str(), info.spoolCopies,
        fieldText(info.spoolComment).c_str(), singleJob ? 1 : 0);
    if (status == 0 && job != nullptr) {
        info.jobHandle = job;
        launchPrintMonitor(nullptr, info.printerAddress);
    }
    showTransportStatus(info, kProgressStatusSpooling);
    if (info.jobHandle != nullptr) {
        return kResultOk;
    }
    return spoolFailureOf(status);
}

}  // namespace

std::int32_t PLG_IOS_JobOpen(QDXA_Info* info) {
    if (info == nullptr) {
        return kResultJobNotOpened;
    }
    info->jobHandle = nullptr;
    info->printerKeepsUp = false;
    if (info->spool != 0) {
        return openSpooled(*info);
    }
    const std::int32_t result = openDirect(*info);
    return result == kTransportFailure ? kResultJobNotOpened : result;
}
