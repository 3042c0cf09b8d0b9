#include "entry/dialog_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "cf/folders.h"

namespace plugin_entry {
namespace {

constexpr char kLockFileName[] = ".PlugInDialog.lock";
constexpr mode_t kOwnerReadWrite = 0600;

// A descriptor of the regular file at `file` (never of a link's target: O_NOFOLLOW), or -1.
// O_NONBLOCK keeps a pipe planted at the name from holding the open.
int openLockFile(const std::filesystem::path& file) {
    const int descriptor = ::open(
        file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, kOwnerReadWrite);
    struct stat status {};
    if (descriptor >= 0 && (::fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode))) {
        ::close(descriptor);
        return -1;
    }
    return descriptor;
}

}  // namespace

std::filesystem::path dialogLockFile() {
    return cf::Folders::temporary() / kLockFileName;
}

DialogLock::DialogLock(const std::filesystem::path& file) : descriptor_(openLockFile(file)) {
    if (descriptor_ >= 0 && ::flock(descriptor_, LOCK_EX | LOCK_NB) != 0) {
        ::close(descriptor_);
        descriptor_ = -1;
    }
}

DialogLock::~DialogLock() {
    if (descriptor_ >= 0) {
        ::close(descriptor_);  // drops the lock with the last reference to the open file
    }
}

}  // namespace plugin_entry
