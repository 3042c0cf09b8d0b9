// The ledger of attachment holders: claiming this process's entry, its shares, dead holders.
#include "registry/attach_ledger.h"

#include <unistd.h>

#include <atomic>
#include <cstring>
#include <limits>
#include <mutex>

#include "registry/lib_settings.h"

namespace {

constexpr const char* kLedgerSuffix = ".holders";

// The block is plain memory shared between processes, so its process field stays an ordinary
// integer and is made atomic only for the length of an access.
std::atomic_ref<std::uint32_t> processField(device::AttachHolder& holder) {
    return std::atomic_ref<std::uint32_t>(holder.process);
}

// Clamps at both ends instead of wrapping: a share of 2 with a delta of -5 becomes 0, and a share
// of 0xFFFFFFFE with a delta of 5 stops at 0xFFFFFFFF.
void addWithinRange(std::uint32_t& share, int delta) {
    constexpr std::uint32_t kMost = std::numeric_limits<std::uint32_t>::max();
    if (delta < 0) {
        // Widened before it is negated, because the lowest int has no positive counterpart in its
        // own type.
        const auto less = static_cast<std::uint32_t>(-static_cast<std::int64_t>(delta));
        share = share > less ? share - less : 0;
    } else {
        const auto more = static_cast<std::uint32_t>(delta);
        // Compares with the room left, which cannot wrap, whereas the sum itself could.
        share = kMost - share > more ? share + more : kMost;
    }
}

// One claim at a time in this process, so that its threads never claim two entries.
std::mutex& claimMutex() {
    static std::mutex mutex;
    return mutex;
}

}  // namespace

namespace device {

std::filesystem::path AttachLedgerPath(const std::filesystem::path& blockPath) {
    return blockPath.string() + kLedgerSuffix;
}

std::unique_ptr<AttachLedger> AttachLedger::open(const std::filesystem::path& blockPath) {
    auto mapping =
        SharedMemoryMapping::open(AttachLedgerPath(blockPath), sizeof(AttachLedgerBlock));
    if (!mapping) {
        return nullptr;
    }
    return std::unique_ptr<AttachLedger>(new AttachLedger(std::move(mapping)));
}

AttachLedgerBlock& AttachLedger::contents() const {
    return *static_cast<AttachLedgerBlock*>(mapping_->address());
}

std::span<AttachHolder> AttachLedger::holders() {
    return contents().holders;
}

void AttachLedger::clear() {
    for (AttachHolder& holder : holders()) {
        release(holder);
    }
}

// The process field is zeroed last, with release order. A claimer that sees 0 there therefore sees
// the cleared shares too, and these writes cannot fall on what it stores afterwards.
void AttachLedger::release(AttachHolder& holder) {
    holder.blockAttachments = 0;
    holder.startTime = 0;
    std::memset(holder.deviceAttachments, 0, sizeof holder.deviceAttachments);
    processField(holder).store(0, std::memory_order_release);
}

// The index is used as it comes, so the caller must pass one below kSharedDeviceCount.
void AttachLedger::forgetRecord(std::size_t record) {
    for (AttachHolder& holder : holders()) {
        holder.deviceAttachments[record] = 0;
    }
}

bool AttachLedger::holderIsGone(const AttachHolder& holder) const {
    const auto pid = static_cast<std::int32_t>(holder.process);
    if (!CLibSettings::isProcessRunningByPID(pid)) {
        return true;
    }
    // A process of another user runs under an identifier that a holder of this user had.
    if (const auto user = CLibSettings::processEffectiveUser(pid); user && *user != ::geteuid()) {
        return true;
    }
    // A start time that cannot be read proves nothing; one that differs names another process.
    const std::uint64_t started = CLibSettings::processStartTime(pid);
    // A stored start of 5000 against a running 7200 means gone. A 0 on either side leaves the
    // holder counted as alive.
    return holder.startTime != 0 && started != 0 && started != holder.startTime;
}

// Looks for an entry with both this identifier and this start time before claiming one, so an
// entry left by an earlier process with the same identifier is not taken over.
AttachHolder* AttachLedger::ownHolder() {
    const auto pid = static_cast<std::uint32_t>(::getpid());
    const std::uint64_t started = CLibSettings::processStartTime(static_cast<std::int32_t>(pid));
    const std::lock_guard claiming(claimMutex());
    for (AttachHolder& holder : holders()) {
        if (processField(holder).load(std::memory_order_acquire) == pid &&
            holder.startTime == started) {
            return &holder;
        }
    }
    for (AttachHolder& holder : holders()) {
        std::uint32_t free = 0;
        // The exchange lets one process win a free entry. A failed exchange overwrites `free` with
        // the value found, which is why it is set to 0 anew for each entry.
        if (processField(holder).compare_exchange_strong(free, pid, std::memory_order_acq_rel)) {
            holder.blockAttachments = 0;
            std::memset(holder.deviceAttachments, 0, sizeof holder.deviceAttachments);
            // Other processes can see the claimed entry before this store; until then its start
            // time is the 0 left by release, which holderIsGone does not take as proof of death.
            holder.startTime = started;
            return &holder;
        }
    }
    return nullptr;
}

void AttachLedger::addBlockAttachment(int delta) {
    if (AttachHolder* holder = ownHolder()) {
        addWithinRange(holder->blockAttachments, delta);
    }
}

void AttachLedger::addDeviceAttachment(std::size_t record, int delta) {
    if (AttachHolder* holder = ownHolder(); holder != nullptr && record < kSharedDeviceCount) {
        addWithinRange(holder->deviceAttachments[record], delta);
    }
}

}  // namespace device
