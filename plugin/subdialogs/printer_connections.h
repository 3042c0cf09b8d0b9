// The connections of the printer list's rows, as the printer choice shows them and the main dialog
// stores them, and the zone that an AppleTalk row's short name carries.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace subdialogs {

struct PrinterConnection {
    std::int32_t kind;     ///< the printer list's connection kind
    const char* textKey;   ///< the printer choice's text of the connection
    std::int32_t typeID;   ///< the connection type the settings keep
    const char* typeName;  ///< the connection type's name the settings keep
};

/// The connection of a printer list's kind; null for a kind outside 1 to 7.
const PrinterConnection* printerConnectionOf(std::int32_t kind);

/// An AppleTalk row's short name split into the printer's model name and its zone, the last path
/// component; a name without "/" is all zone.
struct ZonedName {
    std::string shortName;
    std::string zone;
};
ZonedName splitZone(std::string_view name);

}  // namespace subdialogs
