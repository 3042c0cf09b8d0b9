#include "cf/lock_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace cf {
namespace {

constexpr mode_t kOwnerReadWrite = 0600;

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

}  // namespace cf
