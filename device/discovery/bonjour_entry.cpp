// The discovery entry of one resolved Bonjour service.
#include "discovery/bonjour_entry.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <net/if.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>

#include "address/printer_address.h"

namespace {

// Builds the dictionary that describes one resolved Bonjour service. LocalBonjourEntry takes the
// name and domain as they are, digs the model out of the TXT record, and tries the addresses in
// their given order, IPv4 before IPv6, until the caller's check accepts one. The winner is stored
// twice, as plain text and as a "net:" or "net6:" signature. A missing model or the lack of a
// reachable address only leaves out its keys; just a service with no addresses gives no entry.
constexpr std::string_view kProductKey = "product";
constexpr char kKeyEnd = '=';
constexpr char kProductStart = '(';
constexpr char kProductEnd = ')';
constexpr std::string_view kIPv4Signature = "net:";
constexpr std::string_view kIPv6Signature = "net6:";
constexpr char kZoneMark = '%';

// The mask keeps the top two bits of the second byte, so fe80 to febf match and fec0 does not.
bool isLinkLocal(const in6_addr& address) {
    // fe80::/10
    return address.s6_addr[0] == 0xFE && (address.s6_addr[1] & 0xC0) == 0x80;
}

// Only `key` is lowered, so `wanted` has to be given in lower case.
bool sameKey(std::string_view key, std::string_view wanted) {
    return key.size() == wanted.size() &&
           std::equal(key.begin(), key.end(), wanted.begin(), [](char a, char b) {
               // The cast is needed because tolower is undefined for negative values, which a char
               // of 0x80 or above may have.
               return std::tolower(static_cast<unsigned char>(a)) == b;
           });
}

// The value of the first string of a TXT record whose key is `key` (compared without regard to
// case, as DNS-SD keys are); nothing when no string has that key. A string whose length runs past
// the record's end ends the record.
std::optional<std::string_view> txtValue(std::span<const std::uint8_t> txtRecord,
                                         std::string_view key) {
    std::size_t at = 0;
    while (at < txtRecord.size()) {
        const std::size_t length = txtRecord[at++];
        // `at` is already past the length byte and never exceeds the size, so the subtraction
        // cannot wrap.
        if (length > txtRecord.size() - at) {
            break;
        }
        const std::string_view text(reinterpret_cast<const char*>(txtRecord.data() + at), length);
        at += length;
        const std::size_t end = text.find(kKeyEnd);
        if (sameKey(text.substr(0, end), key)) {
            // A string without "=" is all key and yields an empty value, which differs from an
            // absent key. The view points into the record and is valid only as long as its bytes
            // are.
            return end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        }
    }
    return std::nullopt;
}

// Any family but AF_INET is sized as IPv6, so callers must pass one of the two.
socklen_t sizeOf(const sockaddr_storage& address) {
    return address.ss_family == AF_INET ? sizeof(sockaddr_in) : sizeof(sockaddr_in6);
}

// The first reachable address of a family.
const dnssd::ServiceAddress* firstReachable(const dnssd::ResolvedService& service,
                                            sa_family_t family,
                                            const device::AddressReachable& reachable) {
    // Stops at the first success, so later addresses are not probed. The result points into
    // `service` and must not outlive it.
    for (const dnssd::ServiceAddress& candidate : service.addresses) {
        if (candidate.address.ss_family == family && reachable(candidate.address)) {
            return &candidate;
        }
    }
    return nullptr;
}

}  // namespace

namespace device {

std::optional<std::string> BonjourProductFromTxt(std::span<const std::uint8_t> txtRecord) {
    const auto value = txtValue(txtRecord, kProductKey);
    if (!value || !value->starts_with(kProductStart)) {
        return std::nullopt;
    }
    std::string_view product = value->substr(1);
    // Without a ")" the find gives npos and the rest of the string is kept. The first ")" ends the
    // model: "(A(B)C)" gives "A(B".
    product = product.substr(0, product.find(kProductEnd));
    if (product.empty()) {
        return std::nullopt;
    }
    return std::string(product);
}

std::string BonjourIPv6Text(const in6_addr& address, std::uint32_t interfaceIndex) {
    char text[INET6_ADDRSTRLEN] = {};
    ::inet_ntop(AF_INET6, &address, text, sizeof text);
    std::string result = text;
    if (isLinkLocal(address)) {
        char name[IF_NAMESIZE] = {};
        result += kZoneMark;
        // For fe80::1 on interface 2 this gives "fe80::1%eth0" when that is the interface's name,
        // or "fe80::1%2" when the index has no name.
        result += ::if_indextoname(interfaceIndex, name) != nullptr
                      ? std::string(name)
                      : std::to_string(interfaceIndex);
    }
    return result;
}

bool BonjourAddressReachable(const sockaddr_storage& address) {
    // Non-blocking, so that the connect returns at once instead of waiting for a silent printer.
    const int attempt = ::socket(address.ss_family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (attempt < 0) {
        return true;
    }
    const int result =
        ::connect(attempt, reinterpret_cast<const sockaddr*>(&address), sizeOf(address));
    // errno is saved before the close, which may overwrite it.
    const int error = result == 0 ? 0 : errno;
    ::close(attempt);
    // An attempt still under way (EINPROGRESS) or a refused connection counts as reachable: only a
    // missing route or local address rules the printer out.
    return error != EADDRNOTAVAIL && error != EHOSTUNREACH && error != ENETUNREACH;
}

}  // namespace device

std::optional<cf::Value> LocalBonjourEntry(const dnssd::ResolvedService& service,
                                           const device::AddressReachable& reachable) {
    if (service.addresses.empty()) {
        return std::nullopt;
    }
    cf::Value entry = cf::Value::emptyDictionary();
    entry.set(kEntryKeyServiceName, service.name);
    entry.set(kEntryKeyLocation, service.domain);
    if (const auto product = device::BonjourProductFromTxt(service.txtRecord)) {
        entry.set(kAddressKeyName, *product);
    }
    // IPv6 addresses are probed only when no IPv4 address passed, so an entry never holds both.
    if (const auto* ipv4 = firstReachable(service, AF_INET, reachable)) {
        char text[INET_ADDRSTRLEN] = {};
        const auto& socketAddress = reinterpret_cast<const sockaddr_in&>(ipv4->address);
        ::inet_ntop(AF_INET, &socketAddress.sin_addr, text, sizeof text);
        entry.set(kEntryKeyIPv4, std::string(text));
        entry.set(kEntryKeyPrinterAddress, std::string(kIPv4Signature) + text);
    } else if (const auto* ipv6 = firstReachable(service, AF_INET6, reachable)) {
        const auto& socketAddress = reinterpret_cast<const sockaddr_in6&>(ipv6->address);
        // The zone comes from the interface index stored with the address, not from the socket
        // address's own scope field.
        const std::string text =
            device::BonjourIPv6Text(socketAddress.sin6_addr, ipv6->interfaceIndex);
        entry.set(kEntryKeyIPv6, text);
        entry.set(kEntryKeyPrinterAddress, std::string(kIPv6Signature) + text);
    }
    return entry;
}
