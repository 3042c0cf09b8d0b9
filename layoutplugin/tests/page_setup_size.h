// The print size that the print dialog's Page Setup states for a canvas printed at its own
// resolution, in the numbers it shows: what the layout dialog's print size must say, digit for
// digit, for the canvas it builds.
#pragma once

#include <cstdint>
#include <string>

#include "page_geometry/image_size.h"
#include "page_geometry/length_texts.h"
#include "settings/layout_settings.h"

namespace layout::uitest {

/// Page Setup's "W x H" of `width` x `height` pixels at `resolution` whole pixels per inch, in
/// the layout's display unit `unit` (millimetres or inches), with "." as the decimal mark.
inline std::string pageSetupSize(int32_t width, int32_t height, int32_t resolution, uint32_t unit) {
    page_geometry::PageSettings settings;
    settings.unit =
        unit == kDisplayInches ? page_geometry::kUnitInch : page_geometry::kUnitMillimetre;
    settings.image = {width, height, resolution, resolution};
    const page_geometry::ImageSize size = page_geometry::calcOutputImageSize(settings);
    return page_geometry::lengthText(size.width, settings.unit, ".") + " x " +
           page_geometry::lengthText(size.height, settings.unit, ".");
}

}  // namespace layout::uitest
