// A device-library ticket owned by the code that made it, disposed of when it goes.
#pragma once

#include <memory>

#include "DovoCommonLib/ios_ticket.h"

struct TicketRelease {
    void operator()(void* ticket) const { IOS_TicketDispose(ticket); }
};
using Ticket = std::unique_ptr<void, TicketRelease>;
