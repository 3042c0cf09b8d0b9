// The LPR search.
#include "discovery/lpr_search.h"

#include <arpa/inet.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <limits>
#include <optional>
#include <unordered_map>

#include "address/printer_address.h"
#include "discovery/search_status.h"
#include "discovery/search_stop.h"
#include "qdxa_protocol/codes.h"
#include "qdxa_protocol/packet_header.h"
#include "transport/wait_limit.h"

namespace {

// Finds LPR printers over IPv4 with echo datagrams, in two steps on one UDP socket. A broadcast
// echo first collects the addresses that answer; then each address gets an echo of its own and is
// kept only if its first datagram within the window is an echo answer. A single host skips the
// first step. Addresses are held in host byte order and swapped only at the socket calls. An
// endpoint must be opened before anything is sent through it, and the waits end early when the
// calling thread's search is stopped.
constexpr std::uint16_t kEchoSequence = 1;
// Bytes read of each answer: the header is all the search looks at.
constexpr std::size_t kAnswerBufferSize = 32;
constexpr std::chrono::milliseconds kDefaultTimeLimit{10000};
// Longer limits are cut to this (about 24 days) so that deadlines cannot overflow.
constexpr std::uint64_t kLongestTimeLimit = std::numeric_limits<std::int32_t>::max();
constexpr std::uint32_t kAnyAddress = 0x00000000;
constexpr std::uint32_t kLimitedBroadcast = 0xFFFFFFFF;
constexpr std::uint8_t kBroadcastByte = 0xFF;

using Clock = std::chrono::steady_clock;

sockaddr_in socketAddress(std::uint32_t address, std::uint16_t port) {
    sockaddr_in result{};
    result.sin_family = AF_INET;
    result.sin_port = htons(port);
    result.sin_addr.s_addr = htonl(address);
    return result;
}

// The first byte becomes the highest: 192, 168, 1, 5 gives 0xC0A80105. The bytes are widened
// before the shift because a first byte of 128 or more would reach the sign bit of an int.
std::uint32_t contextAddress(const IOS_LPRSearchContext& context) {
    return static_cast<std::uint32_t>(context.address[0]) << 24 |
           static_cast<std::uint32_t>(context.address[1]) << 16 |
           static_cast<std::uint32_t>(context.address[2]) << 8 | context.address[3];
}

bool hasBroadcastByte(const IOS_LPRSearchContext& context) {
    return std::find(std::begin(context.address), std::end(context.address), kBroadcastByte) !=
           std::end(context.address);
}

std::chrono::milliseconds timeLimitOf(const IOS_LPRSearchContext& context) {
    if (context.timeLimit == 0) {
        return kDefaultTimeLimit;
    }
    return std::chrono::milliseconds(std::min(context.timeLimit, kLongestTimeLimit));
}

// Milliseconds from now to `deadline`, rounded up so that a wait never ends before it.
std::chrono::milliseconds until(Clock::time_point deadline) {
    // With 0.4 ms left this gives 1 ms; rounding down would give 0 and make the callers' loops
    // spin until the deadline.
    return std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now());
}

// One datagram from a printers' control port.
struct EchoDatagram {
    std::uint32_t from;
    bool answer;  // it answers the echo
};

// Reads the next datagram without waiting; false when none was there. `datagram` is left empty
// for one from another port than the printers'.
bool receiveEchoDatagram(const LocalUDPEndpoint& endpoint, std::optional<EchoDatagram>& datagram) {
    // Emptied first, so that true with an empty `datagram` means one was read and dropped. Callers
    // have to test both.
    datagram.reset();
    std::array<std::uint8_t, kAnswerBufferSize> answer{};
    sockaddr_in sender{};
    socklen_t senderSize = sizeof sender;
    const ssize_t received =
        ::recvfrom(endpoint.socket(), answer.data(), answer.size(), MSG_DONTWAIT,
                   reinterpret_cast<sockaddr*>(&sender), &senderSize);
    if (received < 0) {
        return false;
    }
    if (sender.sin_family == AF_INET && ntohs(sender.sin_port) == kEchoPort) {
        // A datagram longer than the buffer comes cut to it; its header is all there is to see.
        const std::size_t size = std::min(static_cast<std::size_t>(received), answer.size());
        datagram =
            EchoDatagram{ntohl(sender.sin_addr.s_addr), LocalIsEchoAnswer({answer.data(), size})};
    }
    return true;
}

// Whether a datagram waits; false at the deadline. `stopped` is set when the search was stopped.
bool waitReadable(const LocalUDPEndpoint& endpoint, Clock::time_point deadline, bool& stopped) {
    stopped = LocalSearchStopped();
    if (stopped || Clock::now() >= deadline) {
        return false;  // however many datagrams keep coming
    }
    const device::SocketWait waited =
        device::waitForSocket(endpoint.socket(), POLLIN, until(deadline));
    // Only an abandoned wait counts as a stop. A wait that runs out returns false with `stopped`
    // unset, which lets the callers keep what they have.
    stopped = waited == device::SocketWait::kAbandoned;
    return waited == device::SocketWait::kReady;
}

// The confirmation of the addresses found within one window: which have answered, and how many
// have not.
class Confirmation {
  public:
    // The addresses must differ from each other: `emplace` keeps the first index of equal ones, so
    // a second would stay unsettled until the window ends.
    Confirmation(const std::vector<std::uint32_t>& found, Clock::time_point deadline)
        : deadline_(deadline),
          settled_(found.size(), false),
          confirmed_(found.size(), false),
          left_(found.size()) {
        for (std::size_t i = 0; i < found.size(); ++i) {
            index_.emplace(found[i], i);
        }
    }

    Clock::time_point deadline() const { return deadline_; }
    bool over() const { return Clock::now() >= deadline_; }

    // Takes the datagrams that wait, until the window ends however many keep coming: each
    // address settles with its first one.
    void takeAnswers(const LocalUDPEndpoint& endpoint) {
        std::optional<EchoDatagram> datagram;
        while (!over() && receiveEchoDatagram(endpoint, datagram)) {
            const auto found = datagram ? index_.find(datagram->from) : index_.end();
            // The first datagram decides. If it is no echo answer, the address settles as
            // unconfirmed and a later answer does not change that.
            if (found != index_.end() && !settled_[found->second]) {
                settled_[found->second] = true;
                confirmed_[found->second] = datagram->answer;
                --left_;
            }
        }
    }
    // An address whose echo could not be sent is not waited for.
    void giveUp(std::size_t position) {
        // The address may have settled already through a datagram taken earlier in the window.
        // Counting it twice would make `left_` wrap below zero, and `allSettled` would miss the
        // end.
        if (!settled_[position]) {
            settled_[position] = true;
            --left_;
        }
    }
    bool allSettled() const { return left_ == 0; }
    const std::vector<bool>& confirmed() const { return confirmed_; }

  private:
    Clock::time_point deadline_;
    std::unordered_map<std::uint32_t, std::size_t> index_;
    std::vector<bool> settled_;
    std::vector<bool> confirmed_;
    // Equals the number of false places in `settled_`; whoever sets a place lowers it by one.
    std::size_t left_;
};

// Sends the echo to `address`, waiting for room in the socket's send buffer (and taking the
// answers meanwhile) within the confirmation's window: kSearchNoErr, kSearchStopped, or the code
// of a send that failed or found no room in time.
std::int32_t sendEchoWithin(const LocalUDPEndpoint& endpoint, std::uint32_t address,
                            Confirmation& confirmation) {
    for (;;) {
        const std::int32_t sent = LocalSendLPRQDXAEcho(endpoint, address);
        // Once the window is over, a full buffer is reported as it is; `LocalConfirmLPRAddresses`
        // then gives the address up instead of failing the search.
        if (sent != kSearchWouldBlock || confirmation.over()) {
            return sent;
        }
        // Waits for incoming datagrams too, so that answers are collected while the send buffer is
        // full.
        const device::SocketWait waited = device::waitForSocket(endpoint.socket(), POLLOUT | POLLIN,
                                                                until(confirmation.deadline()));
        if (waited == device::SocketWait::kAbandoned) {
            return kSearchStopped;
        }
        if (waited != device::SocketWait::kReady) {
            return kSearchWouldBlock;
        }
        // Needed before the next round: datagrams left unread would keep the socket readable and
        // turn the wait into a busy loop.
        confirmation.takeAnswers(endpoint);
    }
}

}  // namespace

EchoRequest LocalEchoRequest() {
    EchoRequest request{};
    qdxa::writeHeader(
        request.data(),
        {.flags = qdxa::kRequestFlags, .operation = qdxa::kOpEcho, .sequence = kEchoSequence});
    return request;
}

bool LocalIsEchoAnswer(std::span<const std::uint8_t> datagram) {
    const auto header = qdxa::readHeader(datagram);
    // `header` is tested first, so the magic bytes are read only from a datagram whose header
    // could be read. Flags and operation are not compared.
    return header && datagram[0] == qdxa::kMagic0 && datagram[1] == qdxa::kMagic1 &&
           header->sequence == kEchoSequence;
}

LocalUDPEndpoint::~LocalUDPEndpoint() {
    if (socket_ >= 0) {
        ::close(socket_);
    }
}

std::int32_t LocalUDPEndpoint::open() {
    // Non-blocking, so that a full send buffer shows up as `kSearchWouldBlock` instead of holding
    // up the thread.
    const int made = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (made < 0) {
        return kSearchSocketErr;
    }
    // The counter is wider than a port number, so the loop would end even with 65535 as the last
    // port. The first port that can be bound is taken.
    for (std::uint32_t port = kFirstSearchPort; port <= kLastSearchPort; ++port) {
        const sockaddr_in local = socketAddress(kAnyAddress, static_cast<std::uint16_t>(port));
        if (::bind(made, reinterpret_cast<const sockaddr*>(&local), sizeof local) == 0) {
            const int on = 1;
            // Without this option the system refuses to send to a broadcast address. A failure
            // here ends the attempt; no further port is tried.
            if (::setsockopt(made, SOL_SOCKET, SO_BROADCAST, &on, sizeof on) != 0) {
                break;
            }
            socket_ = made;
            port_ = static_cast<std::uint16_t>(port);
            return kSearchNoErr;
        }
    }
    ::close(made);
    return kSearchSocketErr;
}

std::int32_t LocalSendLPRQDXAEcho(const LocalUDPEndpoint& endpoint, std::uint32_t address) {
    const EchoRequest request = LocalEchoRequest();
    const sockaddr_in target = socketAddress(address, kEchoPort);
    const ssize_t sent = ::sendto(endpoint.socket(), request.data(), request.size(), 0,
                                  reinterpret_cast<const sockaddr*>(&target), sizeof target);
    if (sent == static_cast<ssize_t>(request.size())) {
        return kSearchNoErr;
    }
    // Only a full buffer is worth another try. Other errors, and a send cut short, are final.
    return sent < 0 && (errno == EAGAIN || errno == EWOULDBLOCK) ? kSearchWouldBlock
                                                                 : kSearchSendErr;
}

std::int32_t LocalGetLPRIPAddressList(const LocalUDPEndpoint& endpoint, std::uint32_t address,
                                      std::chrono::milliseconds timeLimit,
                                      std::vector<std::uint32_t>& found) {
    if (const std::int32_t sent = LocalSendLPRQDXAEcho(endpoint, address); sent != kSearchNoErr) {
        return sent;
    }
    const auto deadline = Clock::now() + timeLimit;
    bool added = false;
    bool stopped = false;
    std::optional<EchoDatagram> datagram;
    // Runs for the whole time limit even after answers arrive, since the number of printers that
    // will answer a broadcast is unknown.
    while (waitReadable(endpoint, deadline, stopped)) {
        if (receiveEchoDatagram(endpoint, datagram) && datagram && datagram->answer) {
            if (std::find(found.begin(), found.end(), datagram->from) == found.end()) {
                found.push_back(datagram->from);
            }
            // Set for a repeated address as well, so `kSearchNoReply` means that no echo answer
            // came at all.
            added = true;
        }
    }
    if (stopped) {
        return kSearchStopped;
    }
    return added ? kSearchNoErr : kSearchNoReply;
}

std::int32_t LocalConfirmLPRAddresses(const LocalUDPEndpoint& endpoint,
                                      const std::vector<std::uint32_t>& found,
                                      std::chrono::milliseconds window,
                                      std::vector<bool>& confirmed) {
    // The window opens before the first send, so sending and answering share it. Addresses not
    // reached in time stay unconfirmed.
    Confirmation confirmation(found, Clock::now() + window);
    for (std::size_t i = 0; i < found.size() && !confirmation.over(); ++i) {
        const std::int32_t sent = sendEchoWithin(endpoint, found[i], confirmation);
        if (sent == kSearchStopped || LocalSearchStopped()) {
            return kSearchStopped;
        }
        if (sent != kSearchNoErr) {
            confirmation.giveUp(i);
        }
        // Answers are taken between sends, so that they do not pile up in the receive buffer while
        // a long list is worked through.
        confirmation.takeAnswers(endpoint);
    }
    bool stopped = false;
    // Ends early once each address has settled. With no addresses there is nothing to wait for,
    // and the result is empty.
    while (!confirmation.allSettled() && waitReadable(endpoint, confirmation.deadline(), stopped)) {
        confirmation.takeAnswers(endpoint);
    }
    confirmed = confirmation.confirmed();
    return stopped ? kSearchStopped : kSearchNoErr;
}

std::int32_t SearchLPRPrinterAddressList(const IOS_LPRSearchContext& context, cf::Value& entries) {
    const std::uint32_t address = contextAddress(context);
    const bool broadcast =
        context.directed == 0 || address == kAnyAddress || address == kLimitedBroadcast;
    LocalUDPEndpoint endpoint;
    if (const std::int32_t opened = endpoint.open(); opened != kSearchNoErr) {
        return opened;
    }
    std::vector<std::uint32_t> found;
    if (broadcast || hasBroadcastByte(context)) {
        const std::uint32_t target = broadcast ? kLimitedBroadcast : address;
        const std::int32_t code =
            LocalGetLPRIPAddressList(endpoint, target, timeLimitOf(context), found);
        // Silence is no failure: `found` stays empty, the confirmation returns at once and the
        // search succeeds without entries.
        if (code != kSearchNoErr && code != kSearchNoReply) {
            return code;
        }
    } else {
        // A single host goes straight to the confirmation, so the context's time limit plays no
        // part, only the confirmation window.
        found.push_back(address);
    }
    std::vector<bool> confirmed;
    if (const std::int32_t code = LocalConfirmLPRAddresses(
            endpoint, found, lprSearchWaitsSeam().current().confirmation, confirmed);
        code != kSearchNoErr) {
        return code;
    }
    for (std::size_t i = 0; i < found.size(); ++i) {
        if (confirmed[i]) {
            cf::Value entry = cf::Value::emptyDictionary();
            entry.set(kEntryKeyPrinterAddress, static_cast<std::int32_t>(found[i]));
            entries.append(std::move(entry));
        }
    }
    return kSearchNoErr;
}

seam::Seam<LprSearchWaits>& lprSearchWaitsSeam() {
    static seam::Seam<LprSearchWaits> seam(kLprSearchWaits);
    return seam;
}

// Only sends: the endpoint closes on return, so answers to this echo are not read here.
std::int32_t sendLPRQDXAEchoBroadCast() {
    LocalUDPEndpoint endpoint;
    if (const std::int32_t opened = endpoint.open(); opened != kSearchNoErr) {
        return opened;
    }
    return LocalSendLPRQDXAEcho(endpoint, kLimitedBroadcast);
}
