/*
 * Copies a printer's settings record field by field into the model's media detail values,
 * narrowing some of them to one byte and checking no ranges.
 */
#include "media_detail_record.h"

#include <cstdint>

namespace {

// Keeps the value modulo 256, so 1 stays 1 but 256 becomes 0 and would read as switched off.
std::uint8_t lowByte(std::int32_t value) {
    return static_cast<std::uint8_t>(value);
}

}  // namespace

MediaDetailValues mediaDetailsFromUISave(const UISave& record) {
    MediaDetailValues d;
    d.pageWaitTime = record.DryingTime_BetweenPages;
    d.bandWaitTime = record.DryingTime_BetweenScans;
    d.tipSpace = record.SafetyMargin_NearEndMargin;
    d.backendSpace = record.SafetyMargin_FarEndMargin;
    d.cutspeed = record.CutSpeed;
    d.calibration = record.CalibrationValue;
    d.forceOneDirection = lowByte(record.UnidirectionalPrinting);
    d.inkImpact = lowByte(record.DotPlacement);
    d.paperThick = record.MediaThickness;
    d.paperSuction = record.VacuumStrength;
    d.ssc = lowByte(record.SSCCheck);
    d.sscLevel = record.SSCAdjustment;
    d.grazeGurd = lowByte(record.BlurPrevention);
    d.mirror = lowByte(record.Mirror);
    return d;
}
