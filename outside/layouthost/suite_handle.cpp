// The handle suite and the alias suite (alias records are handles).
#include <cstring>
#include <filesystem>

#include "host_internal.h"
#include "layouthost/host_codes.h"

namespace layouthost {

namespace {

// Keeps blocks of bytes in the current host's handle table and gives plug-ins handles to them.
// newHandle makes a zero-filled block, getPointer opens it for writing and dispose removes it.
// Alias records are such blocks holding an encoded path, so they share the table and are freed
// with dispose as well. Only getPointer and the alias calls count as steps.
HostHandle newHandle(int32_t size) {
    Host::State* host = currentHost();
    if (host == nullptr || size < 0) {
        return nullptr;
    }
    return host->handles.add({std::vector<char>(static_cast<std::size_t>(size))});
}

void dispose(HostHandle handle) {
    Host::State* host = currentHost();
    // There is no result to return, so a handle that is not in the table is noted only through
    // invalidFree.
    if (host != nullptr && !host->handles.remove(handle)) {
        host->invalidFree();
    }
}

int32_t getSize(HostHandle handle) {
    constexpr int32_t kNoHandle = -1;
    Host::State* host = currentHost();
    const HostHandleObject* object = host ? host->handles.find(handle) : nullptr;
    // An empty block has size 0, so -1 is left to mean no such handle.
    return object ? static_cast<int32_t>(object->bytes.size()) : kNoHandle;
}

HostError getPointer(HostHandle handle, char** bytes) {
    if (auto stop = beginStep()) {
        return *stop;
    }
    HostHandleObject* object = currentHost()->handles.find(handle);
    if (object == nullptr || bytes == nullptr) {
        return kHostErrorParameter;
    }
    *bytes = object->bytes.data();
    return kHostOk;
}

const PSHandleSuite2 kHandle{newHandle, dispose, getSize, getPointer};

// ---- alias records ----

HostError newAliasFromPath(const char* fullPath, HostHandle* alias) {
    if (auto stop = beginStep()) {
        return *stop;
    }
    if (alias == nullptr) {
        return kHostErrorParameter;
    }
    *alias = nullptr;
    if (fullPath == nullptr) {
        return kHostErrorParameter;
    }
    std::filesystem::path path(fullPath);
    std::error_code error;
    // Only the parent folder has to exist, so an alias can name a file not yet written. The
    // error_code overload makes a failed check count as no folder instead of throwing.
    if (!path.is_absolute() || !std::filesystem::is_directory(path.parent_path(), error)) {
        return kHostErrorFileNotFound;
    }
    *alias = currentHost()->handles.add({aliasBytes(fullPath)});
    return kHostOk;
}

HostError getAliasPath(HostHandle alias, char* buffer, uint32_t bufferSize) {
    if (auto stop = beginStep()) {
        return *stop;
    }
    if (buffer == nullptr || bufferSize == 0) {
        return kHostErrorParameter;
    }
    // From here on, a failing call leaves an empty string in the buffer.
    buffer[0] = '\0';
    const HostHandleObject* object = currentHost()->handles.find(alias);
    std::optional<std::string> path = object ? aliasPath(object->bytes) : std::nullopt;
    if (!path) {
        return kHostErrorParameter;
    }
    std::error_code error;
    if (!std::filesystem::exists(*path, error)) {
        return kHostErrorFileNotFound;
    }
    // The closing zero needs a byte too: a path of 10 bytes fits a buffer of 11 but not of 10.
    // Unlike getString, this refuses rather than cuts, since a shortened path would name something
    // else.
    if (path->size() >= bufferSize) {
        return kHostErrorParameter;
    }
    std::memcpy(buffer, path->c_str(), path->size() + 1);
    return kHostOk;
}

const PSAliasSuite kAlias{newAliasFromPath, getAliasPath};

}  // namespace

const PSHandleSuite2* handleSuiteTable() {
    return &kHandle;
}
const PSAliasSuite* aliasSuiteTable() {
    return &kAlias;
}

}  // namespace layouthost
