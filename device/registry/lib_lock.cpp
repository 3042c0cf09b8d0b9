// Taking, releasing and recovering the library's cross-process locks.
#include "registry/lib_lock.h"

#include <unistd.h>

#include <algorithm>
#include <chrono>

#include "registry/lib_settings.h"
#include "registry/shared_files.h"
#include "registry/work_directory.h"
#include "transport/wait_limit.h"

namespace {

// Lock names come from the registry block, whatever it holds: only a plain file name, never one
// that leads out of the lock folder, names a lock file.
bool isPlainFileName(std::string_view name) {
    return !name.empty() && name != "." && name != ".." &&
           name.find_first_of(std::string_view("/\0", 2)) == std::string_view::npos;
}

using Seconds = std::chrono::duration<double>;

}  // namespace

CLibLock::CLibLock(std::string_view name, double timeout,
                   std::unique_ptr<DistributedLock> distributedLock)
    : name_(name), timeout_(timeout), distributedLock_(std::move(distributedLock)) {}

std::unique_ptr<CLibLock> CLibLock::initWithName(std::string_view name, std::string_view groupName,
                                                 double timeout, bool onSandbox) {
    auto distributedLock = distributedLockWithName(name, groupName, onSandbox);
    if (!distributedLock) {
        return nullptr;
    }
    return std::unique_ptr<CLibLock>(new CLibLock(name, timeout, std::move(distributedLock)));
}

std::unique_ptr<DistributedLock> CLibLock::distributedLockWithName(std::string_view name,
                                                                   std::string_view groupName,
                                                                   bool onSandbox) {
    if (!isPlainFileName(name) || groupName.empty()) {
        return nullptr;
    }
    const auto folder =
        device::WorkDirectoryFolder(groupName, onSandbox, device::WorkFolder::DistributedLock);
    if (!folder) {
        return nullptr;
    }
    return std::make_unique<DistributedLock>(*folder / name);
}

bool CLibLock::takeOnce() {
    locking_ = distributedLock_->tryLock() == DistributedLock::Attempt::Taken;
    return locking_;
}

void CLibLock::markHeldBy(std::uint32_t* owner) {
    locking_ = true;
    *owner = static_cast<std::uint32_t>(::getpid());
}

std::uint32_t CLibLock::lock() {
    return waitFor(timeout_, true);
}

std::uint32_t CLibLock::lockWithin(double seconds) {
    return waitFor(std::min(seconds, timeout_), false);
}

std::uint32_t CLibLock::waitFor(double seconds, bool tellWhatBlocks) {
    if (locking_) {
        return kCLibLockAlreadyHeld;
    }
    // A failure other than "held by someone" counts as a failed first try; on a later try it
    // ends the wait.
    if (takeOnce()) {
        return kCLibLockNoErr;
    }
    CLibSettings& settings = CLibSettings::sharedSettings();
    const double configured = settings.tryLockInterval();
    const Seconds interval(
        CLibSettings::isUsableInterval(configured) ? configured : CLibSettings::kDefaultInterval);
    const Seconds wait(std::min(seconds, settings.jobStallLimit()));
    const auto start = std::chrono::steady_clock::now();
    for (Seconds waited(0); waited < wait && !device::waitLimitReached();
         waited = std::chrono::steady_clock::now() - start) {
        // The last sleep ends at the end of the wait, not an interval after it.
        device::pauseWithinLimit(
            std::chrono::ceil<std::chrono::milliseconds>(std::min(interval, wait - waited)));
        const auto attempt = distributedLock_->tryLock();
        if (attempt == DistributedLock::Attempt::Taken) {
            locking_ = true;
            return kCLibLockNoErr;
        }
        if (attempt == DistributedLock::Attempt::Failed) {
            break;
        }
    }
    // A wait of no time is one attempt, whose caller expects the lock to be busy now and then.
    if (tellWhatBlocks && wait > Seconds(0) && !device::waitLimitReached()) {
        device::TellWhatBlocks(distributedLock_->blocker());
    }
    return kCLibLockTimeout;
}

bool CLibLock::lackedRoom() const {
    return device::IsNoRoomError(distributedLock_->failure());
}

std::uint32_t CLibLock::unlock() {
    if (!locking_) {
        return kCLibLockNotHeld;
    }
    distributedLock_->unlock();
    locking_ = false;
    return kCLibLockNoErr;
}

bool CLibLock::recoverWithOwnerReference(std::uint32_t* owner) {
    if (owner == nullptr || !(locking_ || takeOnce())) {
        return false;
    }
    markHeldBy(owner);
    return true;
}

std::uint32_t CLibLock::lockWithOwnerReference(std::uint32_t* owner) {
    const std::uint32_t result = lock();
    if (result == kCLibLockTimeout && recoverWithOwnerReference(owner)) {
        return kCLibLockNoErr;
    }
    if (result == kCLibLockNoErr && owner != nullptr) {
        *owner = static_cast<std::uint32_t>(::getpid());
    }
    return result;
}
