// The entry of a resolved Bonjour service: its model from the TXT record and its address.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <net/if.h>

#include <set>
#include <string>
#include <vector>

#include "address/printer_address.h"
#include "discovery/bonjour_entry.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// Encodes the strings as TXT wire data, each behind a one-byte length. A string may therefore have
// at most 255 bytes; a longer one would get a wrapped length and spoil the record.
Bytes txtRecord(const std::vector<std::string>& strings) {
    Bytes wire;
    for (const std::string& text : strings) {
        wire.push_back(static_cast<std::uint8_t>(text.size()));
        wire.insert(wire.end(), text.begin(), text.end());
    }
    return wire;
}

dnssd::ServiceAddress ipv4(const char* text) {
    dnssd::ServiceAddress address;
    auto& in = reinterpret_cast<sockaddr_in&>(address.address);
    in.sin_family = AF_INET;
    ::inet_pton(AF_INET, text, &in.sin_addr);
    return address;
}

// The interface goes into the service address's own interfaceIndex, not into sin6_scope_id, so the
// code under test has to take the zone from there.
dnssd::ServiceAddress ipv6(const char* text, std::uint32_t interface = 0) {
    dnssd::ServiceAddress address;
    auto& in = reinterpret_cast<sockaddr_in6&>(address.address);
    in.sin6_family = AF_INET6;
    ::inet_pton(AF_INET6, text, &in.sin6_addr);
    address.interfaceIndex = interface;
    return address;
}

// Any family other than AF_INET is read as IPv6, which suffices for the addresses that ipv4() and
// ipv6() make.
std::string textOf(const sockaddr_storage& address) {
    char text[INET6_ADDRSTRLEN] = {};
    if (address.ss_family == AF_INET) {
        ::inet_ntop(AF_INET, &reinterpret_cast<const sockaddr_in&>(address).sin_addr, text,
                    sizeof text);
    } else {
        ::inet_ntop(AF_INET6, &reinterpret_cast<const sockaddr_in6&>(address).sin6_addr, text,
                    sizeof text);
    }
    return text;
}

// Reachable unless listed.
device::AddressReachable allBut(std::set<std::string> unreachable) {
    // The set is captured by copy because the returned function outlives the parameter. Addresses
    // are compared as text, so a listed one must be spelled as inet_ntop writes it, such as
    // "2001:db8::7".
    return [unreachable](const sockaddr_storage& address) {
        return unreachable.count(textOf(address)) == 0;
    };
}

std::optional<std::string> text(const cf::Value& entry, std::string_view key) {
    return device::StringValue(entry.find(key));
}

TEST(BonjourEntry, ProductIsTheValueOfTheProductKeyWhereverItLies) {
    const std::string filler(250, 'x');
    const std::string longProduct(245, 'S');  // "product=(" and ")" fill the string's 255 bytes
    // Each filler takes 251 bytes on the wire, so the 33 of them put 8283 bytes before the product
    // string.
    std::vector<std::string> large(33, filler);
    large.push_back("product=(" + longProduct + ")");
    Bytes cut = txtRecord({"txtvers=1", "product=(SL-7440)"});
    // "product=(SL-7440)" has 17 bytes and its length byte still says so, but only 16 remain. The
    // expected result is no product at all, not the readable part.
    cut.pop_back();  // the last string runs past the record's end
    const struct {
        const char* what;
        Bytes txt;
        std::optional<std::string> product;
    } cases[] = {
        {"named", txtRecord({"txtvers=1", "product=(Stratoline SL-7440)", "pdl=qdxa"}),
         "Stratoline SL-7440"},
        {"no closing parenthesis: to the end of its string",
         txtRecord({"product=(SL-7440", "pdl=qdxa"}), "SL-7440"},
        {"empty", txtRecord({"product=()"}), std::nullopt},
        {"absent", txtRecord({"ty=Stratoline"}), std::nullopt},
        {"not in parentheses", txtRecord({"product=SL-7440"}), std::nullopt},
        {"beyond 255 bytes", txtRecord({filler, "product=(SL-7440)"}), "SL-7440"},
        {"across the 255th byte", txtRecord({std::string(230, 'x'), "product=(SL-7440)"}),
         "SL-7440"},
        {"after 33 strings of 8 kB", txtRecord(large), longProduct},
        {"a key of another case", txtRecord({"Product=(SL-7440)"}), "SL-7440"},
        {"the first string of the key counts",
         txtRecord({"product=(SL-7440)", "product=(SL-5170)"}), "SL-7440"},
        {"only a key, not a part of a value", txtRecord({"note=product=(SL-7440)"}), std::nullopt},
        {"a string cut by the record's end", cut, std::nullopt},
        {"no TXT data", Bytes{}, std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(device::BonjourProductFromTxt(c.txt), c.product) << c.what;
    }
}

// Checks which IPv6 addresses get a "%zone" suffix: those in fe80::/10 do, with the interface's
// name, and others stay bare although an interface index is passed for them too.
TEST(BonjourEntry, OnlyLinkLocalIPv6AddressesNameTheirZone) {
    in6_addr address{};
    ::inet_pton(AF_INET6, "fe80::21b:21ff:fe3a:1", &address);
    const std::uint32_t loopback = ::if_nametoindex("lo");
    // if_nametoindex returns 0 for an unknown name; without a real index the expected "%lo" could
    // not come about.
    ASSERT_NE(loopback, 0u);
    EXPECT_EQ(device::BonjourIPv6Text(address, loopback), "fe80::21b:21ff:fe3a:1%lo");
    // An index that belongs to no interface is written as its decimal number, so the zone is not
    // lost.
    EXPECT_EQ(device::BonjourIPv6Text(address, 999999), "fe80::21b:21ff:fe3a:1%999999");
    ::inet_pton(AF_INET6, "febf::1", &address);  // the top of fe80::/10
    EXPECT_EQ(device::BonjourIPv6Text(address, loopback), "febf::1%lo");
    // fec0::1 lies just past the range, whose last prefix is febf. The address ::1 is local to the
    // very interface passed, yet is not link-local and gets no zone.
    for (const char* global : {"2001:db8::7", "fec0::1", "::1"}) {
        ::inet_pton(AF_INET6, global, &address);
        EXPECT_EQ(device::BonjourIPv6Text(address, loopback), global);
    }
}

// Reachability is passed in as a function, so the choice among the addresses is tested without any
// network traffic.
TEST(BonjourEntry, TheFirstReachableIPv4AddressWinsElseTheFirstReachableIPv6) {
    dnssd::ResolvedService service;
    service.name = "Studio Printer";
    service.domain = "local.";
    service.txtRecord = txtRecord({"product=(Stratoline SL-5170)"});
    // The IPv6 address stands first, so an IPv4 result shows a preference for the family and not
    // merely for the position in the list.
    service.addresses = {ipv6("2001:db8::7"), ipv4("192.0.2.7"), ipv4("192.0.2.8")};

    const struct {
        const char* what;
        std::set<std::string> unreachable;
        const char* key;
        const char* value;
    } cases[] = {
        {"IPv4 before IPv6", {}, "IPv4", "192.0.2.7"},
        {"the next IPv4", {"192.0.2.7"}, "IPv4", "192.0.2.8"},
        {"IPv6 when no IPv4 is reachable", {"192.0.2.7", "192.0.2.8"}, "IPv6", "2001:db8::7"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto entry = LocalBonjourEntry(service, allBut(c.unreachable));
        // Stops the test here when there is no entry, since the lines below dereference it.
        ASSERT_TRUE(entry);
        EXPECT_EQ(text(*entry, "ServiceName"), "Studio Printer");
        EXPECT_EQ(text(*entry, "Location"), "local.");
        EXPECT_EQ(text(*entry, "MODEL:"), "Stratoline SL-5170");
        EXPECT_EQ(text(*entry, c.key), c.value);
        const std::string signature = std::string(c.key) == "IPv4" ? "net:" : "net6:";
        EXPECT_EQ(text(*entry, "PrinterAddress"), signature + c.value);
    }

    // Nothing reachable: the entry names the service but no address.
    const auto unreachable =
        LocalBonjourEntry(service, allBut({"2001:db8::7", "192.0.2.7", "192.0.2.8"}));
    ASSERT_TRUE(unreachable);
    EXPECT_FALSE(unreachable->find("PrinterAddress"));
    EXPECT_FALSE(unreachable->find("IPv4"));
    EXPECT_FALSE(unreachable->find("IPv6"));

    service.addresses.clear();
    // With no addresses at all there is no entry, unlike the unreachable case above, which still
    // yields one. allBut({}) accepts every address, so the empty list alone decides this.
    EXPECT_FALSE(LocalBonjourEntry(service, allBut({})));
}

// Follows the interface index of a link-local address through LocalBonjourEntry into the text of
// "PrinterAddress", where it must appear as the zone.
TEST(BonjourEntry, LinkLocalAddressesCarryTheirInterfaceIntoTheEntry) {
    dnssd::ResolvedService service;
    service.name = "Studio Printer";
    service.domain = "local.";
    service.addresses = {ipv6("fe80::1", ::if_nametoindex("lo"))};
    const auto entry = LocalBonjourEntry(service, allBut({}));
    ASSERT_TRUE(entry);
    EXPECT_EQ(text(*entry, "PrinterAddress"), "net6:fe80::1%lo");
    // The service was given no TXT record, so there is no product and the entry must lack the
    // model key, not hold an empty one.
    EXPECT_FALSE(entry->find("MODEL:"));
}

TEST(BonjourEntry, AnAddressIsUnreachableOnlyWhenTheAttemptFailsAtOnce) {
    // A loopback port without a listener refuses, which is an answer: reachable.
    sockaddr_storage loopback = ipv4("127.0.0.1").address;
    // The port is set through a sockaddr_in view of the storage, as ipv4() fills in only the
    // family and the address.
    reinterpret_cast<sockaddr_in&>(loopback).sin_port = htons(9);
    EXPECT_TRUE(device::BonjourAddressReachable(loopback));
    // A link-local address of no interface cannot be used from here.
    sockaddr_storage unusable = ipv4("0.0.0.0").address;
    unusable.ss_family = AF_INET6;
    auto& in6 = reinterpret_cast<sockaddr_in6&>(unusable);
    ::inet_pton(AF_INET6, "::ffff:255.255.255.255", &in6.sin6_addr);
    in6.sin6_port = htons(9);
    EXPECT_FALSE(device::BonjourAddressReachable(unusable));
}

}  // namespace
