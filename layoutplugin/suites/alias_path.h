// Host alias records and the full paths they name.
#pragma once

#include <cstdint>

#include "layouthost/host_suites.h"

namespace layout {

// Writes the POSIX path of the file an alias record names into path (bufferSize bytes with the
// terminator); the buffer is empty when the alias cannot be resolved.
void AliasToFullPath(HostHandle alias, char* path, uint32_t bufferSize);

// Makes an alias record of a full path; alias is null on failure. Answers 0 or the alias suite's
// error, widened with its sign.
int32_t FullPathToAlias(const char* path, HostHandle* alias);

}  // namespace layout
