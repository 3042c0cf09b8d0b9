// Host alias records and the full paths they name.
#include "suites/alias_path.h"

#include "suites/suite_holders.h"

namespace layout {

// Converts between the host's alias handles and path strings through sPSAlias; each direction
// empties its output before the call and again on an error, so a failure leaves no partial path or
// handle.
void AliasToFullPath(HostHandle alias, char* path, uint32_t bufferSize) {
    if (path == nullptr || bufferSize == 0) {
        return;
    }
    path[0] = '\0';
    if (alias == nullptr || sPSAlias->GetAliasPath(alias, path, bufferSize) != 0) {
        path[0] = '\0';
    }
}

int32_t FullPathToAlias(const char* path, HostHandle* alias) {
    *alias = nullptr;
    const HostError error = sPSAlias->NewAliasFromPath(path, alias);
    if (error != 0) {
        *alias = nullptr;
    }
    return static_cast<int32_t>(error);
}

}  // namespace layout
