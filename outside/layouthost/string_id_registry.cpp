// The host's string identifiers.
#include "layouthost/string_id_registry.h"

namespace layouthost {

// Gives each distinct string a number counted up from kFirstID, so its index in names_ leads back
// from the number to the string; names_ and ids_ must grow together.
HostTypeID StringIDRegistry::typeID(std::string_view stringID) {
    std::string key(stringID);
    if (auto found = ids_.find(key); found != ids_.end()) {
        return found->second;
    }
    HostTypeID id = kFirstID + static_cast<HostTypeID>(names_.size());
    // Copied here because the next line moves the key away.
    names_.push_back(key);
    ids_.emplace(std::move(key), id);
    return id;
}

std::optional<std::string> StringIDRegistry::name(HostTypeID typeID) const {
    if (typeID < kFirstID || typeID - kFirstID >= names_.size()) {
        return std::nullopt;
    }
    return names_[typeID - kFirstID];
}

}  // namespace layouthost
