#include "entry/dialog_lock.h"

#include <sys/file.h>
#include <unistd.h>

#include "cf/folders.h"
#include "cf/lock_file.h"

namespace plugin_entry {
namespace {

constexpr char kLockFileName[] = ".PlugInDialog.lock";

}  // namespace

std::filesystem::path dialogLockFile() {
    return cf::Folders::temporary() / kLockFileName;
}

DialogLock::DialogLock(const std::filesystem::path& file) : descriptor_(cf::openLockFile(file)) {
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
