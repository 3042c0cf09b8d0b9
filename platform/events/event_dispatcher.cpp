// Dispatching events to their handlers.
#include "events/event_dispatcher.h"

#include <algorithm>
#include <cstring>

namespace events {

// Keeps a table of handlers by event class and id, and answers an event with the reply its handler
// filled. Handlers are searched in the order of installation, and as installHandler refuses a
// second one for the same pair, at most one matches.
void putErrorNumber(Event& reply, std::int32_t error) {
    std::uint8_t bytes[sizeof(error)];
    std::memcpy(bytes, &error, sizeof(error));  // a 'long' is in the host's byte order
    reply.putParameter(kKeyErrorNumber, kTypeLong, bytes);
}

bool EventDispatcher::installHandler(FourCharCode eventClass, FourCharCode eventId,
                                     EventHandler handler, void* reference) {
    const bool taken = std::any_of(handlers_.begin(), handlers_.end(), [&](const Entry& entry) {
        return entry.eventClass == eventClass && entry.eventId == eventId;
    });
    if (taken || handler == nullptr) {
        return false;
    }
    handlers_.push_back({eventClass, eventId, handler, reference});
    return true;
}

Event EventDispatcher::dispatch(const Event& event) const {
    Event reply = replyTo(event);
    const auto entry = std::find_if(handlers_.begin(), handlers_.end(), [&](const Entry& e) {
        return e.eventClass == event.eventClass && e.eventId == event.eventId;
    });
    // A missing handler yields an error number just as a failing handler does, so both reach the
    // reply the same way, beside whatever the handler has already put there.
    const std::int32_t error = entry == handlers_.end()
                                   ? kErrEventNotHandled
                                   : entry->handler(event, reply, entry->reference);
    if (error != 0) {
        putErrorNumber(reply, error);
    }
    return reply;
}

}  // namespace events
