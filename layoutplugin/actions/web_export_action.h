// Writing the current document to a JPEG file through the host's web export.
#pragma once

#include <cstdint>

#include "actions/action_records.h"

namespace layout {

int32_t PESaveForWeb(const PESaveForWebInfoStr* info);

}  // namespace layout
