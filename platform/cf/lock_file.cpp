#include "cf/lock_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <thread>

namespace cf {
namespace {

constexpr mode_t kOwnerReadWrite = 0600;
/// How often a lock that another holds is tried again.
constexpr std::chrono::milliseconds kLockPoll{20};

}  // namespace

int openLockFile(const std::filesystem::path& file) {
    // O_NONBLOCK keeps a pipe planted at the name from holding the open.
    const int descriptor = ::open(
        file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, kOwnerReadWrite);
    struct stat status {};
    if (descriptor >= 0 && (::fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode))) {
        ::close(descriptor);
        return -1;
    }
    return descriptor;
}

int lockWithin(int descriptor, std::chrono::milliseconds wait) {
    const auto deadline = std::chrono::steady_clock::now() + wait;
    while (::flock(descriptor, LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        if (error != EWOULDBLOCK || std::chrono::steady_clock::now() >= deadline) {
            return error;
        }
        std::this_thread::sleep_for(kLockPoll);
    }
    return 0;
}

}  // namespace cf
