// Counting a process's contexts on a printer's registry record.
#include "interface/lib_device_use.h"

#include <vector>

#include "DovoCommonLib/ios_status.h"
#include "interface/lib_error.h"
#include "interface/lib_queue.h"
#include "interface/lib_state.h"

// Counts this process in and out of a printer's shared record, always locking the registry before
// the record. Attaching finds the record, locks it, lets the registry go and leaves the record
// locked for the caller. Releasing needs both locks for a limited time; if it can't get them, the
// release joins the process's owed list, which a later settling call works through.
std::uint32_t LocalAttachDevice(CLibSharedInfo& registry, const std::string& deviceURI,
                                std::int32_t connectionType,
                                std::unique_ptr<CLibDeviceInfo>& device) {
    if (const std::uint32_t status = registry.lock(); status != kCLibSharedInfoNoErr) {
        return LocalConvertSharedInfoError(status);
    }
    auto found = registry.deviceInfoForPrinterAddress(deviceURI.c_str(),
                                                      static_cast<std::uint32_t>(connectionType));
    if (!found) {
        registry.unlock();
        return kIOS_ErrNoDeviceSlot;
    }
    const std::uint32_t status = found->lock();
    // Let go only once the record's lock was tried: a release needs the registry too, so it can't
    // remove the record between lookup and lock.
    registry.unlock();
    if (status != kCLibDeviceInfoNoErr) {
        return LocalConvertDeviceInfoError(status);
    }
    found->attach();
    device = std::move(found);
    return kIOS_NoErr;
}

void LocalDetachDeviceLocked(CLibSharedInfo& registry, CLibDeviceInfo& device) {
    // With two users the count drops to 1 and the record stays; the last one brings it to 0 and
    // unregisters it.
    if (device.detach() == 0) {
        registry.unregisterDevice(&device);
    }
}

namespace {

// The release with both locks taken within `seconds`; none when either is busy.
std::optional<std::uint32_t> releaseWithin(CLibSharedInfo& registry, CLibDeviceInfo& device,
                                           CLibPrinterAddress* queueAddress, double seconds) {
    device::RegistryAndDeviceLock locks(registry, device);
    // The limit applies to each lock in turn, so the wait can reach twice `seconds`.
    if (locks.lockWithin(seconds) != kIOS_NoErr) {
        return std::nullopt;
    }
    std::uint32_t status = kIOS_NoErr;
    if (queueAddress != nullptr) {
        // The queue is stopped before the detach, which may unregister the record the stop works
        // on.
        status = libQueueSeam().current().stopQueuing(&device, queueAddress);
    }
    if (status == kIOS_NoErr) {
        LocalDetachDeviceLocked(registry, device);
    }
    return status;
}

}  // namespace

std::uint32_t LocalReleaseDevice(CLibSharedInfo& registry, CLibDeviceInfo& device,
                                 CLibPrinterAddress* queueAddress) {
    if (const auto status =
            releaseWithin(registry, device, queueAddress, CLibSharedInfo::kReleaseLockWait)) {
        return *status;
    }
    // The owed entry has its own view and address reference, since the caller's may be gone when
    // it is settled.
    LibProcessState().owedReleases.push_back(
        {device.clone(), queueAddress != nullptr ? device::PrinterAddressRef::retain(queueAddress)
                                                 : device::PrinterAddressRef()});
    return kIOS_NoErr;
}

void LocalSettleOwedReleases() {
    LibState& state = LibProcessState();
    constexpr double kOneAttempt = 0;
    // An entry goes when it has no view or its release ran, whatever status that gave; busy locks
    // keep it for the next call.
    std::erase_if(state.owedReleases, [&](OwedRelease& owed) {
        return !owed.device ||
               releaseWithin(*state.sharedInfo, *owed.device, owed.queueAddress.get(), kOneAttempt)
                   .has_value();
    });
}

namespace device {

RegistryAndDeviceLock::~RegistryAndDeviceLock() {
    if (deviceLocked_) {
        device_.unlock();
    }
    if (registryLocked_) {
        registry_.unlock();
    }
}

std::uint32_t RegistryAndDeviceLock::lock() {
    return lockBoth(std::nullopt);
}

std::uint32_t RegistryAndDeviceLock::lockWithin(double seconds) {
    return lockBoth(seconds);
}

std::uint32_t RegistryAndDeviceLock::lockBoth(std::optional<double> within) {
    const std::uint32_t registryStatus = within ? registry_.lockWithin(*within) : registry_.lock();
    if (registryStatus != kCLibSharedInfoNoErr) {
        return LocalConvertSharedInfoError(registryStatus);
    }
    registryLocked_ = true;
    if (const std::uint32_t status = within ? device_.lockWithin(*within) : device_.lock();
        status != kCLibDeviceInfoNoErr) {
        // Unlocked here with its flag cleared, so the destructor does not unlock the registry a
        // second time.
        registry_.unlock();
        registryLocked_ = false;
        return LocalConvertDeviceInfoError(status);
    }
    deviceLocked_ = true;
    return kIOS_NoErr;
}

}  // namespace device
