// Device URIs of print queues: their URL type, connection kind and printer name.
#include <algorithm>
#include <array>
#include <cctype>
#include <utility>

#include "bytes/utf8_text.h"
#include "cf/list_text.h"
#include "printers/make_printer_list.h"

namespace {

// Looked for anywhere in the URI, ignoring case, and before any scheme is tested.
constexpr std::string_view kMakerBackend = "tarnbe";
constexpr std::string_view kSchemeEnd = "://";
constexpr std::string_view kPathStart = "/";
constexpr std::string_view kServiceStart = "._";
constexpr std::string_view kUsbNameStart = "://Orvane/";
constexpr std::string_view kUsbNameEnd = "?serial";
// The brackets around an IPv6 host appear percent-encoded in these URIs, "%5b" for the opening and
// "%5d" for the closing one.
constexpr std::string_view kIpv6NameStart = "//%5b";
constexpr std::string_view kIpv6NameEnd = "%5d/";
constexpr std::string_view kOpenBracket = "%5b";
constexpr std::string_view kCloseBracket = "%5d";
// Counted in bytes of the decoded name, not of the escaped text in the URI.
constexpr std::size_t kLongestName = 511;

// The maker's backend names the connection in an option; the longer "?ipv6" before "?ip".
constexpr std::array<std::pair<std::string_view, UrlType>, 5> kBackendOptions{{
    {"?usb", kUrlUsb},
    {"?fw", kUrlFireWire},
    {"?ipv6", kUrlIpv6},
    {"?ip", kUrlIp},
    {"?bon", kUrlBonjour},
}};

// Escapes decoded in printer names; the longer "%2520" (an escaped "%20") before "%25".
constexpr std::array<std::pair<std::string_view, char>, 7> kNameEscapes{{
    {"%2520", ' '},
    {"%20", ' '},
    {"%3a", ':'},
    {"%3A", ':'},
    {"%25", '%'},
    {"%28", '('},
    {"%29", ')'},
}};

// The casts are needed because std::tolower is undefined for negative values, which a plain char
// above 127 may have.
bool sameLetters(char a, char b) {
    return std::tolower(static_cast<unsigned char>(a)) ==
           std::tolower(static_cast<unsigned char>(b));
}

// Position of `part` in `text` from `from` on, ignoring case; npos when absent.
std::size_t findIgnoringCase(std::string_view text, std::string_view part, std::size_t from = 0) {
    // Starting past the end would form an invalid iterator. A start equal to the size is allowed
    // and finds only an empty `part`.
    if (from > text.size()) {
        return std::string_view::npos;
    }
    const auto found = std::search(text.begin() + static_cast<std::ptrdiff_t>(from), text.end(),
                                   part.begin(), part.end(), sameLetters);
    // std::search returns the end both for "not found" and for an empty `part` looked for at the
    // very end; only the first case is npos.
    return found == text.end() && !part.empty() ? std::string_view::npos
                                                : static_cast<std::size_t>(found - text.begin());
}

bool containsIgnoringCase(std::string_view text, std::string_view part) {
    return findIgnoringCase(text, part) != std::string_view::npos;
}

// The text between the first `start` and the next `end` after it. Percent escapes are matched
// ignoring case, as URIs allow either case of their hex digits.
std::optional<std::string_view> between(std::string_view uri, std::string_view start,
                                        std::string_view end, bool ignoreCase) {
    const auto find = [&](std::string_view part, std::size_t from) {
        return ignoreCase ? findIgnoringCase(uri, part, from) : uri.find(part, from);
    };
    const std::size_t first = find(start, 0);
    if (first == std::string_view::npos) {
        return std::nullopt;
    }
    const std::size_t textStart = first + start.size();
    const std::size_t last = find(end, textStart);
    if (last == std::string_view::npos) {
        return std::nullopt;
    }
    // The result is a view into `uri` and is valid only as long as the caller's text.
    return uri.substr(textStart, last - textStart);
}

// Decodes in one pass and does not look at its own output again. "A%2520B" becomes "A B"; if "%25"
// were tried first, it would end as "A%20B". Escapes outside the table are copied unchanged.
std::string decodedName(std::string_view text) {
    std::string name;
    // The loop has no step of its own: `i` moves on by the length of a matched escape or by one
    // byte.
    for (std::size_t i = 0; i < text.size();) {
        const auto escape = std::find_if(
            kNameEscapes.begin(), kNameEscapes.end(),
            [&](const auto& entry) { return text.substr(i).starts_with(entry.first); });
        if (escape != kNameEscapes.end()) {
            name += escape->second;
            i += escape->first.size();
        } else {
            name += text[i++];
        }
    }
    // As a person reads it, cut at a character boundary, never inside a UTF-8 sequence.
    name = cf::listTextOf(name);
    name.resize(bytes::utf8CutLength(name, kLongestName));
    return name;
}

}  // namespace

UrlType kMakePrinterList_ZORVEX_common_V600_PS::getUrlType(std::string_view uri,
                                                           std::int32_t useBackend) {
    if (containsIgnoringCase(uri, kMakerBackend)) {
        // The first option found decides, so the order of the table matters: a URI with "?ipv6"
        // would otherwise match "?ip". `useBackend` plays no part for the maker's backend.
        for (const auto& [option, type] : kBackendOptions) {
            if (containsIgnoringCase(uri, option)) {
                return type;
            }
        }
        return kUrlUnusable;
    }
    const bool throughBackend = useBackend == kThroughMakersBackend;
    if (containsIgnoringCase(uri, "usb:")) {
        return throughBackend ? kUrlUnusable : kUrlUsb;
    }
    // Not tied to `useBackend`: a model that prints through its own backend can still use an LPD
    // queue. Both encoded brackets must be present for IPv6.
    if (containsIgnoringCase(uri, "lpd:")) {
        return containsIgnoringCase(uri, kOpenBracket) && containsIgnoringCase(uri, kCloseBracket)
                   ? kUrlIpv6
                   : kUrlIp;
    }
    if (containsIgnoringCase(uri, "mdns:")) {
        return throughBackend ? kUrlUnusable : kUrlBonjour;
    }
    if (containsIgnoringCase(uri, "dnssd:")) {
        return throughBackend ? kUrlUnusable : kUrlDnsSd;
    }
    return kUrlUnusable;
}

// The two enums number the same connections differently, so a cast will not do: 4 is USB as a URL
// type but Bonjour as a connection kind.
ConnectKind kMakePrinterList_ZORVEX_common_V600_PS::getConnectType(std::int32_t urlType) {
    switch (urlType) {
        case kUrlBonjour:
            return kConnectBonjour;
        case kUrlDnsSd:
            return kConnectDnsSd;
        case kUrlUsb:
            return kConnectUsb;
        case kUrlIpv6:
            return kConnectIpv6;
        case kUrlFireWire:
            return kConnectFireWire;
        // Takes kUrlIp but also kUrlUnusable and unknown numbers, so callers must drop unusable
        // URIs first, as create() does.
        default:
            return kConnectIp;
    }
}

std::optional<std::string> kMakePrinterList_ZORVEX_common_V600_PS::getPrinterNameFromDeviceURI(
    std::string_view uri, std::int32_t useBackend) {
    std::optional<std::string_view> text;
    // The maker's URIs hold the name in the host place whatever their option is, so the URL type
    // is not asked for. Without a "/" after the name there is no result.
    if (containsIgnoringCase(uri, kMakerBackend)) {
        text = between(uri, kSchemeEnd, kPathStart, false);
    } else {
        switch (getUrlType(uri, useBackend)) {
            case kUrlUnusable:
                return std::nullopt;
            case kUrlBonjour:
            case kUrlDnsSd:
                text = between(uri, kSchemeEnd, kServiceStart, false);
                break;
            case kUrlUsb:
                text = between(uri, kUsbNameStart, kUsbNameEnd, false);
                break;
            case kUrlIpv6:
                text = between(uri, kIpv6NameStart, kIpv6NameEnd, true);
                break;
            default:
                text = between(uri, kSchemeEnd, kPathStart, false);
        }
    }
    // Marks with nothing between them count as no name.
    if (!text || text->empty()) {
        return std::nullopt;
    }
    return decodedName(*text);
}
