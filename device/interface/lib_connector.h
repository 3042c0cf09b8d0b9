// The LibConnector functions: the library interface's wrappers of the job and administration
// core. Each returns a library status: the core's result converted by LocalConvertCoreError,
// 10553 for a missing argument, 10554 when no core context can be made.
#pragma once

#include <cstdint>
#include <memory>

#include "address/printer_address.h"
#include "core/core_context.h"
#include "core/core_job.h"
#include "ticket/ticket_library.h"

/// Deletes a core context with whatever channel it still holds.
struct CoreContextDeleter {
    void operator()(CoreContext* context) const;
};
/// The core context of a job open that timed out, its channel kept for the next open
/// (CoreJobStart).
using PendingJobOpen = std::unique_ptr<CoreContext, CoreContextDeleter>;

/// Makes a core context for the address's device URI and starts a job on it: on LPR (or USB
/// channel 16) when `useChannel` is false, else on the TCP port or USB channel `channel`. A
/// `pending` context, left by an open of the same printer and channel that timed out, is started
/// again instead, going on where that open stopped. An open that times out (4156) leaves its
/// context in `pending`; any other failure leaves no context, and success moves it to `context`.
std::uint32_t LibConnectorJobOpen(CoreContext** context, CLibPrinterAddress* address,
                                  std::uint32_t channel, bool useChannel, PendingJobOpen& pending);

/// Sends `*length` bytes; `*length` comes back as the bytes taken.
std::uint32_t LibConnectorJobSend(CoreContext* context, const void* data, std::uint32_t* length);

/// Ends the job as `ending` says and deletes the context, unless the printer has not taken the
/// job's last bytes yet (LibConnectorJobStillTaking): the context then stays, for another close.
std::uint32_t LibConnectorJobClose(CoreContext* context,
                                   CoreJobEnding ending = CoreJobEnding::kOrderly);

/// Whether a job close's status says that the printer is still to take the job's last bytes (a
/// core result of CoreJobStillTaking): 4131 when it took some since the last close, 4156 when it
/// took none.
bool LibConnectorJobStillTaking(std::uint32_t status);

/// Makes a core context for the address's device URI and opens its administration session. On
/// failure no context is left.
std::uint32_t LibConnectorAdminOpen(CoreContext** context, CLibPrinterAddress* address);

std::uint32_t LibConnectorAdminGetInfo(CoreContext* context, const TktLibTicket* request,
                                       TktLibTicket* response);
std::uint32_t LibConnectorAdminSetInfo(CoreContext* context, const TktLibTicket* request,
                                       TktLibTicket* response);
std::uint32_t LibConnectorAdminControlInfo(CoreContext* context, const TktLibTicket* request,
                                           TktLibTicket* response);

/// Whether an administration request's status says that its exchange broke the session's
/// connection, which then serves no further request: the connection was lost, a transfer failed
/// (the core's unknown failure), or the printer did not answer in time, its answer left unread on
/// the connection.
bool LibConnectorAdminBroke(std::uint32_t status);

/// Closes the session and deletes the context, whatever the close returned.
std::uint32_t LibConnectorAdminClose(CoreContext* context);
