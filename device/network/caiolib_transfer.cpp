// Moving bytes over the network transport's socket: stream and datagram, send and receive.
#include <linux/sockios.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>

#include "network/caiolib_internal.h"
#include "qdxa_protocol/time_unit.h"

namespace {

constexpr std::int32_t kCodeNotPermitted = 1;  // EPERM in the library's numbering

// Nothing more than the wait's readiness lets a transfer run.
bool never() {
    return false;
}

// Waits up to the limit for the socket to be ready for `events` and runs `attempt`, a transfer
// that does not wait, until it moves bytes or fails for another reason than a readiness that came
// to nothing (EAGAIN). The attempt's result, errno as it left it; -1 with `code` set to the
// time-out, the abandoned wait or the wait's own failure when the limit passed first. When the
// limit passes and `tookSome` says that the printer took bytes meanwhile, the attempt runs all
// the same: a socket polls writable only once a good part of its send buffer is free, and a
// printer that reads slowly makes room a little at a time.
template <class Attempt, class TookSome>
ssize_t transferWithin(const CaiolibContext& context, short events, std::int32_t timeLimit,
                       std::int32_t& code, Attempt attempt, TookSome tookSome) {
    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + qdxa::Hundredths{timeLimit};
    for (;;) {
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now());
        code =
            zAwaitSocket(context.socket, events, std::max(left, std::chrono::milliseconds::zero()));
        if (code == kCaioCodeTimedOut && tookSome()) {
            const ssize_t moved = attempt();
            if (moved > 0) {
                code = kCaioNoErr;
                return moved;
            }
            return -1;
        }
        if (code != kCaioNoErr) {
            return -1;
        }
        const ssize_t moved = attempt();
        if (moved >= 0 || (errno != EAGAIN && errno != EWOULDBLOCK)) {
            return moved;
        }
        if (Clock::now() >= deadline) {
            code = kCaioCodeTimedOut;
            return -1;
        }
    }
}

std::int32_t streamReceive(CaiolibContext& context, void* buffer, std::uint64_t& count,
                           std::int32_t timeLimit) {
    std::int32_t code = kCaioNoErr;
    const ssize_t received = transferWithin(
        context, POLLIN, timeLimit, code,
        [&] { return ::recv(context.socket, buffer, count, MSG_DONTWAIT); }, never);
    if (code != kCaioNoErr) {
        return code;
    }
    if (received <= 0) {
        return kCaioCodeTimedOut;  // the peer closed
    }
    count = static_cast<std::uint64_t>(received);
    return kCaioNoErr;
}

std::int32_t sendOnce(CaiolibContext& context, bool datagram, const void* buffer,
                      std::uint64_t& count, std::int32_t timeLimit) {
    const ResolvedAddress& remote = context.remoteAddresses.front();
    constexpr int kFlags = MSG_NOSIGNAL | MSG_DONTWAIT;
    std::int32_t code = kCaioNoErr;
    // Only the printer's acknowledgements make room that counts: bytes that merely wait in this
    // host's queue are not taken by the printer.
    const std::int64_t queued = datagram ? -1 : zQueuedBytes(context.socket);
    const ssize_t sent = transferWithin(
        context, POLLOUT, timeLimit, code,
        [&] {
            return datagram
                       ? ::sendto(context.socket, buffer, count, kFlags,
                                  reinterpret_cast<const sockaddr*>(&remote.address), remote.length)
                       : ::send(context.socket, buffer, count, kFlags);
        },
        [&] { return queued > 0 && zQueuedBytes(context.socket) < queued; });
    const int error = errno;
    if (code != kCaioNoErr) {
        count = 0;
        return code;
    }
    if (sent > 0) {
        count = static_cast<std::uint64_t>(sent);
        return kCaioNoErr;
    }
    count = 0;
    if (sent == 0) {
        return kCaioCodeTimedOut;
    }
    // A refused send fails this transfer only; the library never ends its host process.
    if (error == EPERM) {
        return kCodeNotPermitted;
    }
    if (error == ECONNREFUSED) {
        return kCaioCodeNotConnected;  // an earlier datagram found nothing listening
    }
    return error == EPIPE ? kCaioCodeBrokenPipe : kCaioCodeTimedOut;
}

// The same family, port and address bytes; IPv6 flow label and scope are not compared.
bool isFromRemote(const sockaddr_storage& from, const ResolvedAddress& remote) {
    if (from.ss_family != remote.address.ss_family) {
        return false;
    }
    if (from.ss_family == AF_INET) {
        const auto& a = reinterpret_cast<const sockaddr_in&>(from);
        const auto& b = reinterpret_cast<const sockaddr_in&>(remote.address);
        return a.sin_port == b.sin_port && a.sin_addr.s_addr == b.sin_addr.s_addr;
    }
    if (from.ss_family == AF_INET6) {
        const auto& a = reinterpret_cast<const sockaddr_in6&>(from);
        const auto& b = reinterpret_cast<const sockaddr_in6&>(remote.address);
        return a.sin6_port == b.sin6_port &&
               std::memcmp(&a.sin6_addr, &b.sin6_addr, sizeof a.sin6_addr) == 0;
    }
    return false;
}

// Receives until a datagram comes from the remote address; others are dropped. Each receive
// waits up to the limit, and no receive starts once the limit has passed since the first, so a
// stream of stray datagrams cannot hold the read forever.
std::int32_t receiveDatagram(CaiolibContext& context, std::int32_t timeLimit) {
    std::vector<std::uint8_t>& held = context.datagramBuffer;
    const auto deadline = std::chrono::steady_clock::now() + qdxa::Hundredths{timeLimit};
    for (;;) {
        sockaddr_storage from{};
        socklen_t length = sizeof from;
        std::int32_t code = kCaioNoErr;
        const ssize_t received = transferWithin(
            context, POLLIN, timeLimit, code,
            [&] {
                return ::recvfrom(context.socket, held.data(), held.size(), MSG_DONTWAIT,
                                  reinterpret_cast<sockaddr*>(&from), &length);
            },
            never);
        if (code != kCaioNoErr) {
            return code;
        }
        if (received < 0 && errno == ECONNREFUSED) {
            return kCaioCodeNotConnected;  // nothing listens on the printer's control port
        }
        if (received <= 0) {
            return kCaioCodeTimedOut;
        }
        if (!isFromRemote(from, context.remoteAddresses.front())) {
            if (std::chrono::steady_clock::now() >= deadline) {
                return kCaioCodeTimedOut;
            }
            continue;
        }
        // A datagram that fills the whole buffer may have been cut short.
        if (static_cast<std::size_t>(received) >= held.size()) {
            return kCaioFailure;
        }
        context.datagramHeld = static_cast<std::size_t>(received);
        return kCaioNoErr;
    }
}

// Delivers held bytes first; what the caller has no room for stays at the front.
std::int32_t datagramReceive(CaiolibContext& context, void* buffer, std::uint64_t& count,
                             std::int32_t timeLimit) {
    if (context.datagramHeld == 0) {
        if (const std::int32_t code = receiveDatagram(context, timeLimit); code != kCaioNoErr) {
            return code;
        }
    }
    std::uint8_t* held = context.datagramBuffer.data();
    const std::size_t delivered =
        static_cast<std::size_t>(std::min<std::uint64_t>(count, context.datagramHeld));
    std::memcpy(buffer, held, delivered);
    std::memmove(held, held + delivered, context.datagramHeld - delivered);
    context.datagramHeld -= delivered;
    count = delivered;
    return kCaioNoErr;
}

}  // namespace

std::int64_t zQueuedBytes(int socket) {
    int queued = 0;
    return ::ioctl(socket, SIOCOUTQ, &queued) == 0 ? queued : -1;
}

std::int32_t zDataTransfer(CaiolibContext& context, CaiolibDirection direction, void* buffer,
                           std::uint64_t& count, std::int32_t timeLimit) {
    switch (direction) {
        case kStreamReceive:
            return streamReceive(context, buffer, count, timeLimit);
        case kStreamSend:
            return sendOnce(context, false, buffer, count, timeLimit);
        case kDatagramSend:
            return sendOnce(context, true, buffer, count, timeLimit);
        case kDatagramReceive:
            return datagramReceive(context, buffer, count, timeLimit);
    }
    return kCaioFailure;
}
