// The print core as the print action calls it: the core itself, unless a test puts a call of its
// own in place (for example one that forwards to the core and looks at the record it was given).
#pragma once

#include <cstdint>
#include <functional>

#include "rastercore/core_common_info_tbl.h"
#include "seam/seam.h"

namespace main_dialog {

struct PrintCore {
    /// Prints the job record; `progress` is the core's progress object (a
    /// rastercore::ProgressObject) or null. Answers the core's plug-in result code.
    std::function<std::uint32_t(CoreCommonInfoTbl* record, void* progress)> process;
};

/// RasterCore_Process.
const PrintCore& rasterCorePrintCore();
seam::Seam<PrintCore>& printCore();

}  // namespace main_dialog
