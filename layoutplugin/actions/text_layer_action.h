// Making a point-text layer with one run of text in one font, size and colour.
#pragma once

#include <cstdint>

#include "actions/action_records.h"

namespace layout {

int32_t PEMakeTextLayer(const PEMakeTextLayerInfoStr* info);

}  // namespace layout
