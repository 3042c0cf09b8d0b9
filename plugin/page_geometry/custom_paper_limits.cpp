/*
 * Checks a custom paper against a source's limits, one side at a time, in the limits' finer unit.
 */
#include "custom_paper_limits.h"

#include "image_size.h"

namespace page_geometry {

namespace {

bool between(std::int32_t tenths, std::uint32_t minimum, std::uint32_t maximum) {
    // Widened before multiplying so large sizes cannot overflow; a negative size stays negative
    // and fails the minimum.
    const std::int64_t hundredths = std::int64_t{tenths} * kHundredthsPerTenth;
    return hundredths >= minimum && hundredths <= maximum;
}

}  // namespace

bool customPaperWithinLimits(std::int32_t width, std::int32_t height,
                             const SourceSizeLimits& limits) {
    return between(height, limits.minimumLength, limits.maximumLength) &&
           between(width, limits.minimumWidth, limits.maximumWidth);
}

}  // namespace page_geometry
