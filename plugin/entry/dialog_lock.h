// The lock that keeps one print dialog open at a time among the processes of a temporary folder.
// They share the identifier file and the dialog's marker file there: a second dialog would write
// its own shell into the first one's identifier file and remove both files when it closes, under
// the first, whose model look-ups would then fail. The image editor may run each plug-in call in a
// process of its own, whatever its program is called, so the lock is a file lock (flock), which
// the kernel drops when its process ends however it ends: a dialog that crashed never blocks the
// next.
#pragma once

#include <filesystem>

namespace plugin_entry {

/// ".PlugInDialog.lock" in the user's temporary folder, beside the dialog's marker file.
std::filesystem::path dialogLockFile();

/// The lock of one open dialog, tried once, without waiting, on construction and held while the
/// object lives. Its descriptor is closed on exec, so programs the run starts never hold it.
class DialogLock {
  public:
    /// Takes the lock on `file`, making the file (readable by its owner only) when missing.
    explicit DialogLock(const std::filesystem::path& file);
    ~DialogLock();
    DialogLock(const DialogLock&) = delete;
    DialogLock& operator=(const DialogLock&) = delete;

    /// True when this object holds the lock. False when another open dialog holds it, and as well
    /// when the file cannot be taken as a lock at all (a link, a folder or anything but a regular
    /// file at its name, or a file this user may not open): nothing then tells that no other
    /// dialog is open in the folder, so the run is refused as beside a held lock.
    bool held() const { return descriptor_ >= 0; }

  private:
    int descriptor_ = -1;
};

}  // namespace plugin_entry
