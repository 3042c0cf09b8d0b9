// Making and checking the files and folders that every user's processes share.
#include "registry/shared_files.h"

#include <errno.h>
#include <fcntl.h>
#include <pwd.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <vector>

namespace {

constexpr const char* kMessagePrefix = "DovoCommonLib: ";
constexpr mode_t kOthersWrite = S_IWGRP | S_IWOTH;
constexpr mode_t kPermissionBits = 07777;
constexpr std::size_t kPasswordBufferSize = 16 * 1024;

const char* kindOf(mode_t mode) {
    if (S_ISREG(mode)) {
        return "a file";
    }
    if (S_ISDIR(mode)) {
        return "a folder";
    }
    if (S_ISLNK(mode)) {
        return "a symbolic link";
    }
    if (S_ISFIFO(mode)) {
        return "a named pipe";
    }
    if (S_ISSOCK(mode)) {
        return "a socket";
    }
    return "a device";
}

std::string failure(const std::filesystem::path& path, const char* what, int error) {
    return path.string() + " " + what + ": " + std::strerror(error);
}

// Gives a folder this process has just made exactly `mode`, whatever the creation mask took off.
std::string giveMode(const std::filesystem::path& path, mode_t mode) {
    const int folder = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (folder < 0) {
        return failure(path, "cannot be opened", errno);
    }
    const bool given = ::fchmod(folder, mode) == 0;
    const int error = errno;
    ::close(folder);
    return given ? std::string() : failure(path, "cannot be given its mode", error);
}

}  // namespace

namespace device {

int CreateFileWithMode(const std::filesystem::path& path, int flags, mode_t mode) {
    const int descriptor =
        ::open(path.c_str(), flags | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
    if (descriptor < 0 || ::fchmod(descriptor, mode) == 0) {
        return descriptor;
    }
    const int error = errno;
    ::unlink(path.c_str());
    ::close(descriptor);
    errno = error;
    return -1;
}

std::string UsableFolder(const std::filesystem::path& path, mode_t mode) {
    struct stat status {};
    if (::lstat(path.c_str(), &status) != 0) {
        if (errno != ENOENT) {
            return failure(path, "cannot be looked at", errno);
        }
        if (::mkdir(path.c_str(), mode) == 0) {
            return giveMode(path, mode);
        }
        // Another process may have made it meanwhile.
        if (errno != EEXIST || ::lstat(path.c_str(), &status) != 0) {
            return failure(path, "cannot be made", errno);
        }
    }
    if (!S_ISDIR(status.st_mode)) {
        return path.string() + " is " + DescribeObject(status) + ", not a folder";
    }
    if ((status.st_mode & kOthersWrite) != 0 && (status.st_mode & S_ISVTX) == 0 &&
        ::chmod(path.c_str(), (status.st_mode & kPermissionBits) | S_ISVTX) != 0) {
        return path.string() + " is " + DescribeObject(status) +
               " that other users may write without the sticky bit, so that they may remove "
               "what is made in it";
    }
    return {};
}

std::string UserName(uid_t uid) {
    std::vector<char> buffer(kPasswordBufferSize);
    passwd entry{};
    passwd* found = nullptr;
    if (::getpwuid_r(uid, &entry, buffer.data(), buffer.size(), &found) == 0 && found != nullptr) {
        return found->pw_name;
    }
    return std::to_string(uid);
}

std::string DescribeObject(const struct stat& status) {
    char mode[8];
    std::snprintf(mode, sizeof mode, "%04o",
                  static_cast<unsigned>(status.st_mode & kPermissionBits));
    return std::string(kindOf(status.st_mode)) + " of user " + UserName(status.st_uid) + ", mode " +
           mode;
}

void TellWhatBlocks(std::string_view text) {
    std::string line = kMessagePrefix;
    line.append(text).append("\n");
    // One write, so that the lines of several threads never mix.
    [[maybe_unused]] const ssize_t written = ::write(STDERR_FILENO, line.data(), line.size());
}

}  // namespace device
