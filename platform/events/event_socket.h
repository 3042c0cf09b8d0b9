// Events between the processes of one user over Unix-domain stream sockets: one connection
// carries one event and, when the event wants one, its reply.
//
// A listener is a program's one place for events. Its socket lies in the socket folder; a lock
// file beside it ("<socket>.lock", locked for the life of the listener) keeps a second listener
// from taking the socket over, and a socket file left by a listener that died is replaced.
// Either side talks only to a peer of its own user: a listener serves no connection of another
// user, and a sender writes nothing to a listener of another user.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>

#include "events/event.h"

namespace events {

enum class SendStatus {
    kOk = 0,
    kNoListener,  ///< nobody listens on the socket: the program does not run
    kFailed,      ///< the connection or the write failed
    kTimedOut,    ///< the listener took no event, or the reply did not come, in time
    kBadReply,    ///< the reply was no well-formed event
    kOtherUser,   ///< the listener runs as another user: nothing was written to it
};

/// What a send that did not succeed found out.
struct SendDetail {
    int error = 0;   ///< the errno of a connection or write that failed, else 0
    uid_t peer = 0;  ///< the user of the listener, when it is another user's
};

/// Sends `event` to the listener of `socket`. When the event wants a reply, waits at most
/// `timeout` for it and stores it in `reply` (which must then be given). A listener that takes no
/// connection, as one that is stopped or does not accept, is waited for as long as a reply, and
/// one whose queue of connections is full is told at once as not answering (kTimedOut).
SendStatus sendEvent(const std::filesystem::path& socket, const Event& event, Event* reply,
                     std::chrono::milliseconds timeout, SendDetail* detail = nullptr);

class EventListener {
  public:
    enum class OpenStatus {
        kOk = 0,
        kInUse,   ///< another listener holds the socket
        kFailed,  ///< the socket or its lock file could not be made
    };

    /// Listens on `socket`; null with `status` set when it cannot.
    static std::unique_ptr<EventListener> open(const std::filesystem::path& socket,
                                               OpenStatus& status);
    /// Closes the socket, removes its file and releases the lock.
    ~EventListener();
    EventListener(const EventListener&) = delete;
    EventListener& operator=(const EventListener&) = delete;

    /// Readable (for poll) while a connection waits.
    int descriptor() const { return listener_; }

    /// Removes the socket's file: no connection reaches the listener any more, while those that
    /// already wait can still be served. For a listener that is about to end, so that no
    /// connection made meanwhile is left without its answer.
    void withdraw();

    /// Accepts one waiting connection and serves its event: reads it, waiting at most `timeout`
    /// for its bytes, hands it to `handle` and, when the event wants a reply, writes the event
    /// `handle` returned. A malformed event is dropped with its connection. False when no
    /// connection was waiting.
    bool serveOne(const std::function<Event(const Event&)>& handle,
                  std::chrono::milliseconds timeout);

  private:
    EventListener(std::filesystem::path socket, int listener, int lock);

    std::filesystem::path socket_;
    int listener_ = -1;
    int lock_ = -1;
};

}  // namespace events
