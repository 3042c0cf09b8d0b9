// A job's close while the printer has not yet taken the job's last bytes.
#pragma once

#include <cstdint>

#include "interface/lib_context.h"

/// Decides what a close of `context` reports when its core close found the printer still taking
/// the job's last bytes (`closeStatus`: 4131, it took some since the last close, which starts the
/// job's stall clock again; 4156, none). A printer that has taken nothing for the library's job
/// stall limit fails the close with 4156. Before that the printer's status is asked: 10502 when it
/// is online, 10501 with the sub-code of an offline printer (its detail code, or 1001) or with
/// sub-code 0 when it does not answer; the sub-code goes through `subCode` when it is given. A
/// job cancelled meanwhile gives 10550. On 10501 and 10502 the caller keeps the job for another
/// close; on anything else it lets it go.
std::uint32_t LocalJobCloseWhileTaking(CLibContext& context, std::uint32_t closeStatus,
                                       std::uint32_t* subCode);
