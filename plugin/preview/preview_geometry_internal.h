// Helpers shared by the preview geometry's files: the settings' codes, unit conversions and the
// minimums that keep every size positive.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include "preview/preview_state.h"

namespace preview::geometry_detail {

inline constexpr double kTenthsPerInch = 254;      // 25.4 mm
inline constexpr double kCaptionBandTenths = 100;  // the caption's band: 10 mm
inline constexpr double kCaptionPoints = 9;        // caption text at the sheet's scale
inline constexpr double kPointsPerInch = 72;
inline constexpr double kCustomPositionLimitMm = 9999;
inline constexpr double kCustomPositionLimitTenths = 99990;
inline constexpr double kTenthsPerMm = 10;
/// The settings model keeps positions in hundredths of a millimetre.
inline constexpr double kHundredthsPerMm = 100;

inline constexpr std::int32_t kPreviewLayout = 0;
inline constexpr std::int32_t kPreviewImage = 1;
inline constexpr std::int32_t kPreviewRoll = 2;
inline constexpr std::int32_t kFitToPaper = 0;
inline constexpr std::int32_t kFitToRoll = 1;
inline constexpr std::int32_t kFitMagnification = 2;
inline constexpr std::int32_t kLayoutLeft = 0;
inline constexpr std::int32_t kLayoutCentre = 1;
inline constexpr std::int32_t kLayoutCustom = 2;
inline constexpr std::int32_t kInfoAboveImage = 1;

/// The value, or 1 when it is smaller: a size that must stay positive.
inline double atLeastOne(double value) {
    return value < 1 ? 1 : value;
}

/// A length truncated to a whole 32-bit number, held within that type's range.
inline std::int32_t truncatedInt32(double value) {
    constexpr double kLowest = std::numeric_limits<std::int32_t>::min();
    constexpr double kHighest = std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int32_t>(std::clamp(std::trunc(value), kLowest, kHighest));
}

/// A margin strictly between 0 and 1 point is shown as 1 point.
inline double raisedToOnePoint(double margin) {
    return margin > 0 && margin < 1 ? 1 : margin;
}

/// Pixels at the resolution for a length in tenths of a millimetre.
inline double pixelsOfTenths(double tenths, double dpi) {
    return tenths * dpi / kTenthsPerInch;
}

/// A pixel count that a division may take: at least 1.
inline double countOf(std::uint32_t pixels) {
    return pixels == 0 ? 1 : pixels;
}

/// Input pixels per image pixel; 1 for an image without a resolution.
inline double inputPerImagePixel(double inputResolution, double imageResolution) {
    return imageResolution > 0 ? inputResolution / imageResolution : 1;
}

/// An image length in input pixels, multiplied before it is divided so that a whole result
/// stays whole; the image length itself for an image without a resolution.
inline double inputPixelsOf(double imagePixels, double inputResolution, double imageResolution) {
    return imageResolution > 0 ? imagePixels * inputResolution / imageResolution : imagePixels;
}

inline bool borderless(const PreviewState& state) {
    return state.m_noFrame == 1;
}
inline bool turned(const PreviewState& state) {
    return state.m_printDirection == 1;
}
inline bool enlarged(const PreviewState& state) {
    return state.m_expansionReduction == 1;
}

/// Margins in preview points, as the picture shows them.
struct PointMargins {
    double left = 0;
    double top = 0;
    double right = 0;
    double bottom = 0;
};

/// The part of `outer` inside the margins.
ui::Rect innerRect(const ui::Rect& outer, const PointMargins& margins);

/// The printer margins (or none for borderless printing) at the scale, turned for direction 1
/// when `turnWithSheet`, each positive margin at least one point.
PointMargins sheetMargins(const PreviewState& state, double scale, bool turnWithSheet);

}  // namespace preview::geometry_detail
