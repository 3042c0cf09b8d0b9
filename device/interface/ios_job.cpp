// The exported job functions: open, send, cancel and close a print job.
#include <memory>
#include <string>

#include "DovoCommonLib/ios_library.h"
#include "interface/lib_connector.h"
#include "interface/lib_context.h"
#include "interface/lib_device_use.h"
#include "interface/lib_job_cancel.h"
#include "interface/lib_job_end.h"
#include "interface/lib_job_open_stall.h"
#include "interface/lib_job_stall.h"
#include "interface/lib_open.h"
#include "interface/lib_pending_open.h"
#include "interface/lib_printer_status.h"
#include "interface/lib_queue.h"
#include "interface/lib_state.h"
#include "qdxa_protocol/time_unit.h"

namespace {

// LPR on port 515, or USB channel 16: the job channel that the transports choose themselves.
constexpr std::uint32_t kDefaultJobChannel = 0xFFFFFFFF;

struct JobChannel {
    std::uint32_t channel = kDefaultJobChannel;
    bool useChannel = false;
    std::uint32_t networkPort = 0;
    std::uint32_t usbChannel = 0;

    std::uint32_t forType(std::int32_t connectionType) const {
        if (!useChannel) {
            return channel;
        }
        return connectionType == kCLibConnectionUSB ? usbChannel : networkPort;
    }
};

// The longest each write of the job's data waits for room: the options ticket's
// "orvane.wqs.JobWriteTimeLimit" when it gives a positive number of hundredths of a second.
std::int32_t jobWriteTimeLimit(const TktLibTicket* options) {
    std::int32_t limit = 0;
    return options != nullptr &&
                   TktLibGetSInt32(options, kIOS_JobWriteTimeLimitKey, &limit) == kTktLibNoErr &&
                   limit > 0
               ? limit
               : kCaioJobTimeLimit;
}

// What a job open is asked for: its options and channel, where its sub-code goes, and the stall of
// its printer across this process's opens.
struct JobRequest {
    const TktLibTicket* options;
    JobChannel channel;
    std::uint32_t* subCode;
    CLibJobOpenStall& stall;
};

// Opens the core job and makes the job context. A printer that refuses the job, or takes nothing
// of the open's exchange until the stall limit, is asked why: the sub-code of its status. A
// network printer's open that is put off for want of its answer keeps its connection, which the
// next open goes on with.
std::uint32_t openCoreJob(std::unique_ptr<CLibDeviceInfo>& device, CLibPrinterAddress& address,
                          const JobRequest& request, std::unique_ptr<CLibContext>& context) {
    CoreContext* core = nullptr;
    const JobChannel& channel = request.channel;
    const std::uint32_t onChannel = channel.forType(address.connectionType());
    const std::string uri = address.deviceURI().value_or("");
    PendingJobOpen pending = LocalTakePendingOpen(uri, onChannel);
    const std::uint32_t status =
        LibConnectorJobOpen(&core, &address, onChannel, channel.useChannel, pending);
    // A USB printer's job channel is one of its interface's: a silent open keeps none of it, and
    // ends it before the printer's status is asked through the same interface.
    if (device->shouldUseQueue()) {
        pending.reset();
    }
    const std::int32_t writeLimit = jobWriteTimeLimit(request.options);
    if (status == kIOS_ErrPrinterRefused) {
        return LocalRefusalWithSubCode(LibSubCodePoint::kJobOpen, device.get(), &address,
                                       request.subCode);
    }
    if (status == kIOS_ErrTimedOut) {
        // Its status is waited for as long as a write of the job would wait for it.
        const std::uint32_t silent = request.stall.printerSilent(
            *device, address, qdxa::Hundredths{writeLimit}, request.subCode);
        if (IOS_IsPutOff(silent) && pending != nullptr) {
            LocalKeepPendingOpen(uri, onChannel, std::move(pending));
        }
        return silent;
    }
    if (status != kIOS_NoErr) {
        return status;
    }
    core->writeTimeLimit = writeLimit;
    // The view moves into the context only on success: a failed open still needs it to undo.
    context = CLibContext::initJobContextWithDeviceInfo(
        std::move(device), device::PrinterAddressRef::retain(&address));
    context->setCoreContext(core);
    context->setWriteTimeLimit(writeLimit);
    return kIOS_NoErr;
}

// A USB printer: this process becomes its queue owner for the job. Called with the device lock
// held, which it releases.
std::uint32_t openUSBJob(std::unique_ptr<CLibDeviceInfo>& device, CLibPrinterAddress& address,
                         const JobRequest& request, std::unique_ptr<CLibContext>& context) {
    CLibDeviceInfo& view = *device;  // stays valid: the context that takes the view owns it
    const LibQueueLayer& queue = libQueueSeam().current();
    std::uint32_t status = kIOS_ErrBusy;
    if (!view.queueOwnerExists()) {
        status = queue.startQueuing(&view, &address, true);
        if (status == kIOS_NoErr) {
            status = LocalShouldJobOpenConsideringOffline(&view, &address, request.options,
                                                          request.subCode);
            if (status == kIOS_NoErr) {
                status = openCoreJob(device, address, request, context);
            }
            if (status != kIOS_NoErr) {
                queue.stopQueuing(&view, &address);
            }
        }
    }
    view.unlock();
    return status;
}

// A network printer: every process opens it directly. Called with the device lock held, which
// it releases first.
std::uint32_t openNetworkJob(std::unique_ptr<CLibDeviceInfo>& device, CLibPrinterAddress& address,
                             const JobRequest& request, std::unique_ptr<CLibContext>& context) {
    device->unlock();
    const std::uint32_t status = LocalShouldJobOpenConsideringOffline(
        device.get(), &address, request.options, request.subCode);
    if (status != kIOS_NoErr) {
        return status;
    }
    return openCoreJob(device, address, request, context);
}

// Opens the job under `limit`, the open's own limit.
std::uint32_t openJobContext(void** context, void* address, void* options, std::uint32_t* subCode,
                             const JobChannel& channel, device::WaitLimit& limit) {
    const auto* optionsTicket = static_cast<const TktLibTicket*>(options);
    const auto began = device::WaitClock::now();
    bool attached = false;
    const std::uint32_t status = LocalOpenContext(
        context, address,
        [&](CLibPrinterAddress& printer, std::unique_ptr<CLibDeviceInfo>& device,
            std::unique_ptr<CLibContext>& made) {
            attached = true;
            CLibJobOpenStall stall(printer.deviceURI().value_or(""), began, limit);
            const JobRequest request{optionsTicket, channel, subCode, stall};
            const std::uint32_t status = device->shouldUseQueue()
                                             ? openUSBJob(device, printer, request, made)
                                             : openNetworkJob(device, printer, request, made);
            const std::uint32_t reported = stall.result(status, subCode);
            // The tries of the job end: a connection kept for them goes.
            if (!IOS_IsPutOff(reported)) {
                LocalEndPendingOpen(printer.deviceURI().value_or(""));
            }
            return reported;
        });
    // Another process kept the registry or the printer's record locked for as long as the job's
    // stall limit lets a job wait (standard error has told which, and who holds it): a busy
    // answer would have the caller try again and keep the person waiting on it for good.
    return status == kIOS_ErrBusy && !attached ? kIOS_ErrMemory : status;
}

std::uint32_t LocalJobOpen(void** context, void* address, void* options, std::uint32_t* subCode,
                           const JobChannel& channel) {
    // IOS_JobCancel on the variable opened into gives the open up.
    device::WaitLimit limit;
    const JobOpening opening(context, limit);
    std::uint32_t status = kIOS_NoErr;
    {
        const device::WaitLimitScope scope(&limit);
        status = openJobContext(context, address, options, subCode, channel, limit);
    }
    if (status == kIOS_NoErr) {
        LocalJobContextOpened(static_cast<CLibContext*>(*context));
    }
    if (!limit.abandoned()) {
        return status;
    }
    // A job that opened all the same goes at once.
    if (status == kIOS_NoErr) {
        IOS_JobClose(*context, 1, nullptr);
        *context = nullptr;
    }
    return kIOS_ErrJobAborted;
}

// Runs `transfer` with this process's administration thread paused when the printer is a USB
// printer; 22998 without running it when the pause fails.
template <class Transfer>
std::uint32_t withAdminThreadPaused(CLibContext& context, Transfer transfer) {
    if (!context.deviceInfo().shouldUseQueue()) {
        return transfer();
    }
    const LibQueueLayer& queue = libQueueSeam().current();
    const std::string uri = context.deviceInfo().identifier();
    if (!queue.pauseAdminThread(uri)) {
        return kIOS_ErrInternal;
    }
    const std::uint32_t status = transfer();
    queue.resumeAdminThread(uri);
    return status;
}

// Ends the core job. Once a core close is done the core context is gone, and a repeated close
// (after 10501) finds nothing left to end; while the printer is still taking the job's last
// bytes the core context stays, for the next close.
std::uint32_t closeCoreJob(CLibContext& context, CoreJobEnding ending) {
    CoreContext* core = context.coreContext();
    if (core == nullptr) {
        return kIOS_NoErr;
    }
    const std::uint32_t status = LibConnectorJobClose(core, ending);
    if (!LibConnectorJobStillTaking(status)) {
        context.setCoreContext(nullptr);
    }
    return status;
}

// Stops a USB printer's queue for the closed job and detaches the printer's record. The
// cross-process locks are held for this alone, never while the close waits for the printer:
// other processes open the printer meanwhile. Nor is this ever held up by another process that
// holds them: the release is then owed (interface/lib_device_use.h).
std::uint32_t releaseDevice(CLibContext& context) {
    CLibDeviceInfo& device = context.deviceInfo();
    return LocalReleaseDevice(*LibProcessState().sharedInfo, device,
                              device.shouldUseQueue() ? &context.printerAddress() : nullptr);
}

// Lets the job go as it is: its core job at once, then its hold on the printer. The printer's
// answers are waited for only as long as the job's calls wait for them, not at all once the job
// was cancelled; the administration thread's pause is waited for all the same, since it keeps the
// channel's close apart from the queued requests, and the thread, having given up the requests
// nobody waits for, pauses at once.
std::uint32_t letJobGo(CLibContext& context) {
    const device::WaitLimit& jobLimit = context.waitLimit();
    {
        const device::WaitLimitScope unlimited(nullptr);
        withAdminThreadPaused(context, [&] {
            const device::WaitLimitScope limit(&jobLimit);
            return closeCoreJob(context, CoreJobEnding::kAbandoned);
        });
    }
    return releaseDevice(context);
}

// Ends the core job once the printer has taken it, waiting for the printer within the job's stall
// limit. A job whose connection broke, or whose end the printer refused, never becomes the
// printer's, whatever a later close finds.
std::uint32_t closeOnPrinter(CLibContext& context, CoreJobEnding ending) {
    if (context.jobLoss() != kIOS_NoErr) {
        return context.jobLoss();
    }
    return withAdminThreadPaused(context, [&] {
        const JobStallWaits stall(context);
        return closeCoreJob(context, ending);
    });
}

// What a send that took nothing reports: a refusal, or a printer that stopped taking data, is
// explained by its status until the printer has taken nothing for the stall limit, and so is a
// broken connection while the printer tells that it is offline; any other failure stands.
std::uint32_t sendTookNothing(CLibContext& context, std::uint32_t status, std::uint32_t* subCode) {
    if (status == kIOS_NoErr || status == kIOS_ErrPrinterRefused) {
        return LocalJobTookNothing(context, LibSubCodePoint::kJobSend, subCode);
    }
    if (status == kIOS_ErrConnectionReset) {
        return LocalJobLost(context, LibSubCodePoint::kJobSend, status, subCode);
    }
    return status;
}

std::uint32_t closeJob(CLibContext& context, CoreJobEnding ending, std::uint32_t* subCode) {
    if (ending == CoreJobEnding::kAbandoned) {
        return letJobGo(context);
    }
    std::uint32_t status = closeOnPrinter(context, ending);
    if (status == kIOS_NoErr) {
        return releaseDevice(context);
    }
    if (context.bAbort()) {
        // A cancel from another thread ended the close's waits: the job goes as it is.
        status = kIOS_ErrJobAborted;
    } else if (LibConnectorJobStillTaking(status)) {
        // Put off while the printer works on it; a job it has stopped taking is let go.
        status = LocalJobCloseWhileTaking(context, status, subCode);
    } else if (status == kIOS_ErrConnectionReset || status == context.jobLoss()) {
        // Lost: put off while the printer tells that it is offline, so that the person learns why.
        status = LocalJobLost(context, LibSubCodePoint::kJobClose, status, subCode);
    } else if (status == kIOS_ErrPrinterRefused) {
        // The printer refused the job's end (over USB, the close of the job's channel): the job
        // is not its. Put off as offline with the sub-code of its status, asked once the
        // administration thread runs again (a USB printer answers through it); the core job is
        // gone, and the next close tells the refusal.
        context.markJobLost(kIOS_ErrJobRefused);
        return LocalRefusalWithSubCode(LibSubCodePoint::kJobClose, &context.deviceInfo(),
                                       &context.printerAddress(), subCode);
    }
    if (!IOS_IsPutOff(status)) {
        letJobGo(context);
    }
    return status;
}

}  // namespace

uint32_t IOS_JobOpen(void** context, void* address, void* options, uint32_t* subCode) {
    return LocalJobOpen(context, address, options, subCode, JobChannel{});
}

uint32_t IOS_JobOpen2(void** context, void* address, void* options, uint32_t* subCode,
                      uint32_t networkPort, uint32_t usbChannel) {
    return LocalJobOpen(context, address, options, subCode,
                        JobChannel{kDefaultJobChannel, true, networkPort, usbChannel});
}

uint32_t IOS_JobOpenOnSandbox(void** context, void* address, void* options, uint32_t* subCode) {
    LibProcessState().appSandbox = true;
    return IOS_JobOpen(context, address, options, subCode);
}

uint32_t IOS_JobOpen2OnSandbox(void** context, void* address, void* options, uint32_t* subCode,
                               uint32_t networkPort, uint32_t usbChannel) {
    LibProcessState().appSandbox = true;
    return IOS_JobOpen2(context, address, options, subCode, networkPort, usbChannel);
}

uint32_t IOS_JobSend(void* handle, const void* data, uint32_t* length, uint8_t, uint32_t* subCode) {
    if (handle == nullptr || data == nullptr || length == nullptr) {
        return kIOS_ErrParam;
    }
    CLibContext& context = *asContext(handle);
    if (context.type() != CLibContext::kJob) {
        return kIOS_ErrContextType;
    }
    if (context.bAbort()) {
        return kIOS_ErrJobAborted;
    }
    // A cancel from another thread ends the send's waits, its status check included.
    const device::WaitLimitScope limit(&context.waitLimit());
    bool sent = false;
    std::uint32_t status = withAdminThreadPaused(context, [&] {
        sent = true;
        const JobStallWaits stall(context);
        return LibConnectorJobSend(context.coreContext(), data, length);
    });
    if (!sent) {
        *length = 0;  // nothing was taken
        return context.bAbort() ? kIOS_ErrJobAborted : status;
    }
    if (*length > 0) {
        context.jobStall().restart();
    } else if (!context.bAbort()) {
        status = sendTookNothing(context, status, subCode);
    }
    // The length tells what was taken before the cancel.
    return context.bAbort() ? kIOS_ErrJobAborted : status;
}

uint32_t IOS_JobCancel(void** context) {
    return context != nullptr && LocalCancelJob(context) ? kIOS_NoErr : kIOS_ErrParam;
}

uint32_t IOS_JobClose(void* handle, uint8_t cancelled, uint32_t* subCode) {
    if (handle == nullptr) {
        return kIOS_ErrParam;
    }
    CLibContext* context = asContext(handle);
    if (context->type() != CLibContext::kJob) {
        return kIOS_ErrContextType;
    }
    // Nobody waits for the last bytes of a job closed as cancelled, or cancelled before; a cancel
    // from another thread ends the close's waits.
    const bool orderly = cancelled == 0 && !context->bAbort();
    std::uint32_t status = kIOS_NoErr;
    {
        const device::WaitLimitScope limit(&context->waitLimit());
        status = closeJob(*context, orderly ? CoreJobEnding::kOrderly : CoreJobEnding::kAbandoned,
                          subCode);
    }
    if (IOS_IsPutOff(status)) {
        return status;  // the context stays open for the caller's retry
    }
    LocalJobContextClosing(context);
    LocalReleaseContext(context);
    LocalContextClosed();
    return status;
}
