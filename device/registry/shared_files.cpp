// Making the work directory's files, and telling what is in their way.
#include "registry/shared_files.h"

#include <errno.h>
#include <fcntl.h>
#include <pwd.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <vector>

namespace {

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

bool IsOwnPlainFile(const struct stat& status) {
    return S_ISREG(status.st_mode) && status.st_nlink == 1 && status.st_uid == ::geteuid();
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
    // In the name of the program that uses the library, which is what the person started.
    std::string line = program_invocation_short_name;
    line.append(": ").append(text).append("\n");
    // One write, so that the lines of several threads never mix.
    [[maybe_unused]] const ssize_t written = ::write(STDERR_FILENO, line.data(), line.size());
}

}  // namespace device
