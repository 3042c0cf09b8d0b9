// How long a job's printer has taken nothing of it.
#include "interface/lib_job_stall.h"

#include <map>
#include <mutex>

#include "DovoCommonLib/ios_library.h"
#include "interface/lib_context.h"
#include "qdxa_protocol/time_unit.h"
#include "registry/lib_settings.h"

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

std::chrono::duration<double> LocalJobStallLimit() {
    return std::chrono::duration<double>(CLibSettings::sharedSettings().jobStallLimit());
}

std::uint32_t LocalJobTookNothing(CLibContext& context, LibSubCodePoint point,
                                  std::uint32_t* subCode) {
    if (context.jobStall().limitPassed()) {
        return kIOS_ErrTimedOut;
    }
    // The printer's answer is waited for as long as a write of the job waits for room: a send or
    // a close never waits much longer than the job's write time limit.
    const CoreContext* core = context.coreContext();
    const qdxa::Hundredths writeLimit{core != nullptr ? core->writeTimeLimit : kCaioJobTimeLimit};
    device::WaitLimit& limit = context.waitLimit();
    limit.setDeadline(device::WaitClock::now() + writeLimit);
    std::uint32_t code = kIOS_SubCodeNone;
    const std::uint32_t status =
        LocalRefusalWithSubCode(point, &context.deviceInfo(), &context.printerAddress(), &code);
    limit.setDeadline(std::nullopt);
    if (status == kIOS_ErrOffline && code != kIOS_SubCodeNone) {
        context.jobStall().restart();
    }
    if (subCode != nullptr) {
        *subCode = code;
    }
    return status;
}

std::uint32_t LocalJobOpenStallResult(const std::string& deviceURI,
                                      device::WaitClock::time_point began, std::uint32_t status,
                                      std::uint32_t* subCode) {
    SilentPrinters& printers = silentPrinters();
    const std::lock_guard lock(printers.mutex);
    if (status != kIOS_ErrTimedOut) {
        printers.byURI.erase(deviceURI);
        return status;
    }
    const auto now = device::WaitClock::now();
    const auto limit = LocalJobStallLimit();
    const auto [found, added] = printers.byURI.try_emplace(deviceURI, SilentPrinter{began, now});
    SilentPrinter& printer = found->second;
    // Opens a whole stall limit apart are no longer one job's tries.
    if (!added && began - printer.lastFound >= limit) {
        printer.since = began;
    }
    printer.lastFound = now;
    if (now - printer.since >= limit) {
        printers.byURI.erase(found);
        return status;
    }
    if (subCode != nullptr) {
        *subCode = kIOS_SubCodeNone;
    }
    return kIOS_ErrOffline;
}
