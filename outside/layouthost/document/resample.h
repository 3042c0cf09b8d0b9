// Resampling a block of straight-alpha pixels to another size, separably and with premultiplied
// alpha, so that transparent pixels lend no colour to their neighbours.
#pragma once

#include <vector>

#include "document_edits.h"

namespace layouthost {

/// `source` (width x height) resampled to newWidth x newHeight. Nearest neighbour takes the
/// source pixel under each new pixel's centre; bilinear (triangle) and bicubic (Catmull-Rom)
/// weigh the source pixels around it, with the filter widened by the reduction factor when
/// shrinking; taps past the edge are left out and the rest renormalised.
std::vector<Rgba> resample(const std::vector<Rgba>& source, int width, int height, int newWidth,
                           int newHeight, Interpolation interpolation);

}  // namespace layouthost
