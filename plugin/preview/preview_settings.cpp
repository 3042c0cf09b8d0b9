// What the preview makes of single settings.
#include "preview/preview_settings.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "preview/preview_geometry_internal.h"

namespace preview {

namespace {

using geometry_detail::kFitMagnification;
using geometry_detail::kLayoutCentre;
using geometry_detail::kLayoutLeft;

// Derives preview values from single settings; each function works from its arguments alone and
// keeps no state.
constexpr std::uint16_t kResolutionCodeHigh = 2;
constexpr double kHighDpi = 600;
constexpr double kStandardDpi = 300;
constexpr std::int32_t kHundredthsPerTenth = 10;

}  // namespace

double inputResolutionDpi(std::uint16_t code) {
    return code == kResolutionCodeHigh ? kHighDpi : kStandardDpi;
}

std::int32_t wholeTenthsInHundredths(double tenths) {
    // Integer division gives 214748364, so even the largest clamped value times ten, 2147483640,
    // still fits 32 bits.
    constexpr double kLimit = std::numeric_limits<std::int32_t>::max() / kHundredthsPerTenth;
    // Clamping would let NaN through, and converting that to an integer is undefined.
    if (!std::isfinite(tenths)) {
        return 0;
    }
    // Truncates before scaling, so the last digit is always 0: 12.7 becomes 120 and -12.7 becomes
    // -120.
    return static_cast<std::int32_t>(std::trunc(std::clamp(tenths, -kLimit, kLimit))) *
           kHundredthsPerTenth;
}

PlgRect plgRect(const ui::Rect& rect) {
    return {rect.x, rect.y, rect.width, rect.height};
}

bool previewDecidesPosition(std::int32_t printLayout, std::uint8_t noFrame,
                            std::uint8_t expansionReduction, std::int32_t fitType) {
    if (printLayout == kLayoutLeft) {
        return true;
    }
    // The fit type counts only while expansionReduction is 1.
    return printLayout == kLayoutCentre && noFrame == 0 &&
           (expansionReduction == 0 || (expansionReduction == 1 && fitType == kFitMagnification));
}

}  // namespace preview
