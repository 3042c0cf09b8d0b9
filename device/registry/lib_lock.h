// Cross-process locks: a lock file with a time-out, and the take-over of a lock whose holder
// has died.
//
// The lock named N is held through the file "DistributedLock/N" of the group's work directory
// (registry/distributed_lock.h). Whoever holds a lock writes its process identifier into an
// owner field in shared memory, which names the last holder. The kernel frees the lock of a
// holder that dies, so taking over such a lock is one more attempt to take it.
//
// A wait for a lock is a wait for another process, which may hang: it lasts no longer than the
// library's job stall limit, and ends as soon as the calling thread's wait limit ends its waits
// (transport/wait_limit.h), as a cancelled job's does.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "registry/distributed_lock.h"
#include "registry/registry_error.h"

class CLibLock {
  public:
    /// The lock `name` of the group's folder; null when the group is empty, the name is not a
    /// plain file name (empty, ".", "..", or holding "/" or NUL) or the folder cannot be made.
    /// `timeout` is in seconds. The lock is not held.
    static std::unique_ptr<CLibLock> initWithName(std::string_view name, std::string_view groupName,
                                                  double timeout, bool onSandbox);

    /// Releasing the object releases a lock it holds.
    ~CLibLock() = default;
    CLibLock(const CLibLock&) = delete;
    CLibLock& operator=(const CLibLock&) = delete;

    /// Takes the lock, polling at the settings' tryLockInterval until the time-out (at most the
    /// job stall limit) has passed or the calling thread's wait limit ends the wait.
    /// kCLibLockNoErr, kCLibLockTimeout, or kCLibLockAlreadyHeld when this object holds it. A
    /// wait that its time-out ends (not a lock of no time-out, tried once) tells on standard
    /// error what holds the lock.
    std::uint32_t lock();

    /// As lock(), waiting at most `seconds`, and telling nothing: for a caller that leaves its
    /// work for later when the lock is busy.
    std::uint32_t lockWithin(double seconds);

    /// Releases the lock: kCLibLockNoErr, or kCLibLockNotHeld when this object does not hold it.
    std::uint32_t unlock();

    /// Takes the lock over when its holder no longer runs, which has freed it: one more attempt.
    /// True when this object now holds the lock; `owner` (a process identifier field in shared
    /// memory) then names this process. False without an owner field, or while a holder runs.
    bool recoverWithOwnerReference(std::uint32_t* owner);

    /// lock(), then on a time-out recoverWithOwnerReference(owner); whenever the lock is taken,
    /// `owner` is set to this process, so it always names the last holder. The lock results.
    std::uint32_t lockWithOwnerReference(std::uint32_t* owner);

    /// The file-system lock of `name` in the group's folder, which is created when missing; null
    /// when the group is empty, the name is not a plain file name or the folder cannot be made.
    static std::unique_ptr<DistributedLock> distributedLockWithName(std::string_view name,
                                                                    std::string_view groupName,
                                                                    bool onSandbox);

    /// Whether the last attempt failed for want of room for the lock file on its disk (no
    /// block or no inode left, or the user's quota).
    bool lackedRoom() const;

    bool isLocking() const { return locking_; }
    const std::string& name() const { return name_; }

  private:
    CLibLock(std::string_view name, double timeout,
             std::unique_ptr<DistributedLock> distributedLock);
    bool takeOnce();
    void markHeldBy(std::uint32_t* owner);
    std::uint32_t waitFor(double seconds, bool tellWhatBlocks);

    std::string name_;
    double timeout_;
    std::unique_ptr<DistributedLock> distributedLock_;
    bool locking_ = false;
};
