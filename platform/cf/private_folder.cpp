#include "cf/private_folder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace cf {
namespace {

constexpr mode_t kOwnerOnly = 0700;
constexpr mode_t kPermissionBits = 07777;

}  // namespace

std::optional<std::filesystem::path> privateFolder(const std::filesystem::path& folder) {
    if (::mkdir(folder.c_str(), kOwnerOnly) != 0 && errno != EEXIST) {
        return std::nullopt;
    }
    // Opened without following a link, so that the folder checked is the folder given its mode.
    const int opened = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (opened < 0) {
        return std::nullopt;
    }
    struct stat info {};
    const bool own =
        ::fstat(opened, &info) == 0 && info.st_uid == ::geteuid() &&
        ((info.st_mode & kPermissionBits) == kOwnerOnly || ::fchmod(opened, kOwnerOnly) == 0);
    ::close(opened);
    return own ? std::optional(folder) : std::nullopt;
}

}  // namespace cf
