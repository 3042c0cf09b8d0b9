// The job sender's event handlers in the form the event dispatcher installs them.
#pragma once

#include "events/event_dispatcher.h"

namespace jobsender {

/// The handler ready for installation: the handler function itself.
constexpr events::EventHandler IOS_Utl_NewAEEventHandlerUPP(events::EventHandler handler) {
    return handler;
}

}  // namespace jobsender
