// A test-pattern sheet of the host stand-in: the core job record filled as the test-pattern
// dialog fills it for a print, from the model's pattern settings (the monochrome ones for a
// monochrome print) and adjustments, with the sheet's caption texts from the plug-in's own strings
// table, named as its dialogs name them.
#pragma once

#include <cstdint>

#include "common_data.h"
#include "rastercore/common_info_table.h"
#include "rastercore/core_common_info_tbl.h"

namespace host {

/// Fills the zeroed `record` for a print of the model's test-pattern sheet of the image `host`
/// describes: 0, or the filling's plug-in code. pattern::terminateCoreCommonTable releases it.
std::uint32_t fillPatternSheet(kCommonDataClass_ZORVEX_common_V600_PS& model,
                               CoreCommonInfoTbl& record, CommonInfoTable* host);

}  // namespace host
