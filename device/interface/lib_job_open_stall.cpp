// A job open's stall.
#include "interface/lib_job_open_stall.h"

#include <map>
#include <mutex>

#include "DovoCommonLib/ios_library.h"
#include "interface/lib_job_stall.h"
#include "interface/lib_printer_status.h"

namespace {

/// A printer that the opens of this process have found silent.
struct SilentPrinter {
    device::WaitClock::time_point since;      ///< the start of the first open that found it so
    device::WaitClock::time_point lastFound;  ///< the end of the last open that found it so
};

struct SilentPrinters {
    std::mutex mutex;
    std::map<std::string, SilentPrinter> byURI;
};

SilentPrinters& silentPrinters() {
    static SilentPrinters printers;
    return printers;
}

}  // namespace

CLibJobOpenStall::CLibJobOpenStall(std::string deviceURI, device::WaitClock::time_point began,
                                   device::WaitLimit& limit)
    : deviceURI_(std::move(deviceURI)), began_(began), limit_(limit) {}

std::uint32_t CLibJobOpenStall::printerSilent(CLibDeviceInfo& device, CLibPrinterAddress& address,
                                              qdxa::Hundredths answerTime, std::uint32_t* subCode) {
    if (!putOff()) {
        return kIOS_ErrTimedOut;
    }
    const ScopedWaitDeadline stall(limit_, limitEnd_);
    const ScopedWaitDeadline answer(limit_, device::WaitClock::now() + answerTime);
    return LocalRefusalWithSubCode(LibSubCodePoint::kJobOpen, &device, &address, subCode);
}

std::uint32_t CLibJobOpenStall::result(std::uint32_t status, std::uint32_t* subCode) {
    if (timedOut_) {
        return status;
    }
    if (status != kIOS_ErrTimedOut) {
        SilentPrinters& printers = silentPrinters();
        const std::lock_guard lock(printers.mutex);
        printers.byURI.erase(deviceURI_);
        return status;
    }
    if (!putOff()) {
        return status;
    }
    if (subCode != nullptr) {
        *subCode = kIOS_SubCodeNone;
    }
    return kIOS_ErrOffline;
}

bool CLibJobOpenStall::putOff() {
    timedOut_ = true;
    SilentPrinters& printers = silentPrinters();
    const std::lock_guard lock(printers.mutex);
    const auto now = device::WaitClock::now();
    const auto limit = LocalJobStallLimit();
    const auto [found, added] = printers.byURI.try_emplace(deviceURI_, SilentPrinter{began_, now});
    SilentPrinter& printer = found->second;
    // Opens a whole stall limit apart are no longer one job's tries.
    if (!added && began_ - printer.lastFound >= limit) {
        printer.since = began_;
    }
    printer.lastFound = now;
    if (now - printer.since >= limit) {
        printers.byURI.erase(found);
        return false;
    }
    limitEnd_ = LocalJobStallEnd(printer.since);
    return true;
}
