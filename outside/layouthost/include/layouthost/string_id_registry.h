// The host's string identifiers: each string ("scaleStyles", "bounds", ...) gets one type
// identifier for the life of the host, and its name comes back from the identifier.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "layouthost/host_suites.h"

namespace layouthost {

class StringIDRegistry {
  public:
    // The identifier of a string, given on first use. Identifiers carry a first byte below the
    // printable range, so that none equals a four-character code.
    HostTypeID typeID(std::string_view stringID);
    // The string of an identifier this registry gave, none for any other value.
    std::optional<std::string> name(HostTypeID typeID) const;

  private:
    static constexpr HostTypeID kFirstID = 0x01000000;
    std::unordered_map<std::string, HostTypeID> ids_;
    std::vector<std::string> names_;
};

}  // namespace layouthost
