// Creating, attaching and releasing the registry block, and finding and registering records.
#include "registry/lib_shared_info.h"

#include <errno.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <functional>
#include <limits>
#include <random>
#include <vector>

#include "registry/shared_files.h"
#include "registry/work_directory.h"

namespace {

constexpr std::size_t kIdentifierMaxLength = kSharedStringSize - 1;  // and the terminator
constexpr std::uint32_t kLastPrinterConnectionType = 3;              // Bonjour

// RFC 4122: version 4 (random) in the high nibble of byte 6, variant 10 in byte 8.
constexpr std::uint8_t kVersionMask = 0x0F;
constexpr std::uint8_t kVersionRandom = 0x40;
constexpr std::uint8_t kVariantMask = 0x3F;
constexpr std::uint8_t kVariantRFC4122 = 0x80;

constexpr std::size_t kUUIDHyphens[] = {8, 13, 18, 23};

bool isUUIDText(const char (&field)[kSharedStringSize]) {
    if (::strnlen(field, kSharedStringSize) != kSharedUUIDLength) {
        return false;
    }
    for (std::size_t i = 0; i < kSharedUUIDLength; ++i) {
        const bool hyphenPlace = std::find(std::begin(kUUIDHyphens), std::end(kUUIDHyphens), i) !=
                                 std::end(kUUIDHyphens);
        const char c = field[i];
        const bool upperHex = (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F');
        if (hyphenPlace ? c != '-' : !upperHex) {
            return false;
        }
    }
    return true;
}

bool inUse(const SharedDeviceRecord& record) {
    return record.identifier[0] != '\0';
}

std::string_view storedForm(std::string_view uri) {
    return uri.substr(0, std::min(uri.size(), kIdentifierMaxLength));
}

template <std::size_t N>
void copyString(char (&field)[N], std::string_view text) {
    const std::size_t length = std::min(text.size(), N - 1);
    std::memcpy(field, text.data(), length);
    field[length] = '\0';
}

// Whatever part of `count` the living holders' `living` shares leave: the most that the entries
// of dead holders can give back, whatever they say.
std::uint32_t unclaimed(std::uint32_t count, std::uint64_t living) {
    return count > living ? static_cast<std::uint32_t>(count - living) : 0;
}

}  // namespace

CLibSharedInfo::CLibSharedInfo(std::string_view groupName, bool onSandbox,
                               std::unique_ptr<CLibLock> lock)
    : groupName_(groupName), appSandbox_(onSandbox), lock_(std::move(lock)) {}

std::unique_ptr<CLibSharedInfo> CLibSharedInfo::initWithGroupName(std::string_view groupName,
                                                                  bool onSandbox) {
    if (groupName.empty()) {
        return nullptr;
    }
    // A disk too full for the registry in the shared caches folder, which other users may fill,
    // moves it to the home folder's caches.
    for (;;) {
        auto lock =
            CLibLock::initWithName(kRegistryLockName, groupName, kRegistryLockTimeout, onSandbox);
        if (!lock) {
            return nullptr;
        }
        std::unique_ptr<CLibSharedInfo> registry(
            new CLibSharedInfo(groupName, onSandbox, std::move(lock)));
        if (registry->attachHeader(registry->lock_->lock())) {
            return registry;
        }
        // The block, its ledger or the lock file found no room (a disk without free blocks or
        // inodes): the work directory's disk is full.
        if (!registry->lackedRoom_ && !registry->lock_->lackedRoom()) {
            return nullptr;
        }
        const auto full = device::WorkDirectoryBase(groupName, onSandbox);
        const std::string why =
            full.string() + " cannot hold the printer registry: its disk is full";
        if (!device::WorkDirectoryMoveHome(groupName, onSandbox, full, why)) {
            device::WorkDirectoryLacksRoom(full);
            device::TellWhatBlocks(why);
            return nullptr;
        }
    }
}

// Opens the block and counts this object in its header, with the registry lock taken (result
// 0) or, after a time-out, taken over from its dead holder.
bool CLibSharedInfo::attachHeader(std::uint32_t lockResult) {
    if (lockResult != kCLibLockNoErr && lockResult != kCLibLockTimeout) {
        return false;
    }
    if (!openSharedMemory()) {
        if (lockResult == kCLibLockNoErr) {
            lock_->unlock();
        }
        return false;
    }
    SharedInfoBlock* block = contents();
    if (lockResult == kCLibLockNoErr) {
        block->lockOwner = static_cast<std::uint32_t>(::getpid());
    } else if (!lock_->recoverWithOwnerReference(&block->lockOwner)) {
        sharedInfo_.reset();
        return false;
    }
    const bool reclaimed = reclaimDeadHolders();
    if (block->attachCount == 0) {
        ledger_->clear();  // no process holds an attachment of this block
        if (reclaimed) {
            CLibDeviceInfo::clearTicketFilesWithGroupName(groupName_, appSandbox_);
        }
    }
    // Every user may write the count: it stays where it is rather than wrapping to 0.
    if (block->attachCount < std::numeric_limits<std::uint32_t>::max()) {
        ++block->attachCount;
    }
    ledger_->addBlockAttachment(+1);
    attached_ = true;
    lock_->unlock();
    return true;
}

CLibSharedInfo::~CLibSharedInfo() {
    // Never held up by another process: a lock not had soon leaves this attachment to the
    // process that gives back those of ended holders.
    if (attached_ && lock_->lockWithin(kReleaseLockWait) == kCLibLockNoErr) {
        SharedInfoBlock* block = contents();
        block->lockOwner = static_cast<std::uint32_t>(::getpid());
        reclaimDeadHolders();
        if (block->attachCount > 0) {
            --block->attachCount;
            ledger_->addBlockAttachment(-1);
        }
        if (block->attachCount == 0) {
            device::SharedMemoryMapping::unlink(blockPath_);
            device::SharedMemoryMapping::unlink(device::AttachLedgerPath(blockPath_));
            CLibDeviceInfo::clearTicketFilesWithGroupName(groupName_, appSandbox_);
        }
        lock_->unlock();
    }
}

bool CLibSharedInfo::openSharedMemory() {
    const auto base = device::WorkDirectoryBaseFolder(groupName_, appSandbox_);
    if (!base) {
        return false;
    }
    blockPath_ = *base / device::RegistryBlockName(groupName_);
    sharedInfo_ = device::SharedMemoryMapping::open(blockPath_, memorySize());
    ledger_ = sharedInfo_ ? device::AttachLedger::open(blockPath_) : nullptr;
    if (ledger_) {
        return true;
    }
    lackedRoom_ = device::IsNoRoomError(errno);
    if (sharedInfo_ && sharedInfo_->created()) {
        device::SharedMemoryMapping::unlink(blockPath_);  // nobody can use it without its ledger
    }
    sharedInfo_.reset();
    return false;
}

// Gives back the attachments of processes that ended without releasing them: their shares of
// the records' counts, then, once every record share is back, their share of the header's
// count; never more than the shares of the living holders leave. A record share whose device
// lock a running process holds waits for a later pass. True when anything was given back.
// Registry lock held.
bool CLibSharedInfo::reclaimDeadHolders() {
    dropMalformedRecords();
    SharedInfoBlock* block = contents();
    std::vector<device::AttachHolder*> dead;
    for (device::AttachHolder& holder : ledger_->holders()) {
        if (holder.process != 0 && ledger_->holderIsGone(holder)) {
            dead.push_back(&holder);
        }
    }
    bool reclaimed = false;
    for (device::AttachHolder* holder : dead) {
        bool settled = true;
        for (std::size_t record = 0; record < kSharedDeviceCount; ++record) {
            std::uint32_t& share = holder->deviceAttachments[record];
            settled = (share == 0 || reclaimRecordShare(record, share, dead)) && settled;
        }
        if (settled) {
            const std::uint64_t living = livingShares(
                dead, [](const device::AttachHolder& entry) { return entry.blockAttachments; });
            block->attachCount -=
                std::min(holder->blockAttachments, unclaimed(block->attachCount, living));
            device::AttachLedger::release(*holder);
            reclaimed = true;
        }
    }
    return reclaimed;
}

// The sum of `share` over the entries of the ledger that name a holder not among `dead`: what the
// living holders hold. Read under the lock that guards that share.
std::uint64_t CLibSharedInfo::livingShares(
    const std::vector<device::AttachHolder*>& dead,
    const std::function<std::uint32_t(const device::AttachHolder&)>& share) {
    std::uint64_t sum = 0;
    for (const device::AttachHolder& holder : ledger_->holders()) {
        if (holder.process != 0 && std::find(dead.begin(), dead.end(), &holder) == dead.end()) {
            sum += share(holder);
        }
    }
    return sum;
}

// Clears every record in use that this library would never have written, whatever its bytes:
// nobody can use it, and it would keep its place from the printers that can. Registry lock held.
void CLibSharedInfo::dropMalformedRecords() {
    for (std::size_t record = 0; record < kSharedDeviceCount; ++record) {
        const SharedDeviceRecord& device = contents()->devices[record];
        if (inUse(device) && !isWellFormedRecord(device)) {
            clearRecord(record);
        }
    }
}

// Takes `share` off the record's attach count, at most what the shares of the holders not among
// `dead` leave, under its device lock, taken at once or from a dead holder, and unregisters the
// record when no user is left; `share` is then 0. False when the lock cannot be taken.
bool CLibSharedInfo::reclaimRecordShare(std::size_t record, std::uint32_t& share,
                                        const std::vector<device::AttachHolder*>& dead) {
    SharedDeviceRecord& device = contents()->devices[record];
    if (!inUse(device)) {
        share = 0;
        return true;
    }
    constexpr double kNoWait = 0;
    auto deviceLock = CLibLock::initWithName(device::SharedString(device.deviceLockName),
                                             groupName_, kNoWait, appSandbox_);
    if (!deviceLock ||
        deviceLock->lockWithOwnerReference(&device.deviceLockOwner) != kCLibLockNoErr) {
        return false;
    }
    const std::uint64_t living = livingShares(dead, [record](const device::AttachHolder& entry) {
        return entry.deviceAttachments[record];
    });
    device.attachCount -= std::min(share, unclaimed(device.attachCount, living));
    share = 0;
    if (device.attachCount == 0) {
        clearRecord(record);
    }
    deviceLock->unlock();
    return true;
}

// Frees the record: every byte zero, and no process's share of it left in the ledger.
void CLibSharedInfo::clearRecord(std::size_t record) {
    std::memset(&contents()->devices[record], 0, sizeof(SharedDeviceRecord));
    ledger_->forgetRecord(record);
}

SharedInfoBlock* CLibSharedInfo::contents() const {
    return sharedInfo_ ? static_cast<SharedInfoBlock*>(sharedInfo_->address()) : nullptr;
}

std::uint32_t CLibSharedInfo::lock() {
    return errorForLockError(lock_->lockWithOwnerReference(&contents()->lockOwner));
}

std::uint32_t CLibSharedInfo::lockWithin(double seconds) {
    const std::uint32_t result = lock_->lockWithin(seconds);
    if (result == kCLibLockNoErr) {
        contents()->lockOwner = static_cast<std::uint32_t>(::getpid());
    }
    return errorForLockError(result);
}

std::uint32_t CLibSharedInfo::unlock() {
    return errorForLockError(lock_->unlock());
}

bool CLibSharedInfo::isWellFormedRecord(const SharedDeviceRecord& record) {
    const std::size_t identifierLength = ::strnlen(record.identifier, kSharedStringSize);
    return identifierLength > 0 && identifierLength < kSharedStringSize &&
           record.connectionType <= kSharedConnectionBonjour &&
           record.useQueue == (record.connectionType == kSharedConnectionUSB ? 1 : 0) &&
           isUUIDText(record.deviceLockName) && isUUIDText(record.queueLockName) &&
           isUUIDText(record.completeListLockName);
}

std::unique_ptr<CLibDeviceInfo> CLibSharedInfo::deviceInfoForPrinterAddress(
    const char* deviceURI, std::uint32_t printerConnectionType) {
    if (deviceURI == nullptr || *deviceURI == '\0') {
        return nullptr;
    }
    reclaimDeadHolders();
    const std::string_view identifier = storedForm(deviceURI);
    const std::uint32_t connectionType =
        connectionTypeForPrinterConnectionType(printerConnectionType);
    auto& devices = contents()->devices;
    auto* record = std::find_if(std::begin(devices), std::end(devices), [&](const auto& device) {
        return device::SharedString(device.identifier) == identifier;
    });
    // A printer's address always gives the same connection type: a record of the printer that
    // says otherwise was not written by this library, and would send the job the wrong way.
    if (record != std::end(devices) && record->connectionType != connectionType) {
        clearRecord(static_cast<std::size_t>(record - std::begin(devices)));
        record = std::end(devices);
    }
    if (record == std::end(devices)) {
        record = std::find_if(std::begin(devices), std::end(devices),
                              [](const auto& device) { return !inUse(device); });
        if (record == std::end(devices)) {
            device::TellWhatBlocks("the printer registry " + memoryName() +
                                   " has no free record: " + std::to_string(kSharedDeviceCount) +
                                   " printers are in use");
            return nullptr;
        }
        // The rest of a free record may hold anything a damaged block held there.
        std::memset(record, 0, sizeof(SharedDeviceRecord));
        copyString(record->identifier, identifier);
        record->connectionType = connectionType;
        copyString(record->deviceLockName, uuidCString());
        record->deviceLockOwner = kSharedNoProcess;
        record->useQueue = record->connectionType == kSharedConnectionUSB ? 1 : 0;
        record->queueOwner = kSharedNoProcess;
        copyString(record->queueLockName, uuidCString());
        copyString(record->completeListLockName, uuidCString());
    }
    const auto index = static_cast<std::size_t>(record - std::begin(devices));
    return CLibDeviceInfo::initWithContents(record, groupName_, appSandbox_, sharedInfo_,
                                            device::AttachShare{ledger_, index});
}

std::uint32_t CLibSharedInfo::unregisterDevice(const CLibDeviceInfo* device) {
    if (device == nullptr) {
        return kCLibSharedInfoNoDevice;
    }
    const std::string identifier = device->identifier();
    auto& devices = contents()->devices;
    auto* record = std::find_if(std::begin(devices), std::end(devices), [&](const auto& entry) {
        return inUse(entry) && device::SharedString(entry.identifier) == identifier;
    });
    if (record == std::end(devices)) {
        return kCLibSharedInfoNotFound;
    }
    clearRecord(static_cast<std::size_t>(record - std::begin(devices)));
    return kCLibSharedInfoNoErr;
}

std::uint32_t CLibSharedInfo::deviceCountForConnectionType(std::uint32_t connectionType) const {
    const auto& devices = contents()->devices;
    return static_cast<std::uint32_t>(
        std::count_if(std::begin(devices), std::end(devices), [&](const auto& device) {
            return inUse(device) && isWellFormedRecord(device) &&
                   device.connectionType == connectionType;
        }));
}

std::uint32_t CLibSharedInfo::connectionTypeForPrinterConnectionType(std::uint32_t connectionType) {
    return connectionType <= kLastPrinterConnectionType ? connectionType + 1
                                                        : kSharedConnectionOther;
}

std::string CLibSharedInfo::uuidCString() {
    std::random_device source;  // the kernel's random source
    std::array<std::uint8_t, 16> bytes{};
    for (std::size_t i = 0; i < bytes.size(); i += sizeof(std::uint32_t)) {
        const std::uint32_t word = source();
        std::memcpy(bytes.data() + i, &word, sizeof word);
    }
    bytes[6] = static_cast<std::uint8_t>((bytes[6] & kVersionMask) | kVersionRandom);
    bytes[8] = static_cast<std::uint8_t>((bytes[8] & kVariantMask) | kVariantRFC4122);
    char text[kSharedUUIDLength + 1];
    std::snprintf(text, sizeof text,
                  "%02X%02X%02X%02X-%02X%02X-%02X%02X-%02X%02X-%02X%02X%02X%02X%02X%02X", bytes[0],
                  bytes[1], bytes[2], bytes[3], bytes[4], bytes[5], bytes[6], bytes[7], bytes[8],
                  bytes[9], bytes[10], bytes[11], bytes[12], bytes[13], bytes[14], bytes[15]);
    return text;
}

std::uint32_t CLibSharedInfo::errorForLockError(std::uint32_t lockError) {
    switch (lockError) {
        case kCLibLockNoErr:
            return kCLibSharedInfoNoErr;
        case kCLibLockTimeout:
            return kCLibSharedInfoLockTimeout;
        case kCLibLockAlreadyHeld:
        case kCLibLockNotHeld:
            return kCLibSharedInfoLockMisuse;
        default:
            return kCLibSharedInfoNotFound;
    }
}
