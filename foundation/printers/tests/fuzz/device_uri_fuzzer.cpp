// Device URIs from the print system: the first byte chooses the use-backend value, the rest is
// the URI. A name, when one results, is short, only where the URI's type gives one, and text as
// a person reads it: well-formed UTF-8 that XML holds, each byte of the URI at most three bytes of
// it (a byte that is not UTF-8 reads as U+FFFD, a control character as its picture), the same
// every time. A name of such bytes is longer than the URI's text it comes from
// (lpd_name_not_utf8.txt).
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "cf/list_text.h"
#include "printers/make_printer_list.h"
#include "support/fuzz_check.h"
#include "support/fuzz_input.h"

namespace {
constexpr std::size_t kLongestName = 511;
// U+FFFD and the control pictures (U+2400 on) take three bytes in UTF-8.
constexpr std::size_t kLongestReadByte = 3;
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using List = kMakePrinterList_ZORVEX_common_V600_PS;
    testsupport::FuzzInput input(data, size);
    const std::int32_t useBackend = input.take<std::uint8_t>() & 1;
    const auto rest = input.rest();
    const std::string_view uri(reinterpret_cast<const char*>(rest.data()), rest.size());

    const UrlType type = List::getUrlType(uri, useBackend);
    testsupport::fuzzRequire(type >= kUrlUnusable && type <= kUrlFireWire, "a known URL type");
    const ConnectKind kind = List::getConnectType(type);
    testsupport::fuzzRequire(kind >= kConnectIp && kind <= kConnectFireWire, "a known kind");

    const auto name = List::getPrinterNameFromDeviceURI(uri, useBackend);
    if (name) {
        testsupport::fuzzRequire(!name->empty() && name->size() <= kLongestName,
                                 "a name of 1 to 511 bytes");
        testsupport::fuzzRequire(cf::isListText(*name) && cf::holdsOnlyXmlCharacters(*name),
                                 "a name of well-formed UTF-8 that XML holds");
        testsupport::fuzzRequire(name->size() <= kLongestReadByte * uri.size(),
                                 "at most three bytes of name a byte of the URI");
    }
    testsupport::fuzzRequire(List::getPrinterNameFromDeviceURI(uri, useBackend) == name,
                             "the same name every time");
    return 0;
}
