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

    /// True when another open dialog holds the lock. False when this object holds it, and when
    /// the file cannot be opened or locked for any other reason: nothing then tells whether a
    /// dialog is open, and the run goes on as it would without the lock.
    bool heldElsewhere() const { return heldElsewhere_; }

  private:
    int descriptor_ = -1;
    bool heldElsewhere_ = false;
};

}  // namespace plugin_entry
