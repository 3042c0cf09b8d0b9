// The Bonjour list builder.
#include "discovery/bonjour_search.h"
#include "discovery/printer_list_builders.h"
#include "discovery/search_keys.h"
#include "discovery/search_status.h"

// Runs the Bonjour search and makes printer addresses of the entries whose model matches a search
// key. Without keys it succeeds at once with an empty list, before any search starts.
std::uint32_t LocalBonjourPrinterListCreate(const std::vector<std::string>& searchKeys,
                                            PrinterList& list) {
    list.addresses.clear();
    list.partial = false;
    if (searchKeys.empty()) {
        return kIOS_NoErr;
    }
    cf::Value entries = cf::Value::emptyArray();
    const std::int32_t code = SearchBonjourPrinterAddressList(entries, list.partial);
    for (const cf::Value& entry : *entries.array()) {
        const auto model = device::StringValue(entry.find(kAddressKeyName));
        if (!model || !device::SearchKeysMatch(searchKeys, *model)) {
            continue;
        }
        if (device::PrinterAddressRef address =
                CLibPrinterAddress::initWithIOMNameAddress(kIomNameBonjour, entry)) {
            list.addresses.push_back(std::move(address));
        }
    }
    // A stopped search appends nothing to `entries`, so the list is empty whenever that code is
    // converted here.
    return LocalSearchErrorCodeToLibErrorCode(code);
}
