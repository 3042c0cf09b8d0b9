// A job's close while the printer has not yet taken the job's last bytes.
#include "interface/lib_job_end.h"

#include "DovoCommonLib/ios_library.h"
#include "core/core_error.h"
#include "interface/lib_error.h"
#include "interface/lib_job_stall.h"

std::uint32_t LocalJobCloseWhileTaking(CLibContext& context, std::uint32_t closeStatus,
                                       std::uint32_t* subCode) {
    if (closeStatus == LocalConvertCoreError(kCoreTryAgainErr)) {
        context.jobStall().restart();
    }
    if (context.bAbort()) {
        return kIOS_ErrJobAborted;
    }
    const std::uint32_t status = LocalJobTookNothing(context, LibSubCodePoint::kJobEnd, subCode);
    return context.bAbort() ? kIOS_ErrJobAborted : status;
}
