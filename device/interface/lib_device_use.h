// Counting a process's contexts on a printer's registry record.
//
// Locks are taken registry first, then the printer's record; the registry is released as soon as
// the record is locked, except where a close releases the record, which holds both for that.
//
// A release never keeps the person waiting on another process: when another process holds the
// locks it needs, the release is owed. The process keeps a view of the record and settles the
// release at its next set-up, close or count, as soon as the locks are free; a process that ends
// owing it leaves its share of the record's count in the attach ledger, which the next process
// to set the registry up gives back (registry/attach_ledger.h).
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "address/printer_address.h"
#include "registry/lib_device_info.h"
#include "registry/lib_shared_info.h"

/// Finds or registers the record of `deviceURI` (connection type of the printer address) and
/// counts one more user. On success `device` is the view with its device lock held. 10555 when
/// all records are in use; lock failures converted.
std::uint32_t LocalAttachDevice(CLibSharedInfo& registry, const std::string& deviceURI,
                                std::int32_t connectionType,
                                std::unique_ptr<CLibDeviceInfo>& device);

/// Counts one user fewer and removes the record when none is left; both locks must be held.
void LocalDetachDeviceLocked(CLibSharedInfo& registry, CLibDeviceInfo& device);

/// Ends this process's use of the record: stops the queue of `queueAddress` when one is given (a
/// USB printer's job closed), then detaches, with both locks taken within
/// CLibSharedInfo::kReleaseLockWait; when either is busy the release is owed. The stop's status,
/// 0 when the release is owed.
std::uint32_t LocalReleaseDevice(CLibSharedInfo& registry, CLibDeviceInfo& device,
                                 CLibPrinterAddress* queueAddress);

/// Settles the releases owed, each with one attempt at its locks.
void LocalSettleOwedReleases();

namespace device {

/// The registry lock and then the record's device lock, released in reverse order when the
/// object ends.
class RegistryAndDeviceLock {
  public:
    RegistryAndDeviceLock(CLibSharedInfo& registry, CLibDeviceInfo& device)
        : registry_(registry), device_(device) {}
    ~RegistryAndDeviceLock();
    RegistryAndDeviceLock(const RegistryAndDeviceLock&) = delete;
    RegistryAndDeviceLock& operator=(const RegistryAndDeviceLock&) = delete;

    /// Takes both locks; lock failures converted. A failure leaves neither held.
    std::uint32_t lock();
    /// Takes both locks if they come free within `seconds`, quietly; as lock() otherwise.
    std::uint32_t lockWithin(double seconds);

  private:
    std::uint32_t lockBoth(std::optional<double> within);

    CLibSharedInfo& registry_;
    CLibDeviceInfo& device_;
    bool registryLocked_ = false;
    bool deviceLocked_ = false;
};

}  // namespace device
