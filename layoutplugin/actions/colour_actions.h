// Host actions with the palette colours: read and set a colour, draw a line, fill with the
// paint bucket. Each answers the host's first error widened with its sign, or 0.
#pragma once

#include <cstdint>

#include "actions/action_records.h"

namespace layout {

// Sets the palette colour which ('FrgC' the foreground) to red, green, blue (0-255).
int32_t PEPaletteColorSet(int32_t red, int32_t green, int32_t blue, uint32_t which);
// Reads the palette colour which; the outs read before a failing read are filled.
int32_t PEPaletteColorGet(int32_t* red, int32_t* green, int32_t* blue, uint32_t which);
// Draws one line as a new solid-colour shape layer; the foreground colour is left as it was.
int32_t PELineTool(PELineToolStr line);
// Fills with the paint bucket in the record's colour; the foreground colour is left as it was.
int32_t PEFillTool(PEFillToolInfoStr fill);

}  // namespace layout
