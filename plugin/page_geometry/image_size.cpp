/*
 * Computes the size of an image, or of its crop, on paper and checks its length against a roll's
 * maximum. The image is first reduced to whole pixels, then scaled in tenths of a pixel by the
 * chosen fit, and only the last step converts to millimetres or inches with the image's own
 * densities. Room on the sheet or roll is counted in whole dots at the output resolution.
 * Intermediate products are 128 bits wide and results are clamped to 32 bits, and an empty size of
 * 0 x 0 stands for anything that cannot be scaled.
 */
#include "image_size.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "helpers/unit_conversion.h"

namespace page_geometry {

namespace {

// Products of up to four 32-bit factors (tenths x pixels x dots x pixels per inch) stay exact.
using Wide = __int128;

constexpr std::int64_t kTenthsOfMmPerInch = 254;
constexpr std::int32_t kDpi300 = 300;
constexpr std::int32_t kDpi600 = 600;
constexpr std::int64_t kTenthsPerPixel = 10;
// Tenths of a pixel from hundredths of a percent: x 10 / 10000.
constexpr std::int64_t kMagnificationDivisor = 1000;

constexpr std::int64_t kLargest32 = std::numeric_limits<std::int32_t>::max();

// The image's size in whole pixels: its own, or its crop's truncated; 0 x 0 when anything the
// scale divides by is 0 or less.
struct Pixels {
    std::int64_t width = 0;
    std::int64_t height = 0;
    bool empty() const { return width <= 0 || height <= 0; }
};

// Cuts a crop side to whole pixels, 1500.9 to 1500. The finiteness test is needed because NaN < 1
// is false, and the cap comes before the cast because converting a double outside the integer's
// range is undefined.
std::int64_t wholePixels(double length) {
    if (!std::isfinite(length) || length < 1) {
        return 0;
    }
    return static_cast<std::int64_t>(std::min(length, static_cast<double>(kLargest32)));
}

// The densities are tested first, for the crop as well, since the conversion to a unit divides by
// them later. With a crop selected, the image's own width and height are not looked at.
Pixels imagePixels(const ImageDescription& image) {
    if (image.imageHRes <= 0 || image.imageVRes <= 0) {
        return {};
    }
    if (image.selRangePrint) {
        return {wholePixels(image.cropWidth), wholePixels(image.cropHeight)};
    }
    return {image.width, image.height};
}

// The range is symmetric, so the lowest result is -2147483647 and not the smallest 32-bit integer.
std::int32_t saturated(Wide value) {
    return static_cast<std::int32_t>(std::clamp<Wide>(value, -kLargest32, kLargest32));
}

// Tenths of image pixels into the unit, each axis at its own resolution.
ImageSize inUnit(Wide width10, Wide height10, const ImageDescription& image, std::int32_t unit) {
    const std::int32_t w = saturated(width10);
    const std::int32_t h = saturated(height10);
    if (unit == kUnitMillimetre) {
        return {pixel2mm(w, image.imageHRes), pixel2mm(h, image.imageVRes)};
    }
    if (unit == kUnitInch) {
        return {pixel2inch(w, image.imageHRes), pixel2inch(h, image.imageVRes)};
    }
    return {w, h};
}

// The image, in tenths of its pixels, scaled so that `side` pixels (at the output resolution,
// the horizontal pixel density standing for both axes) fill `available` dots.
ImageSize fitted(const Pixels& pixels, std::int64_t available, std::int64_t side,
                 const PageSettings& settings) {
    // Margins that use up the whole side leave zero or negative room; without this exit the size
    // would come out zero or negative.
    if (available <= 0) {
        return {};
    }
    // The scale is kept as a fraction so that each axis is divided just once. For 3000 x 2000
    // pixels at 300 ppi and 2409 dots at 300 dpi it is 7227000 / 900000, which gives 24090 x 16060
    // tenths of a pixel.
    const Wide numerator = Wide{kTenthsPerPixel} * available * settings.image.imageHRes;
    const Wide denominator = Wide{side} * outputResolution(settings.inputResolution);
    return inUnit(numerator * pixels.width / denominator, numerator * pixels.height / denominator,
                  settings.image, settings.unit);
}

ImageSize fittedToRoll(const Pixels& pixels, const Margins& margins, const PageSettings& settings) {
    const std::int64_t available =
        rollAvailableDots(settings.rollPaperWidth, margins.left, margins.right,
                          outputResolution(settings.inputResolution));
    // On a sideways print the image's height lies across the roll, so it is the side that has to
    // fill the available dots.
    const std::int64_t side =
        settings.printDirection == kPrintSideways ? pixels.height : pixels.width;
    return fitted(pixels, available, side, settings);
}

ImageSize fittedToPaper(const Pixels& pixels, const PageSettings& settings) {
    ImageSize available =
        paperAvailableDots(settings.paperWidth, settings.paperHeight, settings.printerMargins,
                           outputResolution(settings.inputResolution));
    // The room is exchanged and not the image, so the result keeps the image's own width and
    // height. Callers that need the extent on the sheet have to turn it themselves.
    if (settings.printDirection == kPrintSideways) {
        std::swap(available.width, available.height);
    }
    // The horizontal scale wins only when strictly smaller: aw / w < ah / h.
    if (Wide{available.width} * pixels.height < Wide{available.height} * pixels.width) {
        return fitted(pixels, available.width, pixels.width, settings);
    }
    return fitted(pixels, available.height, pixels.height, settings);
}

ImageSize magnified(const Pixels& pixels, const PageSettings& settings) {
    if (settings.magnification <= 0) {
        return {};
    }
    return inUnit(Wide{pixels.width} * settings.magnification / kMagnificationDivisor,
                  Wide{pixels.height} * settings.magnification / kMagnificationDivisor,
                  settings.image, settings.unit);
}

// Whole dots of `tenths` at `dpi`, truncated toward zero, saturated to 32 bits.
std::int32_t wholeDots(std::int64_t tenths, std::int32_t dpi) {
    return saturated(Wide{tenths} * dpi / kTenthsOfMmPerInch);
}

}  // namespace

std::int32_t outputResolution(std::int32_t inputResolution) {
    return inputResolution == kInputResolution600 ? kDpi600 : kDpi300;
}

std::int64_t rollAvailableDots(std::int32_t rollWidth, std::int32_t leftMargin,
                               std::int32_t rightMargin, std::int32_t dpi) {
    // Widening the roll width first makes both subtractions 64-bit, so extreme margins cannot
    // overflow.
    const std::int64_t printable = std::int64_t{rollWidth} - leftMargin - rightMargin;
    return wholeDots(printable, dpi);
}

ImageSize paperAvailableDots(std::int32_t paperWidth, std::int32_t paperHeight,
                             const Margins& margins, std::int32_t dpi) {
    // The paper's sides become whole dots before the margins' exact dots are taken off.
    const std::int32_t top = std::max(margins.top, margins.bottom);
    // Works in 254ths of a dot so that the margins are not rounded on their own. A side of 2100
    // with 60 of margins at 300 dpi is 2480 x 254 - 60 x 300 = 611920, and that over 254 gives
    // 2409.
    const auto available = [dpi](std::int32_t paper, std::int64_t marginSum) {
        const Wide numerator =
            Wide{wholeDots(paper, dpi)} * kTenthsOfMmPerInch - Wide{marginSum} * dpi;
        return saturated(numerator / kTenthsOfMmPerInch);
    };
    return {available(paperWidth, std::int64_t{margins.left} + margins.right),
            available(paperHeight, std::int64_t{top} + margins.bottom)};
}

ImageSize calcOutputImageSize(const PageSettings& settings) {
    const Pixels pixels = imagePixels(settings.image);
    if (pixels.empty()) {
        return {};
    }
    // Borderless is decided before the enlargement switch and the fit type, so neither has an
    // effect on it.
    if (settings.noFrame) {
        return fittedToRoll(pixels, settings.borderlessMargins, settings);
    }
    if (!settings.expansionReduction) {
        return inUnit(Wide{pixels.width} * kTenthsPerPixel, Wide{pixels.height} * kTenthsPerPixel,
                      settings.image, settings.unit);
    }
    switch (settings.fitType) {
        case kFitToPaper:
            return fittedToPaper(pixels, settings);
        case kFitToRollWidth:
            return fittedToRoll(pixels, settings.printerMargins, settings);
        case kFitToMagnification:
            return magnified(pixels, settings);
        default:
            return {};
    }
}

ImageSize calcInputImageSize(const ImageDescription& image, std::int32_t unit) {
    const Pixels pixels = imagePixels(image);
    if (pixels.empty()) {
        return {};
    }
    return inUnit(Wide{pixels.width} * kTenthsPerPixel, Wide{pixels.height} * kTenthsPerPixel,
                  image, unit);
}

std::int32_t checkIamgeSize(const PageSettings& settings, std::uint32_t maximumLength) {
    const bool fittedToRollWidth =
        settings.expansionReduction && settings.fitType == kFitToRollWidth;
    // These are the two cases in which the roll's width sets the scale and the length simply
    // follows from it.
    if (!settings.noFrame && !fittedToRollWidth) {
        return 0;
    }
    const ImageSize size = calcOutputImageSize(settings);
    std::int32_t length = settings.printDirection == kPrintSideways ? size.width : size.height;
    if (settings.unit == kUnitInch) {
        // The limit is in hundredths of a millimetre, so inches are converted before comparing:
        // 16167 becomes 41064.
        length = inch2mm_tailRound(length);
    } else if (settings.unit != kUnitMillimetre) {
        return 0;
    }
    // Comparing in 64 bits keeps a large unsigned limit from turning negative. The comparison is
    // strict, so a length equal to the limit passes, and an empty image, with length 0, passes any
    // limit.
    return std::int64_t{maximumLength} < length ? kImageHeightOver : 0;
}

}  // namespace page_geometry
