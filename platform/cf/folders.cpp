// Folder look-ups from the environment, with the conventional Linux defaults.
#include "cf/folders.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <system_error>

#include "cf/private_folder.h"

#ifndef STRATOLINE_DEFAULT_DRIVER_ROOT
#error "STRATOLINE_DEFAULT_DRIVER_ROOT must name the build's outside/ folder"
#endif

namespace cf::Folders {
namespace {

constexpr const char* kSharedTemporary = "/tmp";

// The variable's value when set and not empty.
const char* fromEnvironment(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0' ? value : nullptr;
}

// The caller works out the fallback before the variable is read, so preferences() looks up home()
// even when XDG_CONFIG_HOME is set.
std::filesystem::path orDefault(const char* variable, const std::filesystem::path& fallback) {
    const char* value = fromEnvironment(variable);
    return value != nullptr ? std::filesystem::path(value) : fallback;
}

}  // namespace

std::filesystem::path home() {
    if (const char* value = fromEnvironment("HOME")) {
        return value;
    }
    // The entry lies in storage that the C library reuses, so pw_dir is copied into the returned
    // path at once. A user without an entry gets the root folder.
    const passwd* entry = ::getpwuid(::getuid());
    return entry != nullptr && entry->pw_dir != nullptr ? entry->pw_dir : "/";
}

std::filesystem::path preferences() {
    return orDefault("XDG_CONFIG_HOME", home() / ".config");
}

std::filesystem::path temporary() {
    if (const char* value = fromEnvironment("TMPDIR")) {
        return value;
    }
    // The effective user id keeps users' names apart: id 1000 gives /tmp/stratoline-1000. A folder
    // from TMPDIR has already been returned, without passing through privateFolder.
    const std::string own = "stratoline-" + std::to_string(::geteuid());
    if (auto folder = privateFolder(std::filesystem::path(kSharedTemporary) / own)) {
        return *folder;
    }
    // Another user took the name in the shared folder: the same name in the user's own caches.
    const std::filesystem::path caches = userCaches();
    // The error is dropped because the next line yields a path in any case.
    std::error_code ignored;
    std::filesystem::create_directories(caches, ignored);
    // When privateFolder gives nothing here either, the plain path is returned, so a result does
    // not prove that the folder exists.
    return privateFolder(caches / own).value_or(caches / own);
}

std::filesystem::path userCaches() {
    return orDefault("XDG_CACHE_HOME", home() / ".cache");
}

std::filesystem::path desktop() {
    return orDefault("STRATOLINE_DESKTOP", home() / "Desktop");
}

std::filesystem::path sharedCaches() {
    return orDefault("STRATOLINE_CACHES", "/var/tmp");
}

std::filesystem::path driverRoot() {
    return orDefault("STRATOLINE_ROOT", STRATOLINE_DEFAULT_DRIVER_ROOT);
}

}  // namespace cf::Folders
