// The list builders: a search of one connection kind turned into printer addresses, narrowed by
// the search keys. Each returns a library status and fills `list` in the order the printers
// were found; a builder that fails leaves `list` without meaning.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "DovoCommonLib/ios_discovery.h"
#include "address/printer_list.h"
#include "seam/seam.h"

/// The attached USB printers whose model matches a key. Without keys an empty list at once;
/// otherwise up to five searches 300 ms apart until one lists a printer. The status is the last
/// search's (22998 when the USB devices could not be listed), 10550 when the calling thread's
/// search was stopped between them.
std::uint32_t LocalUSBPrinterListCreate(const std::vector<std::string>& searchKeys,
                                        PrinterList& list);

/// The pause between two of those searches.
inline constexpr std::chrono::milliseconds kUSBSearchPause{300};
struct USBSearchPause {
    std::chrono::milliseconds pause;
};
/// The seam of that pause: kUSBSearchPause, unless a test puts a shorter one in place with a
/// seam::ScopedOverride.
seam::Seam<USBSearchPause>& usbSearchPauseSeam();

/// The Bonjour printers (named by their service names) whose model matches a key; entries
/// without a reachable address are left out. Without keys an empty list at once. The list is
/// partial when the search's time ran out before every service was resolved; 10550 when the
/// calling thread's search was stopped.
std::uint32_t LocalBonjourPrinterListCreate(const std::vector<std::string>& searchKeys,
                                            PrinterList& list);

/// The printers that the LPR search finds and that tell their model ("orvane.wqs.ComponentModel"
/// through an administration session, all side by side within 10 s) when it matches a key; each
/// is named "<model> (<address>)" and has the IPv4 LPR URI. The list is partial when the 10 s ran
/// out before every printer had told its model or failed; 10550 when the calling thread's search
/// was stopped.
std::uint32_t LocalLPRPrinterListCreate(const IOS_LPRSearchContext& context,
                                        const std::vector<std::string>& searchKeys,
                                        PrinterList& list);
