// Why a job failed, as far as the device library's or the spooling framework's status tells it.
#pragma once

#include <cstdint>

/// The core's result of a direct send or close that the device library failed with `status`:
/// 14030 when the printer took nothing within the library's limit (4156, timed out: at a close,
/// nothing of the job for the job's stall limit), 14040 when the connection to the printer was
/// lost (4150, reset), 14050 when the printer refused the job (16002), 14000 for any other
/// failure.
std::int32_t transportFailureOf(std::uint32_t status);

/// The core's result of a spooled job's open, send or close that the spooling framework failed
/// with `status`: -1210 when the spool disk has no room; at a close, -1230 to -1232 when the job
/// was kept whole but no job sender could be started to send it (the program cannot be run, it
/// did not answer, no folder to reach it through); -1200 for any other failure.
std::int32_t spoolFailureOf(std::int32_t status);
