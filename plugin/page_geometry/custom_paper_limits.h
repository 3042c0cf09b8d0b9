// Which of the user's own paper sizes a paper source can take.
#pragma once

#include <cstdint>

namespace page_geometry {

/// A paper source's size limits as the foundation gives them, hundredths of a millimetre.
struct SourceSizeLimits {
    std::uint32_t maximumLength = 0;
    std::uint32_t minimumLength = 0;
    std::uint32_t maximumWidth = 0;
    std::uint32_t minimumWidth = 0;
};

/// True when a custom paper (tenths of a millimetre) lies within the limits, bounds included,
/// on both sides: its height against the lengths, its width against the widths.
bool customPaperWithinLimits(std::int32_t width, std::int32_t height,
                             const SourceSizeLimits& limits);

}  // namespace page_geometry
