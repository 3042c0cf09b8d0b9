// The LPR list builder: each printer the LPR search finds is asked for its model.
#include "discovery/lpr_model_queries.h"
#include "discovery/lpr_search.h"
#include "discovery/printer_list_builders.h"
#include "discovery/search_keys.h"
#include "discovery/search_status.h"

// Searches for LPR printers, asks each one for its model and keeps those whose model matches the
// keys. `entries`, `addresses` and `answers.models` run in parallel, so one index means the same
// printer in all three. If the search or the questions end with an error code, the list stays
// empty.
std::uint32_t LocalLPRPrinterListCreate(const IOS_LPRSearchContext& context,
                                        const std::vector<std::string>& searchKeys,
                                        PrinterList& list) {
    list.addresses.clear();
    list.partial = false;
    cf::Value entries = cf::Value::emptyArray();
    if (const std::int32_t code = SearchLPRPrinterAddressList(context, entries);
        code != kSearchNoErr) {
        return LocalSearchErrorCodeToLibErrorCode(code);
    }
    std::vector<std::string> addresses;
    for (const cf::Value& entry : *entries.array()) {
        const auto number = device::Int32Value(entry.find(kEntryKeyPrinterAddress));
        // An entry without a number still takes a place, as an empty string, so that the indexes
        // stay aligned.
        addresses.push_back(number ? device::DottedIPv4Address(static_cast<std::uint32_t>(*number))
                                   : std::string());
    }
    LprModels answers;
    if (const std::int32_t code =
            LocalAskLPRModels(addresses, lprSearchWaitsSeam().current().models, answers);
        code != kSearchNoErr) {
        return LocalSearchErrorCodeToLibErrorCode(code);
    }
    list.partial = answers.partial;
    for (std::size_t i = 0; i < addresses.size(); ++i) {
        const std::optional<std::string>& model = answers.models[i];
        if (!model || !device::SearchKeysMatch(searchKeys, *model)) {
            continue;
        }
        cf::Value& entry = (*entries.array())[i];
        entry.set(kAddressKeyName, *model + " (" + addresses[i] + ")");
        if (device::PrinterAddressRef printer =
                CLibPrinterAddress::initWithIOMNameAddress(kIomNameLPR, entry)) {
            list.addresses.push_back(std::move(printer));
        }
    }
    return kIOS_NoErr;
}
