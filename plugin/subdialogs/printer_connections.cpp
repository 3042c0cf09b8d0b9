/*
 * Translates a printer list's connection kind into its display text key and stored type through
 * one fixed table, and splits a zone off a name.
 */
#include "subdialogs/printer_connections.h"

#include <algorithm>
#include <iterator>

#include "printers/make_printer_list.h"

namespace subdialogs {
namespace {

// The DNS-SD and Bonjour kinds share text key and type 4, so only typeName tells them apart.
constexpr PrinterConnection kConnections[] = {
    {kConnectIp, "CONNECT_IP", 5, "WQS_LPR"},
    {kConnectIpv6, "CONNECT_IP_IPV6", 6, "WQS_LPRV6"},
    {kConnectDnsSd, "CONNECT_IP_AUTO", 4, "DNSSD"},
    {kConnectBonjour, "CONNECT_IP_AUTO", 4, "Rendezvous"},
    {kConnectUsb, "CONNECT_USB", 2, "USB"},
    {kConnectFireWire, "CONNECT_FIREWIRE", 3, "FireWire"},
    {kConnectAppleTalk, "CONNECT_APPLETALK", 1, "AppleTalk"},
};

constexpr char kPathSeparator = '/';

}  // namespace

const PrinterConnection* printerConnectionOf(std::int32_t kind) {
    const auto found = std::find_if(std::begin(kConnections), std::end(kConnections),
                                    [kind](const PrinterConnection& c) { return c.kind == kind; });
    // The result points into the static table, so it stays valid and must not be freed.
    return found == std::end(kConnections) ? nullptr : found;
}

ZonedName splitZone(std::string_view name) {
    // Searching from the end splits "A/B/East" into "A/B" and "East".
    const std::size_t separator = name.rfind(kPathSeparator);
    if (separator == std::string_view::npos) {
        return {std::string(), std::string(name)};
    }
    return {std::string(name.substr(0, separator)), std::string(name.substr(separator + 1))};
}

}  // namespace subdialogs
