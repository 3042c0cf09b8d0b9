// The host's interface preference "openNewDocsAsTabs": whether new documents open as tabs.
#pragma once

#include <cstdint>

namespace layout {

int32_t PEGetPrefDocsAsTabs(uint8_t* value);
int32_t PESetPrefDocsAsTabs(uint8_t value);

}  // namespace layout
