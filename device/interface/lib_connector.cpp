// The library interface's wrappers of the job and administration core.
#include "interface/lib_connector.h"

#include <algorithm>
#include <memory>
#include <span>

#include "DovoCommonLib/ios_status.h"
#include "core/core_admin.h"
#include "core/core_error.h"
#include "core/core_job.h"
#include "interface/lib_error.h"

namespace {

// Core results of an administration request whose exchange broke the connection.
constexpr std::uint32_t kCoreAdminBrokeResults[] = {kCoreResetErr, kCoreTimedOutErr,
                                                    kCoreUnknownErr};

// Whether the library status `status` is one of the core's `results`, converted.
bool isConvertedResult(std::uint32_t status, std::span<const std::uint32_t> results) {
    // Callers hold only converted statuses, so each core result is converted before the
    // comparison. Any other core result that converts to the same status therefore matches too.
    return std::ranges::any_of(results, [status](std::uint32_t result) {
        return LocalConvertCoreError(result) == status;
    });
}

// A new core context for the address's device URI, or null.
CoreContext* createContext(CLibPrinterAddress& address) {
    const auto uri = address.deviceURI();
    // Null covers both an address without a URI and a context that could not be created; callers
    // report kIOS_ErrMemory for either.
    return uri ? CoreCreateContext(uri->c_str()) : nullptr;
}

std::uint32_t adminOperate(CoreContext* context, std::uint32_t kind, const TktLibTicket* request,
                           TktLibTicket* response) {
    // A null context is refused here, so the get, set and control wrappers need no check of their
    // own.
    if (context == nullptr || request == nullptr || response == nullptr) {
        return kIOS_ErrParam;
    }
    return LocalConvertCoreError(CoreAdminOperate(context, kind, request, response));
}

}  // namespace

void CoreContextDeleter::operator()(CoreContext* context) const {
    CoreDeleteContext(context);
}

// Ownership moves through `pending`: a context left there by an earlier timed-out open is taken
// over, otherwise a new one is made. `*context` is written only on success, and the caller then
// owns it.
std::uint32_t LibConnectorJobOpen(CoreContext** context, CLibPrinterAddress* address,
                                  std::uint32_t channel, bool useChannel, PendingJobOpen& pending) {
    if (context == nullptr || address == nullptr) {
        return kIOS_ErrParam;
    }
    PendingJobOpen made = std::move(pending);
    if (made == nullptr) {
        made.reset(createContext(*address));
    }
    if (made == nullptr) {
        return kIOS_ErrMemory;
    }
    // Runs for a context taken from `pending` as well, so a retry goes through both steps again on
    // the same context.
    std::uint32_t result = CoreJobInitialize(made.get());
    if (result == kCoreNoErr) {
        result = CoreJobStart(made.get(), channel, useChannel ? 1 : 0);
    }
    // Only a timeout hands the context back for another try. After any other error `pending` stays
    // empty, and the context is deleted when `made` goes out of scope.
    if (result == kCoreTimedOutErr) {
        pending = std::move(made);
    }
    if (result != kCoreNoErr) {
        return LocalConvertCoreError(result);
    }
    *context = made.release();
    return kIOS_NoErr;
}

std::uint32_t LibConnectorJobSend(CoreContext* context, const void* data, std::uint32_t* length) {
    if (context == nullptr || data == nullptr || length == nullptr) {
        return kIOS_ErrParam;
    }
    return LocalConvertCoreError(CoreJobWrite(context, data, length));
}

// Takes the library status that a job call returned, not a core result.
bool LibConnectorJobStillTaking(std::uint32_t status) {
    return isConvertedResult(status, kCoreJobStillTakingResults);
}

std::uint32_t LibConnectorJobClose(CoreContext* context, CoreJobEnding ending) {
    if (context == nullptr) {
        return kIOS_ErrParam;
    }
    const std::uint32_t result = CoreJobEnd(context, ending);
    // While the core is still taking the job, the context stays alive and remains the caller's,
    // who can call again with it. With any other result, success or error, it is deleted here and
    // must not be used again. LibConnectorJobStillTaking tells the two apart from the returned
    // status.
    if (!CoreJobStillTaking(result)) {
        CoreJobTerminate(context);
        CoreDeleteContext(context);
    }
    return LocalConvertCoreError(result);
}

std::uint32_t LibConnectorAdminOpen(CoreContext** context, CLibPrinterAddress* address) {
    if (context == nullptr || address == nullptr) {
        return kIOS_ErrParam;
    }
    CoreContext* made = createContext(*address);
    if (made == nullptr) {
        return kIOS_ErrMemory;
    }
    std::uint32_t result = CoreAdminInitialize(made);
    if (result == kCoreNoErr) {
        result = CoreAdminStart(made);
    }
    // A failure in either step ends in the same clean-up, terminate before delete, and leaves
    // `*context` unchanged. The administration thread relies on that: its connection_ stays null
    // after a failed open.
    if (result != kCoreNoErr) {
        CoreAdminTerminate(made);
        CoreDeleteContext(made);
        return LocalConvertCoreError(result);
    }
    *context = made;
    return kIOS_NoErr;
}

std::uint32_t LibConnectorAdminGetInfo(CoreContext* context, const TktLibTicket* request,
                                       TktLibTicket* response) {
    return adminOperate(context, kCoreAdminGet, request, response);
}

std::uint32_t LibConnectorAdminSetInfo(CoreContext* context, const TktLibTicket* request,
                                       TktLibTicket* response) {
    return adminOperate(context, kCoreAdminSet, request, response);
}

std::uint32_t LibConnectorAdminControlInfo(CoreContext* context, const TktLibTicket* request,
                                           TktLibTicket* response) {
    return adminOperate(context, kCoreAdminControl, request, response);
}

// True for a reset, a timeout or an unknown error. Other failures count as the printer's answer to
// that one request, and the connection is kept.
bool LibConnectorAdminBroke(std::uint32_t status) {
    return isConvertedResult(status, kCoreAdminBrokeResults);
}

std::uint32_t LibConnectorAdminClose(CoreContext* context) {
    if (context == nullptr) {
        return kIOS_ErrParam;
    }
    // The result is kept until the context is gone. Even when the end fails, the context is
    // terminated and deleted, so the caller must drop its pointer whatever the status.
    const std::uint32_t result = CoreAdminEnd(context);
    CoreAdminTerminate(context);
    CoreDeleteContext(context);
    return LocalConvertCoreError(result);
}
