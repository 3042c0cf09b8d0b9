// How long a job's printer has taken nothing of it.
#include "interface/lib_job_stall.h"

#include <algorithm>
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

// Asks the printer of the job `context` its status at `point`, waiting for the answer as long as
// a write of the job waits for room (a send or a close never waits much longer than the job's
// write time limit), and never beyond the stall limit; the clock starts again when the printer
// tells that it is offline. LocalRefusalWithSubCode's result, its sub-code in `code`.
std::uint32_t askPrinter(CLibContext& context, LibSubCodePoint point, std::uint32_t& code) {
    const CoreContext* core = context.coreContext();
    const qdxa::Hundredths writeLimit{core != nullptr ? core->writeTimeLimit : kCaioJobTimeLimit};
    std::uint32_t status = kIOS_ErrOffline;
    {
        const JobStallWaits stall(context);
        const ScopedWaitDeadline answer(context.waitLimit(), device::WaitClock::now() + writeLimit);
        status =
            LocalRefusalWithSubCode(point, &context.deviceInfo(), &context.printerAddress(), &code);
    }
    if (status == kIOS_ErrOffline && code != kIOS_SubCodeNone) {
        context.jobStall().restart();
    }
    return status;
}

}  // namespace

std::chrono::duration<double> LocalJobStallLimit() {
    return std::chrono::duration<double>(CLibSettings::sharedSettings().jobStallLimit());
}

device::WaitClock::time_point LocalJobStallEnd(device::WaitClock::time_point since) {
    return since + std::chrono::duration_cast<device::WaitClock::duration>(LocalJobStallLimit());
}

device::WaitClock::time_point CLibJobStall::limitEnd() const {
    return LocalJobStallEnd(since_);
}

ScopedWaitDeadline::ScopedWaitDeadline(device::WaitLimit& limit,
                                       device::WaitClock::time_point deadline)
    : limit_(limit), previous_(limit.deadline()) {
    limit_.setDeadline(previous_ ? std::min(*previous_, deadline) : deadline);
}

JobStallWaits::JobStallWaits(CLibContext& context)
    : ScopedWaitDeadline(context.waitLimit(), context.jobStall().limitEnd()) {}

std::uint32_t LocalJobTookNothing(CLibContext& context, LibSubCodePoint point,
                                  std::uint32_t* subCode) {
    if (context.jobStall().limitPassed()) {
        return kIOS_ErrTimedOut;
    }
    std::uint32_t code = kIOS_SubCodeNone;
    const std::uint32_t status = askPrinter(context, point, code);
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
