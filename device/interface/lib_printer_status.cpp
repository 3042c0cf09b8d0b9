// The printer's status for the job functions.
#include "interface/lib_printer_status.h"

#include <memory>

#include "DovoCommonLib/ios_library.h"
#include "interface/lib_connector.h"
#include "interface/lib_queue.h"
#include "ticket/ticket_error.h"

namespace {

// Detail codes that the printer reports while online and while offline.
constexpr std::int32_t kOnlineDetailFirst = 10001;
// Codes from 0x1000000 to 0x1FFFFFF fall between the two ranges and count as neither an online nor
// an offline detail.
constexpr std::uint32_t kOnlineDetailLast = 0xFFFFFF;
constexpr std::uint32_t kOfflineDetailFirst = 0x2000000;

struct TicketDisposer {
    void operator()(TktLibTicket* ticket) const { TktLibDisposeTicket(ticket); }
};
using TicketPtr = std::unique_ptr<TktLibTicket, TicketDisposer>;

// The ticket is owned from the start, whatever the status; unique_ptr does not call its deleter
// for null, so a creation that yields no ticket needs no special case.
TicketPtr createTicket(int& status) {
    TktLibTicket* ticket = nullptr;
    status = TktLibCreateTicket(&ticket);
    return TicketPtr(ticket);
}

// Runs the get request on the printer: queued for a USB printer, on a session of its own for a
// network printer.
std::uint32_t getInfo(CLibDeviceInfo& device, CLibPrinterAddress& address, TktLibTicket& request,
                      TktLibTicket& response) {
    if (device.shouldUseQueue()) {
        const LibQueueLayer& queue = libQueueSeam().current();
        double identifier = 0;
        const std::uint32_t status =
            queue.enqueue(kLibQueueGet, &device, &request, &response, &identifier);
        // The identifier is set by enqueue, so the wait makes sense only for a request that got
        // into the queue. The answer ends up in `response` on both paths.
        return status != kIOS_NoErr ? status
                                    : queue.waitForTaskComplete(&device, &response, identifier);
    }
    CoreContext* session = nullptr;
    std::uint32_t status = LibConnectorAdminOpen(&session, &address);
    if (status != kIOS_NoErr) {
        return status;
    }
    status = LibConnectorAdminGetInfo(session, &request, &response);
    // The session is closed whether or not the request succeeded, and the status returned is the
    // request's, not the close's.
    LibConnectorAdminClose(session);
    return status;
}

// A detail code of an offline printer, or the sub-code that stands for "no detail".
std::uint32_t offlineSubCode(std::int32_t detail, std::uint32_t withoutDetail) {
    // The comparison is unsigned, so a negative detail becomes a large code and passes: 0x2000001
    // is returned as it is, while 10001 or 0 gives `withoutDetail`.
    const auto code = static_cast<std::uint32_t>(detail);
    return code >= kOfflineDetailFirst ? code : withoutDetail;
}

std::uint32_t onlineRefusalSubCode(std::int32_t detail) {
    // The signed test comes first, so a negative detail is ruled out before the cast. 10001 is
    // passed on; 10000, 0 and 0x1000000 all become kIOS_SubCodeRefused.
    return detail >= kOnlineDetailFirst && static_cast<std::uint32_t>(detail) <= kOnlineDetailLast
               ? static_cast<std::uint32_t>(detail)
               : kIOS_SubCodeRefused;
}

}  // namespace

// Builds a request ticket naming the wanted attributes, has getInfo fill a response ticket, and
// reads the outputs from that. Both tickets are freed on every return path.
std::uint32_t LocalGetPrinterStatus(CLibDeviceInfo* device, CLibPrinterAddress* address,
                                    bool* online, std::int32_t* detail) {
    if (device == nullptr || address == nullptr) {
        return kIOS_ErrParam;
    }
    // With no output wanted the printer is not contacted at all.
    if (online == nullptr && detail == nullptr) {
        return kIOS_NoErr;
    }
    if (online != nullptr) {
        *online = false;
    }
    if (detail != nullptr) {
        *detail = 0;
    }
    int ticketStatus = kTktLibNoErr;
    TicketPtr request = createTicket(ticketStatus);
    if (ticketStatus != kTktLibNoErr) {
        return ConvertTktLibError(ticketStatus);
    }
    TicketPtr response = createTicket(ticketStatus);
    if (ticketStatus == kTktLibNoErr) {
        // Both attributes are requested even if the caller wants only one; the unwanted one is
        // skipped when the response is read.
        ticketStatus = TktLibSetAttribute(request.get(), kPrinterOnlineKey, kTktLibTypeBoolean);
    }
    if (ticketStatus == kTktLibNoErr) {
        ticketStatus = TktLibSetAttribute(request.get(), kPrinterDetailCodeKey, kTktLibTypeSInt32);
    }
    if (ticketStatus != kTktLibNoErr) {
        return ConvertTktLibError(ticketStatus);
    }
    if (const std::uint32_t status = getInfo(*device, *address, *request, *response);
        status != kIOS_NoErr) {
        return status;
    }
    // A missing attribute is not an error: the call still succeeds, and `online` keeps the false
    // set above, so a printer that does not say it is online counts as offline.
    std::uint32_t onlineNumber = 0;
    if (online != nullptr &&
        TktLibGetBoolean(response.get(), kPrinterOnlineKey, &onlineNumber) == kTktLibNoErr) {
        *online = onlineNumber == kTktLibBooleanTrue;
    }
    std::int32_t detailCode = 0;
    if (detail != nullptr &&
        TktLibGetSInt32(response.get(), kPrinterDetailCodeKey, &detailCode) == kTktLibNoErr) {
        *detail = detailCode;
    }
    return kIOS_NoErr;
}

std::uint32_t LocalShouldJobOpenConsideringOffline(CLibDeviceInfo* device,
                                                   CLibPrinterAddress* address,
                                                   const TktLibTicket* options,
                                                   std::uint32_t* subCode) {
    if (address == nullptr) {
        return kIOS_ErrParam;
    }
    std::uint32_t result = kIOS_NoErr;
    std::uint32_t code = kIOS_SubCodeNone;
    std::uint32_t ignoreOffline = kTktLibBooleanFalse;
    // A missing ticket, a missing attribute or a false value all leave the check in force. When it
    // is ignored the printer is not asked, so a failing query cannot stop the open either.
    const bool ignored =
        options != nullptr &&
        TktLibGetBoolean(options, kIgnoreOffLineKey, &ignoreOffline) == kTktLibNoErr &&
        ignoreOffline == kTktLibBooleanTrue;
    if (!ignored) {
        bool online = false;
        result = LocalGetPrinterStatus(device, address, &online, nullptr);
        // Only an answered query can give kIOS_SubCodeOffline. A query that failed keeps its own
        // error with kIOS_SubCodeNone, so callers can tell silence from an offline printer.
        if (result == kIOS_NoErr && !online) {
            result = kIOS_ErrOffline;
            code = kIOS_SubCodeOffline;
        }
    }
    if (subCode != nullptr) {
        *subCode = code;
    }
    return result;
}

std::uint32_t LocalRefusalWithSubCode(LibSubCodePoint point, CLibDeviceInfo* device,
                                      CLibPrinterAddress* address, std::uint32_t* subCode,
                                      bool* offline) {
    bool online = true;
    std::int32_t detail = 0;
    // The reason the query failed is dropped here: an unanswered query gives kIOS_ErrOffline with
    // kIOS_SubCodeNone at every point, and the switch is skipped.
    const bool known = LocalGetPrinterStatus(device, address, &online, &detail) == kIOS_NoErr;
    std::uint32_t result = kIOS_ErrOffline;
    std::uint32_t code = kIOS_SubCodeNone;
    if (known) {
        switch (point) {
            case LibSubCodePoint::kJobOpen:
                // An open is refused with kIOS_ErrOffline even when the printer is online; only
                // the sub-code differs. Online with detail 10005 gives 10005, offline with detail
                // 0 gives kIOS_SubCodeRefused.
                code = online ? onlineRefusalSubCode(detail)
                              : offlineSubCode(detail, kIOS_SubCodeRefused);
                break;
            case LibSubCodePoint::kJobSend:
                // An online printer turns the refusal of a send into kIOS_NoErr, so the caller
                // sees no failure.
                result = online ? kIOS_NoErr : kIOS_ErrOffline;
                code = online ? kIOS_SubCodeNone : offlineSubCode(detail, kIOS_SubCodeOffline);
                break;
            case LibSubCodePoint::kJobClose:
                // `result` stays kIOS_ErrOffline for an online printer too, unlike kJobEnd, which
                // reports kIOS_ErrBusy.
                code = online ? kIOS_SubCodeNone : offlineSubCode(detail, kIOS_SubCodeOffline);
                break;
            case LibSubCodePoint::kJobEnd:
                result = online ? kIOS_ErrBusy : kIOS_ErrOffline;
                code = online ? kIOS_SubCodeNone : offlineSubCode(detail, kIOS_SubCodeOffline);
                break;
        }
    }
    if (subCode != nullptr) {
        *subCode = code;
    }
    // True only if the printer itself answered; a failed query gives false although the result is
    // kIOS_ErrOffline. The job stall clock relies on this, since it restarts on a reported offline
    // state and not on silence.
    if (offline != nullptr) {
        *offline = known && !online;
    }
    return result;
}
