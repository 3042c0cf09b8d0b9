// The USB list builder.
#include "discovery/printer_list_builders.h"
#include "discovery/search_keys.h"
#include "discovery/search_status.h"
#include "discovery/search_stop.h"
#include "discovery/usb_printer_search.h"

namespace {

// A printer that has only just been attached may not answer yet: the search is run again.
constexpr int kSearchRuns = 5;

}  // namespace

// The builder asks for the current pause each time it waits, so an override made by a test takes
// effect without any change to the builder.
seam::Seam<USBSearchPause>& usbSearchPauseSeam() {
    static constexpr USBSearchPause kProductionPause{kUSBSearchPause};
    static seam::Seam<USBSearchPause> seam(kProductionPause);
    return seam;
}

std::uint32_t LocalUSBPrinterListCreate(const std::vector<std::string>& searchKeys,
                                        PrinterList& list) {
    list.addresses.clear();
    // An empty list of keys matches no name, so the builder returns before it touches the USB
    // devices or pauses.
    if (searchKeys.empty()) {
        return kIOS_NoErr;
    }
    std::int32_t code = kSearchNoErr;
    // Ends with the first run that yields a match; otherwise there are five runs with four pauses
    // between them.
    for (int run = 0; run < kSearchRuns && list.addresses.empty(); ++run) {
        if (run > 0) {
            device::pauseWithinLimit(usbSearchPauseSeam().current().pause);
        }
        // Checked after the pause and before each search, so a stop during the pause prevents the
        // next run.
        if (LocalSearchStopped()) {
            return LocalSearchErrorCodeToLibErrorCode(kSearchStopped);
        }
        cf::Value entries = cf::Value::emptyArray();
        // Each run overwrites the code: a failed run does not end the loop, and the last run
        // decides the result.
        code = SearchUSBPrinterAddressList(entries);
        for (const cf::Value& entry : *entries.array()) {
            device::PrinterAddressRef address =
                CLibPrinterAddress::initWithIOMNameAddress(kIomNameUSB, entry);
            if (address && device::SearchKeysMatch(searchKeys, address->printerName())) {
                list.addresses.push_back(std::move(address));
            }
        }
    }
    return LocalSearchErrorCodeToLibErrorCode(code);
}
