// The host unit codes of the display units.
#include "settings/layout_settings.h"

#include "actions/unit_conversion.h"

namespace layout {

uint32_t unitnameUItoPS(uint32_t unit) {
    switch (unit) {
        case kDisplayMillimetres:
            return kUnitMillimetres;
        case kDisplayInches:
            return kUnitResolution;
        case kDisplayPixels:
            return kUnitPixels;
        default:
            return 0;
    }
}

}  // namespace layout
