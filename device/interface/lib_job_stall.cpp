// How long a job's printer has taken nothing of it.
#include "interface/lib_job_stall.h"

#include <algorithm>

#include "DovoCommonLib/ios_library.h"
#include "interface/lib_context.h"
#include "qdxa_protocol/time_unit.h"
#include "registry/lib_settings.h"

namespace {

// Asks the printer of the job `context` its status at `point`, waiting for the answer as long as
// a write of the job waits for room (a send or a close never waits much longer than the job's
// write time limit), and never beyond the stall limit; the clock starts again when the printer
// tells that it is offline. LocalRefusalWithSubCode's result, its sub-code in `code` and whether
// the printer told that it is offline in `offline`.
std::uint32_t askPrinter(CLibContext& context, LibSubCodePoint point, std::uint32_t& code,
                         bool& offline) {
    const qdxa::Hundredths writeLimit{context.writeTimeLimit()};
    std::uint32_t status = kIOS_ErrOffline;
    {
        const JobStallWaits stall(context);
        const ScopedWaitDeadline answer(context.waitLimit(), device::WaitClock::now() + writeLimit);
        status = LocalRefusalWithSubCode(point, &context.deviceInfo(), &context.printerAddress(),
                                         &code, &offline);
    }
    if (offline) {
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
    bool offline = false;
    const std::uint32_t status = askPrinter(context, point, code, offline);
    if (subCode != nullptr) {
        *subCode = code;
    }
    return status;
}

std::uint32_t LocalJobLost(CLibContext& context, LibSubCodePoint point, std::uint32_t loss,
                           std::uint32_t* subCode) {
    context.markJobLost(loss);
    std::uint32_t code = kIOS_SubCodeNone;
    bool offline = false;
    askPrinter(context, point, code, offline);
    if (!offline) {
        return loss;
    }
    if (subCode != nullptr) {
        *subCode = code;
    }
    return kIOS_ErrOffline;
}
