// Event sockets: the listener and the sender.
#include "events/event_socket.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "events/event_codec.h"

namespace events {
namespace {

using Clock = std::chrono::steady_clock;

// Carries one event, and its reply when wanted, over a non-blocking Unix-domain connection.
// sendEvent connects, checks the listener's user, writes the message and reads the answer;
// serveOne accepts, checks the sender's user, reads, calls the handler and writes back. Both share
// writeAll and readEvent, which try the system call first and poll only when it would block. Each
// side fixes one deadline for its whole exchange, so slow single steps cannot add up beyond it.
constexpr mode_t kPrivateFile = 0600;
constexpr int kBacklog = 64;

// Owns one descriptor and closes it on every early return; a negative value means none. Copying is
// deleted because two owners would close the same number twice.
class UniqueFd {
  public:
    explicit UniqueFd(int fd = -1) : fd_(fd) {}
    ~UniqueFd() {
        if (fd_ >= 0) {
            ::close(fd_);
        }
    }
    UniqueFd(const UniqueFd&) = delete;
    UniqueFd& operator=(const UniqueFd&) = delete;
    int get() const { return fd_; }
    int release() { return std::exchange(fd_, -1); }

  private:
    int fd_;
};

std::optional<sockaddr_un> addressOf(const std::filesystem::path& socket) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::string& text = socket.native();
    // The terminating zero must fit too: with the 108 bytes of sun_path on Linux, the longest path
    // is 107.
    if (text.empty() || text.size() >= sizeof(address.sun_path)) {
        return std::nullopt;
    }
    std::memcpy(address.sun_path, text.c_str(), text.size() + 1);
    return address;
}

// Waits until `fd` is ready for `events` or the deadline passes.
bool waitFor(int fd, short events, Clock::time_point deadline) {
    for (;;) {
        // Worked out anew in each round, so that an interrupted poll does not start the full wait
        // again. The cast cuts toward zero: with 0.4 ms left the count is 0, and poll looks once
        // without waiting.
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        if (left.count() < 0) {
            return false;
        }
        pollfd entry{fd, events, 0};
        const int ready = ::poll(&entry, 1, static_cast<int>(left.count()));
        // Also true when poll reports an error or a hang-up; the caller's next send or recv then
        // returns the actual result.
        if (ready > 0) {
            return true;
        }
        if (ready < 0 && errno != EINTR) {
            return false;
        }
    }
}

// False with errno set when the bytes could not all be written: ETIMEDOUT when the peer took
// them too slowly.
bool writeAll(int fd, std::span<const std::uint8_t> bytes, Clock::time_point deadline) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        // Without MSG_NOSIGNAL, a peer that has closed its end would kill the process with
        // SIGPIPE; so it gives EPIPE instead. The call may take only part of the bytes, hence the
        // loop.
        const ssize_t n = ::send(fd, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
        if (n > 0) {
            done += static_cast<std::size_t>(n);
        } else if (n < 0 && errno == EINTR) {
            continue;
        } else if (n < 0 && errno == EAGAIN) {
            if (!waitFor(fd, POLLOUT, deadline)) {
                errno = ETIMEDOUT;
                return false;
            }
        } else {
            return false;
        }
    }
    return true;
}

enum class ReadStatus { kOk, kTimedOut, kFailed };

ReadStatus readExactly(int fd, std::uint8_t* out, std::size_t size, Clock::time_point deadline) {
    std::size_t done = 0;
    while (done < size) {
        // A return of 0 means the peer closed its end; it matches none of the first three branches
        // and ends as kFailed. A size of 0 never gets here and succeeds at once.
        const ssize_t n = ::recv(fd, out + done, size - done, 0);
        if (n > 0) {
            done += static_cast<std::size_t>(n);
        } else if (n < 0 && errno == EINTR) {
            continue;
        } else if (n < 0 && errno == EAGAIN) {
            if (!waitFor(fd, POLLIN, deadline)) {
                return ReadStatus::kTimedOut;
            }
        } else {
            return ReadStatus::kFailed;  // closed early, or an error
        }
    }
    return ReadStatus::kOk;
}

// One whole message: its header, then exactly the body it announces.
std::optional<Event> readEvent(int fd, Clock::time_point deadline, ReadStatus& status) {
    std::uint8_t header[kMessageHeaderBytes];
    status = readExactly(fd, header, sizeof(header), deadline);
    if (status != ReadStatus::kOk) {
        return std::nullopt;
    }
    const auto length = bodyLengthOf(header);
    if (!length) {
        status = ReadStatus::kFailed;
        return std::nullopt;
    }
    // bodyLengthOf has already limited the length, so this allocates at most 1 MiB.
    std::vector<std::uint8_t> body(*length);
    status = readExactly(fd, body.data(), body.size(), deadline);
    if (status != ReadStatus::kOk) {
        return std::nullopt;
    }
    auto event = decodeEventBody(body);
    if (!event) {
        status = ReadStatus::kFailed;
    }
    return event;
}

// The user of the peer at the other end of `connection`: for a listener, the one that made it
// listen; for a sender, the one that connected.
std::optional<uid_t> peerUser(int connection) {
    ucred peer{};
    socklen_t size = sizeof(peer);
    if (::getsockopt(connection, SOL_SOCKET, SO_PEERCRED, &peer, &size) != 0) {
        return std::nullopt;
    }
    return peer.uid;
}

bool fromSameUser(int connection) {
    // An empty optional equals no user id, so a peer whose user cannot be found out is refused.
    return peerUser(connection) == ::geteuid();
}

SendStatus failed(SendDetail* detail, int error) {
    if (detail != nullptr) {
        detail->error = error;
    }
    return SendStatus::kFailed;
}

// What a connection that was not made means: nobody listens, the listener takes no more
// connections (its backlog is full: it does not accept), or a failure.
SendStatus unconnected(SendDetail* detail, int error) {
    // ENOENT means that there is no socket file, ECONNREFUSED that the file is there but nobody
    // listens on it.
    if (error == ENOENT || error == ECONNREFUSED) {
        return SendStatus::kNoListener;
    }
    return error == EAGAIN ? SendStatus::kTimedOut : failed(detail, error);
}

}  // namespace

SendStatus sendEvent(const std::filesystem::path& socket, const Event& event, Event* reply,
                     std::chrono::milliseconds timeout, SendDetail* detail) {
    const auto deadline = Clock::now() + timeout;
    const auto address = addressOf(socket);
    const std::vector<std::uint8_t> message = encodeEvent(event);
    if (!address) {
        return failed(detail, ENAMETOOLONG);
    }
    // Checked before connecting, so that the listener does not act on an event whose answer has
    // nowhere to go.
    if (message.empty() || (event.wantsReply && reply == nullptr)) {
        return failed(detail, EINVAL);
    }
    // Non-blocking is what makes the deadline hold: a blocking send or recv would not come back to
    // waitFor.
    UniqueFd connection(::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0));
    if (connection.get() < 0) {
        return failed(detail, errno);
    }
    if (::connect(connection.get(), reinterpret_cast<const sockaddr*>(&*address),
                  sizeof(*address)) != 0) {
        return unconnected(detail, errno);
    }
    // Must come before the first write, since the event's contents may not reach another user's
    // listener.
    const std::optional<uid_t> listener = peerUser(connection.get());
    if (!listener) {
        return failed(detail, errno);
    }
    if (*listener != ::geteuid()) {
        if (detail != nullptr) {
            detail->peer = *listener;
        }
        return SendStatus::kOtherUser;
    }
    if (!writeAll(connection.get(), message, deadline)) {
        return errno == ETIMEDOUT ? SendStatus::kTimedOut : failed(detail, errno);
    }
    // Without a reply, kOk says only that the socket took all the bytes, not that the listener has
    // read or handled them.
    if (!event.wantsReply) {
        return SendStatus::kOk;
    }
    ReadStatus status = ReadStatus::kOk;
    auto answer = readEvent(connection.get(), deadline, status);
    if (!answer) {
        // A listener that closes the connection without answering also ends up as kBadReply.
        return status == ReadStatus::kTimedOut ? SendStatus::kTimedOut : SendStatus::kBadReply;
    }
    *reply = std::move(*answer);
    return SendStatus::kOk;
}

std::unique_ptr<EventListener> EventListener::open(const std::filesystem::path& socket,
                                                   OpenStatus& status) {
    // Set first, so that the early returns below need to set a status only where it differs.
    status = OpenStatus::kFailed;
    const auto address = addressOf(socket);
    if (!address) {
        return nullptr;
    }
    const std::string lockPath = socket.native() + ".lock";
    // O_NOFOLLOW makes the open fail when a link lies at the lock's name. The lock file is left in
    // place at the end: if it were removed, two listeners could each lock a different file of the
    // same name.
    UniqueFd lock(
        ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, kPrivateFile));
    if (lock.get() < 0) {
        return nullptr;
    }
    // LOCK_NB returns at once when another listener holds the lock, which becomes kInUse instead
    // of a wait.
    if (::flock(lock.get(), LOCK_EX | LOCK_NB) != 0) {
        status = errno == EWOULDBLOCK ? OpenStatus::kInUse : OpenStatus::kFailed;
        return nullptr;
    }
    // Holding the lock, any socket file left is one of a listener that died.
    ::unlink(socket.c_str());
    UniqueFd listener(::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0));
    // bind() creates the socket file and fails when the name exists, which is why a leftover file
    // is removed first.
    if (listener.get() < 0 || ::bind(listener.get(), reinterpret_cast<const sockaddr*>(&*address),
                                     sizeof(*address)) != 0) {
        return nullptr;
    }
    // The mode is narrowed before listen(), as no connection can be made until then.
    if (::chmod(socket.c_str(), kPrivateFile) != 0 || ::listen(listener.get(), kBacklog) != 0) {
        ::unlink(socket.c_str());
        return nullptr;
    }
    status = OpenStatus::kOk;
    // release() hands both descriptors to the listener, whose destructor closes them from here on.
    return std::unique_ptr<EventListener>(
        new EventListener(socket, listener.release(), lock.release()));
}

EventListener::EventListener(std::filesystem::path socket, int listener, int lock)
    : socket_(std::move(socket)), listener_(listener), lock_(lock) {}

// The file goes while the lock is still held. In the other order, a new listener could take the
// lock and bind, and this one would then remove the new socket file.
EventListener::~EventListener() {
    ::unlink(socket_.c_str());
    ::close(listener_);
    ::close(lock_);  // releases the lock
}

// The lock stays held, so no other listener can bind the name before this one ends, and the
// destructor's second unlink cannot hit another listener's file.
void EventListener::withdraw() {
    ::unlink(socket_.c_str());
}

bool EventListener::serveOne(const std::function<Event(const Event&)>& handle,
                             std::chrono::milliseconds timeout) {
    UniqueFd connection(::accept4(listener_, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC));
    if (connection.get() < 0) {
        return false;
    }
    // True here and for a malformed event, because a connection was taken from the queue: a caller
    // can repeat until false to empty it.
    if (!fromSameUser(connection.get())) {
        return true;
    }
    // Runs on while the handler works, so the handler's time counts against the writing of the
    // reply.
    const auto deadline = Clock::now() + timeout;
    ReadStatus status = ReadStatus::kOk;
    const auto event = readEvent(connection.get(), deadline, status);
    if (!event) {
        return true;
    }
    const Event reply = handle(*event);
    if (event->wantsReply) {
        // The result is not used, as the event has been handled by now. A reply too large to
        // encode gives no bytes, and the sender then sees the connection close and reports
        // kBadReply.
        writeAll(connection.get(), encodeEvent(reply), deadline);
    }
    return true;
}

}  // namespace events
