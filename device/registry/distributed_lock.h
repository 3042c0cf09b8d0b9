// The file-system lock beneath the library's cross-process locks.
#pragma once

#include <filesystem>
#include <string>

/// A lock held while its holder keeps an exclusive flock on the lock file. The kernel drops the
/// flock when the holder's process ends, however it ends, so a dead holder leaves nothing to
/// break, and no process ever removes another's hold. The file is made when missing (mode 0600
/// exactly: the lock folder and its files are the user's own) and removed by its holder as it
/// releases the lock; a process that finds, once it holds the file, that the path names another
/// file by now (the holder before it removed it) tries again with the file now there. Only a
/// plain file of this user with a single name is locked: a link is never followed, and a pipe, a
/// folder, a second name of another file or another user's file in the lock's place leaves the
/// lock untaken.
class DistributedLock {
  public:
    enum class Attempt {
        Taken,   ///< this object holds the lock
        Busy,    ///< another holder has it
        Failed,  ///< the lock file cannot be made or used (folder gone, no access, not a file)
    };

    explicit DistributedLock(std::filesystem::path path) : path_(std::move(path)) {}
    /// Releases a lock still held.
    ~DistributedLock();
    DistributedLock(const DistributedLock&) = delete;
    DistributedLock& operator=(const DistributedLock&) = delete;

    /// One attempt, which never waits. Taken also when this object holds the lock already.
    Attempt tryLock();

    /// Releases the lock when this object holds it.
    void unlock();

    /// What keeps the lock from this process, for a message: the process that holds it and its
    /// user, what stands in the lock file's place, or why the lock file could not be made.
    std::string blocker() const;

    /// The errno of the last attempt that failed (Attempt::Failed), else 0: ENOSPC when the lock
    /// file could not be made on a disk without room for it, also one without a free inode.
    int failure() const { return failure_; }

    const std::filesystem::path& path() const { return path_; }

  private:
    std::filesystem::path path_;
    int descriptor_ = -1;  ///< the locked file while held
    int failure_ = 0;
};
