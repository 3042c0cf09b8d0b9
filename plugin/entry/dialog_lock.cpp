#include "entry/dialog_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>

#include "cf/folders.h"

namespace plugin_entry {
namespace {

constexpr char kLockFileName[] = ".PlugInDialog.lock";
constexpr mode_t kOwnerReadWrite = 0600;

}  // namespace

std::filesystem::path dialogLockFile() {
    return cf::Folders::temporary() / kLockFileName;
}

DialogLock::DialogLock(const std::filesystem::path& file)
    : descriptor_(
          ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, kOwnerReadWrite)) {
    if (descriptor_ >= 0 && ::flock(descriptor_, LOCK_EX | LOCK_NB) != 0) {
        heldElsewhere_ = errno == EWOULDBLOCK;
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
