// The flock beneath the cross-process locks, and what holds one.
#include "registry/distributed_lock.h"

#include <errno.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <fstream>
#include <sstream>

#include "registry/lib_settings.h"
#include "registry/shared_files.h"

namespace {

// A path that names another file at each of this many attempts in a row is in use: busy.
constexpr int kOpenRounds = 3;
constexpr const char* kProcessLocks = "/proc/locks";
constexpr const char* kWaiterMark = "->";  // a line of /proc/locks for a waiter, not a holder

// The lock file, made when missing. Whatever stands at the name is checked before it is locked:
// a link is never followed, and opening neither blocks (a pipe) nor takes a terminal.
int openLockFile(const std::filesystem::path& path) {
    constexpr int kFlags = O_RDONLY | O_NONBLOCK | O_NOCTTY;
    const int made = device::CreateFileWithMode(path, kFlags, device::kPrivateFileMode);
    if (made >= 0 || errno != EEXIST) {
        return made;
    }
    return ::open(path.c_str(), kFlags | O_NOFOLLOW | O_CLOEXEC);
}

// Whether the path still names the file open as `descriptor`.
bool stillNamed(int descriptor, const std::filesystem::path& path) {
    struct stat open {};
    struct stat named {};
    return ::fstat(descriptor, &open) == 0 && open.st_nlink > 0 &&
           ::lstat(path.c_str(), &named) == 0 && named.st_dev == open.st_dev &&
           named.st_ino == open.st_ino;
}

// The process holding a flock on the file of inode `inode`, from the kernel's table; 0 when none
// is seen (the holder may have gone meanwhile, or live in another process namespace).
long flockHolder(ino_t inode) {
    std::ifstream locks(kProcessLocks);
    std::string line;
    while (std::getline(locks, line)) {
        std::istringstream fields(line);
        std::string number;
        std::string kind;
        std::string mode;
        std::string access;
        long process = 0;
        std::string file;
        if (!(fields >> number >> kind) || kind == kWaiterMark ||
            !(fields >> mode >> access >> process >> file) || kind != "FLOCK") {
            continue;
        }
        const auto inodeAt = file.rfind(':');
        if (inodeAt != std::string::npos && file.substr(inodeAt + 1) == std::to_string(inode)) {
            return process;
        }
    }
    return 0;
}

}  // namespace

DistributedLock::~DistributedLock() {
    unlock();
}

DistributedLock::Attempt DistributedLock::tryLock() {
    if (descriptor_ >= 0) {
        return Attempt::Taken;
    }
    failure_ = 0;
    const auto failed = [this](int error) {
        failure_ = error;
        return Attempt::Failed;
    };
    for (int round = 0; round < kOpenRounds; ++round) {
        const int descriptor = openLockFile(path_);
        if (descriptor < 0) {
            if (errno == ENOENT) {
                continue;  // removed by its holder between the two opens
            }
            return failed(errno);
        }
        struct stat status {};
        const bool looked = ::fstat(descriptor, &status) == 0;
        if (!looked || !device::IsOwnPlainFile(status)) {
            const int error = looked ? 0 : errno;  // no errno tells of a file of another kind
            ::close(descriptor);
            if (status.st_nlink == 0) {
                continue;  // removed by its holder since it was opened
            }
            return failed(error);
        }
        if (::flock(descriptor, LOCK_EX | LOCK_NB) != 0) {
            const int error = errno;
            ::close(descriptor);
            return error == EWOULDBLOCK ? Attempt::Busy : failed(error);
        }
        if (stillNamed(descriptor, path_)) {
            descriptor_ = descriptor;
            return Attempt::Taken;
        }
        ::close(descriptor);
    }
    return Attempt::Busy;
}

void DistributedLock::unlock() {
    if (descriptor_ < 0) {
        return;
    }
    // Removed while still held: a waiter that opened this file finds it gone once it gets it, and
    // takes the one made after it.
    if (stillNamed(descriptor_, path_)) {
        ::unlink(path_.c_str());
    }
    // Released for every descriptor of this open file, also those a child inherited.
    ::flock(descriptor_, LOCK_UN);
    ::close(descriptor_);
    descriptor_ = -1;
}

std::string DistributedLock::blocker() const {
    const std::string lock = "the lock " + path_.string();
    struct stat status {};
    if (::lstat(path_.c_str(), &status) != 0) {
        // Nothing is there: why the last attempt could not make it, such as a disk without room.
        return lock + " cannot be made: " + std::strerror(failure_ != 0 ? failure_ : errno);
    }
    if (!device::IsOwnPlainFile(status)) {
        return lock + " is " + device::DescribeObject(status) + ", not a lock file";
    }
    const int descriptor =
        ::open(path_.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC);
    if (descriptor < 0) {
        return lock + " cannot be opened (" + std::strerror(errno) + "): it is " +
               device::DescribeObject(status);
    }
    ::close(descriptor);
    const long holder = flockHolder(status.st_ino);
    if (holder <= 0) {
        return lock + " is held by another process";
    }
    const auto user = CLibSettings::processEffectiveUser(static_cast<std::int32_t>(holder));
    return lock + " is held by process " + std::to_string(holder) +
           (user ? " of user " + device::UserName(*user) : std::string());
}
