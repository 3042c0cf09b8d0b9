// CLibContext: the handle of an open job or administration context.
//
// A context holds the printer's device view in the shared registry, the printer address and,
// except for administration on a USB printer (whose requests go through the operation queue),
// the core's context. Releasing a context releases the view and the address; ending the core's
// work is the close functions' job.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>

#include "address/printer_address.h"
#include "core/core_context.h"
#include "interface/lib_job_stall.h"
#include "registry/lib_device_info.h"
#include "transport/caio.h"
#include "transport/wait_limit.h"

class CLibContext {
  public:
    enum Type : std::uint32_t { kAdmin = 0, kJob = 1 };

    /// A context of `type`; null when the device view or the address is missing.
    static std::unique_ptr<CLibContext> initWithType(Type type,
                                                     std::unique_ptr<CLibDeviceInfo> deviceInfo,
                                                     device::PrinterAddressRef printerAddress);
    static std::unique_ptr<CLibContext> initAdminContextWithDeviceInfo(
        std::unique_ptr<CLibDeviceInfo> deviceInfo, device::PrinterAddressRef printerAddress) {
        return initWithType(kAdmin, std::move(deviceInfo), std::move(printerAddress));
    }
    static std::unique_ptr<CLibContext> initJobContextWithDeviceInfo(
        std::unique_ptr<CLibDeviceInfo> deviceInfo, device::PrinterAddressRef printerAddress) {
        return initWithType(kJob, std::move(deviceInfo), std::move(printerAddress));
    }

    CLibContext(const CLibContext&) = delete;
    CLibContext& operator=(const CLibContext&) = delete;

    Type type() const { return type_; }
    CLibDeviceInfo& deviceInfo() const { return *deviceInfo_; }
    CLibPrinterAddress& printerAddress() const { return *printerAddress_; }
    CoreContext* coreContext() const { return coreContext_; }
    void setCoreContext(CoreContext* coreContext) { coreContext_ = coreContext; }
    /// The abort flag; another thread may set it while a call on the context runs.
    bool bAbort() const { return bAbort_; }
    /// Sets the abort flag; whether it was clear before.
    bool markAborted() { return !bAbort_.exchange(true); }

    /// The limit on the waits of the calls on this context, abandoned by the job's cancel.
    device::WaitLimit& waitLimit() { return waitLimit_; }
    /// How long a job's printer has taken nothing of it; started when the context is made.
    CLibJobStall& jobStall() { return jobStall_; }
    /// How long each write of the job's data waits for room, in hundredths of a second; the
    /// waits for the printer's status while the job's calls wait last as long.
    std::int32_t writeTimeLimit() const { return writeTimeLimit_; }
    void setWriteTimeLimit(std::int32_t limit) { writeTimeLimit_ = limit; }
    /// What lost the job, 0 while it may still reach its printer whole: kIOS_ErrConnectionReset
    /// when its connection broke, kIOS_ErrJobRefused when the printer refused its end.
    std::uint32_t jobLoss() const { return jobLoss_; }
    void markJobLost(std::uint32_t loss) { jobLoss_ = loss; }

  private:
    CLibContext(Type type, std::unique_ptr<CLibDeviceInfo> deviceInfo,
                device::PrinterAddressRef printerAddress)
        : type_(type),
          deviceInfo_(std::move(deviceInfo)),
          printerAddress_(std::move(printerAddress)) {}

    Type type_;
    std::unique_ptr<CLibDeviceInfo> deviceInfo_;
    device::PrinterAddressRef printerAddress_;
    CoreContext* coreContext_ = nullptr;
    std::atomic<bool> bAbort_{false};
    device::WaitLimit waitLimit_;
    CLibJobStall jobStall_;
    std::int32_t writeTimeLimit_ = kCaioJobTimeLimit;
    std::uint32_t jobLoss_ = 0;
};

/// The context behind the handle that the exported functions hand out and take back.
inline CLibContext* asContext(void* handle) {
    return static_cast<CLibContext*>(handle);
}

/// Releases a context whose close is done: core work that the close left behind (a close that
/// stopped before its core close, or gave up on the printer) is let go first, so that no
/// channel outlives its context.
void LocalReleaseContext(CLibContext* context);
