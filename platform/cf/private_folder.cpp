#include "cf/private_folder.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace cf {
namespace {

constexpr mode_t kOwnerOnly = 0700;

}  // namespace

std::optional<std::filesystem::path> privateFolder(const std::filesystem::path& folder) {
    if (::mkdir(folder.c_str(), kOwnerOnly) != 0 && errno != EEXIST) {
        return std::nullopt;
    }
    struct stat info {};
    if (::lstat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode) ||
        info.st_uid != ::geteuid()) {
        return std::nullopt;
    }
    return folder;
}

}  // namespace cf
