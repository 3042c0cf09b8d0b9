// Printer address files from spool folders: whatever reads as an address must write back and
// read back as the same address, but for the characters that XML cannot hold, which the XML list
// holds as their list text (cf/property_list.h). The seed name_with_form_feed.bplist, a binary
// list naming a printer "Studi" and U+000C, is the input that showed such a character.
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <optional>
#include <span>
#include <string>
#include <utility>

#include "address/printer_address_file.h"
#include "cf/list_text.h"
#include "support/fuzz_check.h"
#include "support/fuzz_property_list.h"
#include "support/temporary_folder.h"

namespace {

// The address as an XML list holds it: its strings as list text.
device::PrinterAddressRef asXmlHoldsIt(const CLibPrinterAddress& address) {
    std::optional<std::string> uri = address.storedDeviceURI();
    if (uri) {
        uri = cf::listTextOf(*uri);
    }
    return CLibPrinterAddress::initWithConnectionType(
        address.connectionType(), cf::listTextOf(address.printerName()), std::move(uri));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (!testsupport::fuzzerCanAffordList(std::span(data, size))) {
        return 0;
    }
    static const testsupport::TemporaryFolder folder;
    const auto input = folder / "input.plist";
    std::ofstream(input, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    const device::PrinterAddressRef address = device::PrinterAddressReadFile(input);
    if (!address) {
        return 0;
    }
    const auto output = folder / "output.plist";
    testsupport::fuzzRequire(device::PrinterAddressWriteFile(*address, output) == 0,
                             "an address that was read can be written");
    const device::PrinterAddressRef again = device::PrinterAddressReadFile(output);
    const device::PrinterAddressRef expected = asXmlHoldsIt(*address);
    testsupport::fuzzRequire(
        again && expected && again->printerAddress() == expected->printerAddress(),
        "a written address reads back as the XML list holds it");
    return 0;
}
