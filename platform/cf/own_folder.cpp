// The check of a folder of this user's own.
#include "cf/own_folder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace cf {
namespace {

constexpr mode_t kOthersWrite = S_IWGRP | S_IWOTH;

}  // namespace

// The folder is opened without following a link, so that what is checked is what is used.
std::string whyNotOwnFolder(const std::filesystem::path& folder) {
    struct stat named {};
    if (::lstat(folder.c_str(), &named) == 0 && S_ISLNK(named.st_mode)) {
        return "it is a link";
    }
    const int opened = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (opened < 0) {
        const int error = errno;
        return error == ENOTDIR || error == ELOOP ? "it is no folder" : std::strerror(error);
    }
    struct stat info {};
    const bool known = ::fstat(opened, &info) == 0;
    const int error = errno;
    ::close(opened);
    if (!known) {
        return std::strerror(error);
    }
    if (info.st_uid != ::geteuid()) {
        return "it belongs to another user (user id " + std::to_string(info.st_uid) + ")";
    }
    if ((info.st_mode & kOthersWrite) != 0) {
        return "other users can write in it";
    }
    return {};
}

}  // namespace cf
