// Cancelling a job on the printer: the printer's job list is searched for the jobs that carry
// this job's client job number, and each is cancelled through an administration control.
#include <cstring>
#include <initializer_list>
#include <memory>

#include "DovoCommonLib/ios_status.h"
#include "DovoCommonLib/ios_ticket.h"
#include "rastercore/result_codes.h"
#include "record/qdxa_info.h"
#include "transport/job_transport.h"
#include "transport/ticket.h"
#include "transport/transport_calls.h"

namespace {

constexpr const char* kJobListClass = "orvane.wqs.JobList";
constexpr const char* kJobHandleCountKey = "orvane.wqs.JobHandleCount";
constexpr const char* kJobHandleKey = "orvane.wqs.JobHandle";
constexpr const char* kJobNumberOnClientKey = "orvane.wqs.JobNumberOnClient";
constexpr const char* kCancelJobKey = "orvane.wqs.CancelJob";
constexpr const char* kControlResultsKey = "orvane.wqs.ReultListOfControl";
constexpr std::uint32_t kTypeInteger = 2;
constexpr std::uint32_t kTypeIntegerArray = 0x102;
constexpr std::uint32_t kTypeStringArray = 0x101;
/// Bytes of a client job number as the printer's job list gives it, terminator included.
constexpr std::uint32_t kClientNumberBytes = 256;

// Lets `Array` release a library array when it goes out of scope. `unique_ptr` does not call this
// for a null pointer, so an array that was never filled needs no check.
struct ArrayRelease {
    void operator()(void* array) const { IOS_ArrayDispose(array); }
};
using Array = std::unique_ptr<void, ArrayRelease>;

std::uint32_t makeTicket(Ticket& ticket) {
    void* made = nullptr;
    const std::uint32_t status = IOS_TicketCreate(&made);
    // Takes over the pointer whatever the status; it stays null when the library made nothing.
    ticket.reset(made);
    return status;
}

/// A request ticket and the ticket the printer's answer fills.
struct Exchange {
    Ticket request;
    Ticket answer;
};

// The answer ticket is made only once the request exists, and the first failing status is
// returned. A request already made is released with the `Exchange`.
std::uint32_t makeExchange(Exchange& exchange) {
    const std::uint32_t status = makeTicket(exchange.request);
    return status == kIOS_NoErr ? makeTicket(exchange.answer) : status;
}

struct JobListAttribute {
    const char* key;
    std::uint32_t type;
};

/// Asks the printer's job list for `attributes`; the answer is in `exchange.answer`.
std::uint32_t askJobList(void* admin, std::initializer_list<JobListAttribute> attributes,
                         Exchange& exchange) {
    // The status runs through every step: after the first failure the remaining attributes and the
    // request to the printer are skipped, and that failure is returned.
    std::uint32_t status = makeExchange(exchange);
    for (const JobListAttribute& attribute : attributes) {
        if (status == kIOS_NoErr) {
            status = IOS_TicketSet2ClassAttribute(exchange.request.get(), kJobListClass,
                                                  attribute.key, attribute.type);
        }
    }
    if (status == kIOS_NoErr) {
        status = transportCalls().current().adminGetInfo(admin, exchange.request.get(),
                                                         exchange.answer.get());
    }
    return status;
}

/// The printer's job list: its length, job handles and client job numbers.
struct JobList {
    std::int32_t count = 0;
    Array handles;
    Array clientNumbers;
};

std::uint32_t askJobCount(void* admin, JobList& list) {
    Exchange exchange;
    std::uint32_t status = askJobList(admin, {{kJobHandleCountKey, kTypeInteger}}, exchange);
    if (status == kIOS_NoErr) {
        status = IOS_TicketGet2ClassSInt32(exchange.answer.get(), kJobListClass, kJobHandleCountKey,
                                           &list.count);
    }
    return status;
}

// Fetches handles and client numbers in a single request, so that both describe the same state of
// the printer's list.
std::uint32_t askJobArrays(void* admin, JobList& list) {
    Exchange exchange;
    std::uint32_t status = askJobList(
        admin, {{kJobHandleKey, kTypeIntegerArray}, {kJobNumberOnClientKey, kTypeStringArray}},
        exchange);
    void* array = nullptr;
    if (status == kIOS_NoErr) {
        status =
            IOS_TicketGet2ClassArray(exchange.answer.get(), kJobListClass, kJobHandleKey, &array);
        list.handles.reset(array);
    }
    if (status == kIOS_NoErr) {
        // Cleared because `list.handles` already owns the first array. If the next call failed and
        // left the pointer alone, `clientNumbers` would otherwise take the same array and it would
        // be disposed twice.
        array = nullptr;
        status = IOS_TicketGet2ClassArray(exchange.answer.get(), kJobListClass,
                                          kJobNumberOnClientKey, &array);
        list.clientNumbers.reset(array);
    }
    return status;
}

/// Cancels the printer's job `handle`; the printer's result of the control, or a failure.
std::uint32_t cancelPrinterJob(void* admin, std::int32_t handle) {
    Exchange exchange;
    std::uint32_t status = makeExchange(exchange);
    if (status == kIOS_NoErr) {
        status = IOS_TicketSetSInt32(exchange.request.get(), kCancelJobKey, handle);
    }
    if (status == kIOS_NoErr) {
        status = transportCalls().current().adminControlInfo(admin, exchange.request.get(),
                                                             exchange.answer.get());
    }
    void* array = nullptr;
    if (status == kIOS_NoErr) {
        status = IOS_TicketGetArray(exchange.answer.get(), kControlResultsKey, &array);
    }
    // Owned before the status is looked at, so that the array is released on each way out.
    const Array results(array);
    std::int32_t result = 0;
    if (status == kIOS_NoErr) {
        status = IOS_ArrayGetSInt32(results.get(), 0, &result);
    }
    // Two things can fail: the exchange with the printer, and the control itself, whose result is
    // the first element of the answer's array. Either one reaches the caller as a status other
    // than `kIOS_NoErr`.
    return status != kIOS_NoErr ? status : static_cast<std::uint32_t>(result);
}

std::uint32_t cancelMatchingJobs(void* admin, const char* identifier) {
    JobList list;
    std::uint32_t status = askJobCount(admin, list);
    // An empty list is a success: the printer holds no such job, and PLG_IOS_JobCancel then clears
    // `*closeAsCancelled`.
    if (status != kIOS_NoErr || list.count <= 0) {
        return status;
    }
    if ((status = askJobArrays(admin, list)) != kIOS_NoErr) {
        return status;
    }
    // The walk goes on after a match, since several jobs may carry the same client number. The
    // first failure ends it, and jobs further down the list are then not cancelled.
    for (std::int32_t index = 0; index < list.count; ++index) {
        char number[kClientNumberBytes] = {};
        status = IOS_ArrayGetCString(list.clientNumbers.get(), index, number, sizeof number);
        if (status != kIOS_NoErr) {
            return status;
        }
        // The comparison takes in the terminator, so the numbers must match whole: identifier 12
        // does not cancel job 123.
        if (std::strncmp(number, identifier, sizeof number) != 0) {
            continue;
        }
        std::int32_t handle = 0;
        if ((status = IOS_ArrayGetSInt32(list.handles.get(), index, &handle)) != kIOS_NoErr ||
            (status = cancelPrinterJob(admin, handle)) != kIOS_NoErr) {
            return status;
        }
    }
    return kIOS_NoErr;
}

std::uint32_t cancelOnPrinter(const QDXA_Info& info) {
    if (info.printerAddress == nullptr) {
        return rastercore::kTransportNoAddress;
    }
    const TransportCalls& calls = transportCalls().current();
    void* admin = nullptr;
    std::uint32_t status = calls.adminOpen(&admin, info.printerAddress);
    if (status != kIOS_NoErr) {
        return status;
    }
    // The buffer starts zeroed and its last byte is not copied over, so the identifier is
    // terminated even when the record's field is full.
    char identifier[sizeof info.jobIdentifier] = {};
    std::memcpy(identifier, info.jobIdentifier, sizeof identifier - 1);
    // The status is kept rather than returned at once, so that the administration context is
    // closed after a failure as well.
    status = cancelMatchingJobs(admin, identifier);
    calls.adminClose(admin);
    return status;
}

}  // namespace

void PLG_IOS_JobCancel(QDXA_Info* info, bool* closeAsCancelled) {
    // Cancelled in the device library first: its requests to the printer then wait only a moment
    // for answers, so that a printer that stopped answering does not hold the cancel.
    if (info != nullptr && info->spool == 0 && info->jobHandle != nullptr) {
        // Takes the address of the record's handle, not its value. Spooled jobs are left out, as
        // their handle belongs to the spooling framework.
        transportCalls().current().jobCancel(&info->jobHandle);
    }
    // The order of the tests matters: a null record or a spooled job counts as failed without the
    // printer being asked. A direct job without a handle is still looked for on the printer.
    const bool failed = info == nullptr || info->spool != 0 || cancelOnPrinter(*info) != 0;
    // The caller may pass null when it does not need the outcome; the cancel has been carried out
    // by then.
    if (closeAsCancelled != nullptr) {
        *closeAsCancelled = failed;
    }
}
