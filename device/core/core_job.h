// The job path of the core: one print-data channel per job context.
#pragma once

#include <cstdint>

#include "core/core_context.h"
#include "core/core_error.h"

/// 0; 1 without a context.
std::uint32_t CoreJobInitialize(CoreContext* context);

/// Makes the print-data channel from the context's IO signature and opens it for job data:
/// LPR, or raw data to `port` when `raw` is not 0. 2 when the channel cannot be made; a failed
/// open returns the mapped channel status and leaves no channel behind, except one that timed out
/// (8): that channel stays, and the next CoreJobStart of the context opens it again, going on with
/// an LPR exchange that the printer had not answered yet.
std::uint32_t CoreJobStart(CoreContext* context, std::uint32_t port, std::uint8_t raw);

/// Writes `*length` bytes, waiting at most the context's write time limit for room; `*length`
/// comes back as the bytes the channel accepted. 1 without a context, data, length or open
/// channel; a connection that broke (the channel's 4128) is reported as reset (5).
std::uint32_t CoreJobWrite(CoreContext* context, const void* data, std::uint32_t* length);

/// How a job's channel ends: closed once the printer has taken every byte, or let go at once (a
/// cancelled job, whose last bytes nobody waits for).
enum class CoreJobEnding { kOrderly, kAbandoned };

/// Closes (as `ending` says) and destroys the channel; returns the close's mapped status, 0 for
/// an abandoned channel or when no channel is left. While the printer has not taken the job's
/// last bytes (CoreJobStillTaking) the channel stays, for another CoreJobEnd. 1 without a context.
std::uint32_t CoreJobEnd(CoreContext* context, CoreJobEnding ending = CoreJobEnding::kOrderly);

/// The results of CoreJobEnd while the printer has not taken the job's last bytes: it took some
/// since the last close (kCoreTryAgainErr), or none (kCoreTimedOutErr).
inline constexpr std::uint32_t kCoreJobStillTakingResults[] = {kCoreTryAgainErr, kCoreTimedOutErr};

/// Whether `result` of CoreJobEnd says that the printer is still to take the job's last bytes.
bool CoreJobStillTaking(std::uint32_t result);

/// Nothing: the job path holds nothing beyond the context.
void CoreJobTerminate(CoreContext* context);
