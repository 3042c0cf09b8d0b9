// Resolving transport addresses: hosts with interface and queue suffixes, IPv6 scopes.
#include <arpa/inet.h>
#include <net/if.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>

#include "network/caiolib_internal.h"
#include "network_fixture.h"
#include "support/missing_environment.h"

namespace networktest {
namespace {

// Follows a transport address from text to a usable socket. Most tests call the internal steps
// directly: zInitSocket turns the text into a list of entries with family, socket type and port,
// and zDoSocket makes a socket from one entry and may rewrite that entry's IPv6 scope. Entries
// built by hand here let the scope rules be checked without a resolver, while the last test sends
// a job through the public calls to a real listener.
ResolvedAddress ipv6Entry(const char* literal) {
    ResolvedAddress entry;
    entry.family = AF_INET6;
    entry.socketType = SOCK_DGRAM;
    auto* in6 = reinterpret_cast<sockaddr_in6*>(&entry.address);
    in6->sin6_family = AF_INET6;
    // A recognisable starting value: a scope still at 77 was left alone, which differs from one
    // set to an interface index or to 0.
    in6->sin6_scope_id = 77;
    inet_pton(AF_INET6, literal, &in6->sin6_addr);
    entry.length = sizeof(sockaddr_in6);
    return entry;
}

std::uint32_t scopeOf(const ResolvedAddress& entry) {
    return reinterpret_cast<const sockaddr_in6*>(&entry.address)->sin6_scope_id;
}

TEST(Resolve, HostEndsAtInterfaceOrQueueAndPortIsFilledIn) {
    for (const std::string address : {"127.0.0.1", "127.0.0.1/Queue", "127.0.0.1%lo/Queue"}) {
        AddressList list;
        ASSERT_EQ(zInitSocket(address, 515, kCaioModeJobData, false, list), kCaioNoErr) << address;
        ASSERT_FALSE(list.empty());
        const auto* in = reinterpret_cast<const sockaddr_in*>(&list.front().address);
        EXPECT_EQ(list.front().family, AF_INET);
        // The socket type follows the mode: job data gives a stream here, the datagram control
        // mode below gives SOCK_DGRAM.
        EXPECT_EQ(list.front().socketType, SOCK_STREAM);
        EXPECT_EQ(ntohl(in->sin_addr.s_addr), INADDR_LOOPBACK);
        EXPECT_EQ(ntohs(in->sin_port), 515);
    }
    AddressList list;
    ASSERT_EQ(zInitSocket("::1", 47545, kCaioModeControlDatagram, false, list), kCaioNoErr);
    EXPECT_EQ(list.front().family, AF_INET6);
    EXPECT_EQ(list.front().socketType, SOCK_DGRAM);
}

TEST(Resolve, LinkLocalSocketTakesTheScopeOfTheNamedInterface) {
    const std::uint32_t loopbackIndex = if_nametoindex("lo");
    // 0 means there is no such interface, and would also blur the first case with the last, which
    // expects 0.
    ASSERT_NE(loopbackIndex, 0u);
    // The literal fills the entry, while the address text only names the interface. A global
    // address ends with scope 0 even though its text names lo.
    const struct {
        const char* literal;
        std::string address;
        std::uint32_t scope;
    } cases[] = {
        {"fe80::1", "fe80::1%lo/Queue", loopbackIndex},
        {"fe80::1", "fe80::1", 77},  // no interface named: the scope stays
        {"2001:db8::1", "2001:db8::1%lo", 0},
    };
    for (const auto& c : cases) {
        ResolvedAddress entry = ipv6Entry(c.literal);
        int socket = kNoSocket;
        ASSERT_EQ(zDoSocket(c.address, entry, socket), kCaioNoErr) << c.address;
        // The caller owns the socket it receives; the scope is read from the entry, which outlives
        // it.
        close(socket);
        EXPECT_EQ(scopeOf(entry), c.scope) << c.address;
    }
}

TEST(Resolve, EmbeddedLinkLocalScopeIsTakenOut) {
    // The third and fourth bytes, 0x00 0x04, carry scope 4; once moved out they are zero and the
    // address reads fe80::1.
    std::uint8_t address[16] = {0xfe, 0x80, 0x00, 0x04, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1};
    std::uint32_t scope = 0;
    zCheckLinkLocalAddressAndMaskScopeID(address, scope);
    EXPECT_EQ(scope, 4u);
    EXPECT_EQ(address[2], 0);
    EXPECT_EQ(address[3], 0);

    // Here the same two bytes, 0x0d 0xb8, belong to the prefix; taken for a scope they would give
    // 3512 and damage the address.
    std::uint8_t global[16] = {0x20, 0x01, 0x0d, 0xb8, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1};
    scope = 9;
    zCheckLinkLocalAddressAndMaskScopeID(global, scope);
    EXPECT_EQ(scope, 9u);
    EXPECT_EQ(global[2], 0x0d);
}

// A raw job to an IPv6 literal, received by a plain listener on [::1].
TEST(Resolve, RawJobReachesAnIPv6Literal) {
    const int listener = socket(AF_INET6, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in6 address{};
    address.sin6_family = AF_INET6;
    address.sin6_addr = in6addr_loopback;
    socklen_t length = sizeof address;
    if (bind(listener, reinterpret_cast<sockaddr*>(&address), length) != 0) {
        close(listener);
        SKIP_OR_FAIL_IN_CI() << "this machine has no IPv6 loopback";
    }
    ASSERT_EQ(listen(listener, 1), 0);
    // The bind asked for port 0, so the system chose one; this reads it back for the open.
    ASSERT_EQ(getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length), 0);

    Handle handle = makeHandle("::1");
    ASSERT_EQ(caiolibOpen(handle.get(), kCaioModeJobData, ntohs(address.sin6_port), 1, nullptr,
                          nullptr, 500),
              kCaioNoErr);
    const std::vector<std::uint8_t> data = patternBytes(1000);
    ASSERT_EQ(writeAll(handle.get(), kCaioModeJobData, data, 500), kCaioNoErr);
    // Closing before the accept works on one thread: the system completes the connection in the
    // listen queue and buffers the 1000 bytes. The close also gives the loop below its end of
    // data.
    caiolibClose(handle.get(), kCaioModeJobData);

    const int accepted = accept(listener, nullptr, nullptr);
    ASSERT_GE(accepted, 0);
    // Twice the expected size, so that surplus bytes would be received and fail the comparison.
    std::vector<std::uint8_t> received(2 * data.size());
    std::size_t total = 0;
    for (ssize_t n = 1; n > 0 && total < received.size(); total += static_cast<std::size_t>(n)) {
        n = recv(accepted, received.data() + total, received.size() - total, 0);
        // Leaves before the loop's step, where -1 cast to std::size_t would corrupt the total.
        if (n < 0) {
            break;
        }
    }
    received.resize(total);
    close(accepted);
    close(listener);
    EXPECT_EQ(received, data);
}

}  // namespace
}  // namespace networktest
