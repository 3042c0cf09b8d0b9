// The spool folder's lock: taken by the job sender, looked at by its clients.
#include "jobsender_protocol/spool_folder_lock.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "cf/lock_file.h"

namespace jobsender {
namespace {

/// The mode of a lock file made here, as cf::openLockFile makes it.
constexpr mode_t kLockFileMode = 0600;

// Why the lock file `file` could not be opened as a lock of this user's, looked at again.
std::string whyUnusable(const std::filesystem::path& file) {
    const int probe =
        ::open(file.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, kLockFileMode);
    const int error = errno;
    if (probe >= 0) {
        ::close(probe);
    }
    struct stat named {};
    if (::lstat(file.c_str(), &named) != 0) {
        return std::string("it cannot be made (") + std::strerror(error) + ")";
    }
    if (S_ISDIR(named.st_mode)) {
        return "a folder stands at its name";
    }
    if (S_ISLNK(named.st_mode)) {
        return "a link stands at its name";
    }
    if (!S_ISREG(named.st_mode)) {
        return "it is no regular file";
    }
    if (named.st_uid != ::geteuid()) {
        return "it belongs to another user (user id " + std::to_string(named.st_uid) + ")";
    }
    return probe >= 0 ? std::string("it changed while it was opened")
                      : std::string("it cannot be opened (") + std::strerror(error) + ")";
}

// A descriptor of the lock file of `root` when it is a regular file of this user's own; else -1
// with `why` set.
int openLock(const std::filesystem::path& root, std::string& why) {
    const std::filesystem::path file = spoolFolderLockFile(root);
    const int descriptor = cf::openLockFile(file);
    struct stat info {};
    if (descriptor >= 0 && ::fstat(descriptor, &info) == 0 && info.st_uid == ::geteuid()) {
        return descriptor;
    }
    if (descriptor >= 0) {
        ::close(descriptor);
    }
    why = whyUnusable(file);
    return -1;
}

}  // namespace

SpoolFolderLock::SpoolFolderLock(const std::filesystem::path& root, std::chrono::milliseconds wait)
    : file_(spoolFolderLockFile(root)) {
    descriptor_ = openLock(root, why_);
    if (descriptor_ < 0) {
        return;
    }
    if (const int error = cf::lockWithin(descriptor_, wait); error != 0) {
        status_ = error == EWOULDBLOCK ? Status::kInUse : Status::kUnavailable;
        if (error != EWOULDBLOCK) {
            why_ = std::string("it cannot be locked (") + std::strerror(error) + ")";
        }
        ::close(descriptor_);
        descriptor_ = -1;
        return;
    }
    status_ = Status::kHeld;
}

SpoolFolderLock::~SpoolFolderLock() {
    if (descriptor_ >= 0) {
        ::close(descriptor_);  // lets the lock go
    }
}

bool SpoolFolderLock::isAtItsPath() const {
    struct stat held {};
    struct stat named {};
    return descriptor_ >= 0 && ::fstat(descriptor_, &held) == 0 &&
           ::lstat(file_.c_str(), &named) == 0 && held.st_dev == named.st_dev &&
           held.st_ino == named.st_ino;
}

std::filesystem::path spoolFolderLockFile(const std::filesystem::path& root) {
    return root / kSpoolFolderLockFile;
}

std::string whyNoSpoolFolderLock(const std::filesystem::path& root) {
    std::string why;
    const int descriptor = openLock(root, why);
    if (descriptor >= 0) {
        ::close(descriptor);
    }
    return why;
}

}  // namespace jobsender
