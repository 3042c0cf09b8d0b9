// The device view: its locks, its attach count, its queue owner and its ticket folders.
#include "registry/lib_device_info.h"

#include <unistd.h>

#include <cstring>
#include <limits>
#include <system_error>

#include "registry/lib_settings.h"
#include "registry/work_directory.h"
#include "ticket/ticket_library.h"

namespace device {

// The length search is bounded, so a field filled to its last byte yields kSharedStringSize
// characters and nothing beyond the field is read.
std::string SharedString(const char (&field)[kSharedStringSize]) {
    return std::string(field, ::strnlen(field, kSharedStringSize));
}

}  // namespace device

CLibDeviceInfo::CLibDeviceInfo(SharedDeviceRecord* contents, std::string_view groupName,
                               bool onSandbox, std::shared_ptr<const void> keepAlive,
                               device::AttachShare share)
    : contents_(contents),
      groupName_(groupName),
      appSandbox_(onSandbox),
      keepAlive_(std::move(keepAlive)),
      share_(std::move(share)) {}

// The lock names are read from the record once, here, so the record must already carry them. If
// one of the three locks cannot be made, the half-built view is destroyed and the caller gets
// null, so the other methods can use the locks without checking them.
std::unique_ptr<CLibDeviceInfo> CLibDeviceInfo::initWithContents(
    SharedDeviceRecord* contents, std::string_view groupName, bool onSandbox,
    std::shared_ptr<const void> keepAlive, device::AttachShare share) {
    if (contents == nullptr || groupName.empty()) {
        return nullptr;
    }
    std::unique_ptr<CLibDeviceInfo> view(
        new CLibDeviceInfo(contents, groupName, onSandbox, std::move(keepAlive), std::move(share)));
    view->bodyLock_ = CLibLock::initWithName(device::SharedString(contents->deviceLockName),
                                             groupName, kDeviceLockTimeout, onSandbox);
    view->queueLock_ = CLibLock::initWithName(device::SharedString(contents->queueLockName),
                                              groupName, kQueueLockTimeout, onSandbox);
    view->completeListLock_ =
        CLibLock::initWithName(device::SharedString(contents->completeListLockName), groupName,
                               kCompleteListLockTimeout, onSandbox);
    if (!view->bodyLock_ || !view->queueLock_ || !view->completeListLock_) {
        return nullptr;
    }
    return view;
}

std::string CLibDeviceInfo::identifier() const {
    return device::SharedString(contents_->identifier);
}

std::uint32_t CLibDeviceInfo::lock() {
    return errorForLockError(bodyLock_->lockWithOwnerReference(&contents_->deviceLockOwner));
}

// Unlike lock(), this passes no owner field to the lock, so the view has to keep the field up to
// date itself.
std::uint32_t CLibDeviceInfo::lockWithin(double seconds) {
    const std::uint32_t result = bodyLock_->lockWithin(seconds);
    if (result == kCLibLockNoErr) {
        // Written only once the lock is held; after a failed attempt the field must go on naming
        // the process that does hold it.
        contents_->deviceLockOwner = static_cast<std::uint32_t>(::getpid());
    }
    return errorForLockError(result);
}

std::uint32_t CLibDeviceInfo::unlock() {
    return errorForLockError(bodyLock_->unlock());
}

// The count and this process's ledger share move together or not at all. At the upper limit
// neither changes, so the ledger does not claim an attachment that the record did not count.
std::uint32_t CLibDeviceInfo::attach() {
    if (contents_->attachCount < std::numeric_limits<std::uint32_t>::max()) {
        ++contents_->attachCount;
        recordShare(+1);
    }
    return contents_->attachCount;
}

std::uint32_t CLibDeviceInfo::detach() {
    // A detach at 0 returns 0 and leaves the ledger alone; otherwise the count would wrap to
    // 0xFFFFFFFF and the printer would seem in use.
    if (contents_->attachCount > 0) {
        --contents_->attachCount;
        recordShare(-1);
    }
    return contents_->attachCount;
}

void CLibDeviceInfo::recordShare(int delta) {
    if (share_.ledger) {
        share_.ledger->addDeviceAttachment(share_.record, delta);
    }
}

// A process identifier left in the record is not enough: an owner that ended without clearing the
// field counts as no owner.
bool CLibDeviceInfo::queueOwnerExists() const {
    const std::uint32_t owner = contents_->queueOwner;
    return owner != kSharedNoProcess &&
           CLibSettings::isProcessRunningByPID(static_cast<std::int32_t>(owner));
}

void CLibDeviceInfo::setQueueOwner() {
    contents_->queueOwner = static_cast<std::uint32_t>(::getpid());
}

void CLibDeviceInfo::clearQueueOwner() {
    contents_->queueOwner = kSharedNoProcess;
}

// The clone shares ownership of the mapped memory and the ledger, so it stays valid after the
// original is destroyed. It makes its locks again by name and, like any new view, can come back
// null.
std::unique_ptr<CLibDeviceInfo> CLibDeviceInfo::clone() const {
    return initWithContents(contents_, groupName_, appSandbox_, keepAlive_, share_);
}

// The static forms below serve callers that know the group but have no view; these two pass on the
// view's own group and sandbox setting.
std::optional<std::filesystem::path> CLibDeviceInfo::ticketDirectoryURLForRequest() const {
    return ticketDirectoryURLForRequestWithGroupName(groupName_, appSandbox_);
}

std::optional<std::filesystem::path> CLibDeviceInfo::ticketDirectoryURLForResponse() const {
    return ticketDirectoryURLForResponseWithGroupName(groupName_, appSandbox_);
}

std::optional<std::filesystem::path> CLibDeviceInfo::ticketDirectoryURLForRequestWithGroupName(
    std::string_view groupName, bool onSandbox) {
    return device::WorkDirectoryFolder(groupName, onSandbox, device::WorkFolder::RequestTicket);
}

std::optional<std::filesystem::path> CLibDeviceInfo::ticketDirectoryURLForResponseWithGroupName(
    std::string_view groupName, bool onSandbox) {
    return device::WorkDirectoryFolder(groupName, onSandbox, device::WorkFolder::ResponseTicket);
}

void CLibDeviceInfo::clearTicketFilesWithGroupName(std::string_view groupName, bool onSandbox) {
    // Without a group name there is no group whose folders could be meant, so nothing is deleted.
    if (groupName.empty()) {
        return;
    }
    for (const auto folder :
         {device::WorkFolder::RequestTicket, device::WorkFolder::ResponseTicket}) {
        // Errors are dropped for each folder separately: a folder that is missing or cannot be
        // removed neither throws nor keeps the other from being deleted.
        std::error_code ignored;
        std::filesystem::remove_all(device::WorkDirectoryFolderPath(groupName, onSandbox, folder),
                                    ignored);
    }
}

// Taking a lock twice and releasing one that is not held are both mistakes of the calling code, so
// they share one result, while a time-out keeps its own and can be told apart from them.
std::uint32_t CLibDeviceInfo::errorForLockError(std::uint32_t lockError) {
    switch (lockError) {
        case kCLibLockNoErr:
            return kCLibDeviceInfoNoErr;
        case kCLibLockTimeout:
            return kCLibDeviceInfoLockTimeout;
        case kCLibLockAlreadyHeld:
        case kCLibLockNotHeld:
            return kCLibDeviceInfoLockMisuse;
        default:
            return kCLibDeviceInfoOtherErr;
    }
}

// A ticket code without a case of its own becomes the general error, so it can never pass for
// success.
std::uint32_t CLibDeviceInfo::errorForTicketError(int ticketError) {
    switch (ticketError) {
        case kTktLibNoErr:
            return kCLibDeviceInfoNoErr;
        case kTktLibMemErr:
            return kCLibDeviceInfoMemErr;
        case kTktLibSerializeErr:
            return kCLibDeviceInfoSerializeErr;
        case kTktLibParseErr:
            return kCLibDeviceInfoParseErr;
        default:
            return kCLibDeviceInfoOtherErr;
    }
}
