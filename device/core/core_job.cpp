// The job path of the core: one print-data channel per job context.
#include "core/core_job.h"

#include <algorithm>

#include "core/core_error.h"

namespace {

std::int32_t openMode(const CoreContext& context) {
    return static_cast<std::int32_t>(context.channel);
}

// A channel whose open timed out stays, and the next start opens it again: a printer that had not
// answered the open's exchange yet goes on with it on the same connection.
std::uint32_t JobStart(CoreContext& context, std::uint32_t port, std::uint8_t raw) {
    context.channel = kCaioModeJobData;
    if (context.transport == nullptr) {
        context.transport.reset(caioCreate(context.ioSignature.c_str()));
    }
    if (context.transport == nullptr) {
        return kCoreMemErr;
    }
    const std::int32_t status =
        caioOpen(context.transport.get(), openMode(context), static_cast<std::int32_t>(port),
                 raw != 0 ? 1 : 0, nullptr, nullptr, kCaioJobTimeLimit);
    const std::uint32_t result = LocalConvertCaioErrToCoreErr(status);
    if (result != kCoreNoErr && result != kCoreTimedOutErr) {
        context.transport.reset();
    }
    return result;
}

// A job's connection that broke while its data went out is lost as one reset is, which a close
// that meets the reset reports: the printer went away.
std::uint32_t writeResult(std::int32_t status) {
    return status == caioStatusFromCode(kCaioCodeBrokenPipe) ? kCoreResetErr
                                                             : LocalConvertCaioErrToCoreErr(status);
}

std::uint32_t JobWrite(CoreContext& context, const void* data, std::uint32_t* length) {
    if (data == nullptr || length == nullptr || context.transport == nullptr) {
        return kCoreParamErr;
    }
    std::uint64_t count = *length;
    const std::int32_t status =
        caioWrite(context.transport.get(), openMode(context), data, &count, context.writeTimeLimit);
    // A transport never takes more than it was offered.
    *length = static_cast<std::uint32_t>(std::min<std::uint64_t>(count, *length));
    return writeResult(status);
}

std::uint32_t JobEnd(CoreContext& context, CoreJobEnding ending) {
    const std::int32_t status = ending == CoreJobEnding::kOrderly
                                    ? caioClose(context.transport.get(), openMode(context))
                                    : kCaioNoErr;
    const std::uint32_t result = LocalConvertCaioErrToCoreErr(status);
    if (!CoreJobStillTaking(result)) {
        context.transport.reset();  // destroying the channel lets its connection go
    }
    return result;
}

}  // namespace

std::uint32_t CoreJobInitialize(CoreContext* context) {
    return context == nullptr ? kCoreParamErr : kCoreNoErr;
}

std::uint32_t CoreJobStart(CoreContext* context, std::uint32_t port, std::uint8_t raw) {
    return context == nullptr ? kCoreParamErr : JobStart(*context, port, raw);
}

std::uint32_t CoreJobWrite(CoreContext* context, const void* data, std::uint32_t* length) {
    return context == nullptr ? kCoreParamErr : JobWrite(*context, data, length);
}

std::uint32_t CoreJobEnd(CoreContext* context, CoreJobEnding ending) {
    if (context == nullptr) {
        return kCoreParamErr;
    }
    // A close repeated after the channel went finds nothing left to end.
    return context->transport == nullptr ? kCoreNoErr : JobEnd(*context, ending);
}

bool CoreJobStillTaking(std::uint32_t result) {
    return std::ranges::any_of(kCoreJobStillTakingResults,
                               [result](std::uint32_t taking) { return taking == result; });
}

void CoreJobTerminate(CoreContext*) {}
