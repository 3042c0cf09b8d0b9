// The host unit codes of the display units, and the lengths kept as they were given.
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

// Both results are computed from `value`, not one from the other. At 300 pixels per inch, 5 mm is
// kept as about 59.055 and shown as 59. RESOLUTION_EDIT must be set before the call.
void keepGivenLength(const UICanvasSettingsStr& record, uint32_t hostUnit, double value,
                     double& whole, double& asGiven) {
    asGiven = UnitConversionUnrounded(hostUnit, value, record.RESOLUTION_EDIT, kUnitPixels);
    whole = UnitConversion(hostUnit, value, record.RESOLUTION_EDIT, kUnitPixels);
}

// Undoes keepGivenLength, provided the record still has the resolution the length was kept at.
double givenLengthInDisplayUnit(const UICanvasSettingsStr& record, double asGiven) {
    return UnitConversionUnrounded(kUnitPixels, asGiven, record.RESOLUTION_EDIT,
                                   unitnameUItoPS(record.unit));
}

}  // namespace layout
