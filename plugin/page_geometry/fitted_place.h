// Where the print puts an image that enlargement fits to the paper or to the roll's width: the
// fit, not the position the user chose, places such an image.
#pragma once

#include <cstdint>
#include <optional>

#include "image_size.h"

namespace page_geometry {

/// An image's place on the upright sheet the print comes out on, in hundredths of a millimetre.
struct FittedPlace {
    std::int32_t top = 0;         ///< from the sheet's top edge to the image's
    std::int32_t left = 0;        ///< from the sheet's left edge to the image's
    std::int32_t sheetWidth = 0;  ///< the sheet's width: the paper's, or the roll's
    bool operator==(const FittedPlace&) const = default;
};

/// Where an image fitted to the paper (centred on the sheet, turned when printed sideways) or to
/// the roll's width (at the printer's top and left margins, across the roll) prints; none when
/// the user's position holds: borderless, without enlargement, or magnified. Sizes are taken in
/// millimetres whatever `settings.unit` says.
std::optional<FittedPlace> fittedPlace(PageSettings settings);

}  // namespace page_geometry
