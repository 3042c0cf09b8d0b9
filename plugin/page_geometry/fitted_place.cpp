#include "fitted_place.h"

namespace page_geometry {

namespace {

// Halves a sheet's room around the image, as the print centres it.
constexpr std::int32_t kSides = 2;

}  // namespace

std::optional<FittedPlace> fittedPlace(PageSettings settings) {
    if (settings.noFrame || !settings.expansionReduction) {
        return std::nullopt;
    }
    settings.unit = kUnitMillimetre;
    const ImageSize size = calcOutputImageSize(settings);
    const bool turned = settings.printDirection == kPrintSideways;
    // On the upright sheet a turned image's width runs down the paper and its height across it.
    const std::int32_t across = turned ? size.height : size.width;
    const std::int32_t along = turned ? size.width : size.height;
    switch (settings.fitType) {
        case kFitToPaper: {
            const std::int32_t width = settings.paperWidth * kHundredthsPerTenth;
            const std::int32_t height = settings.paperHeight * kHundredthsPerTenth;
            return FittedPlace{(height - along) / kSides, (width - across) / kSides, width};
        }
        case kFitToRollWidth:
            return FittedPlace{settings.printerMargins.top * kHundredthsPerTenth,
                               settings.printerMargins.left * kHundredthsPerTenth,
                               settings.rollPaperWidth * kHundredthsPerTenth};
        default:
            return std::nullopt;
    }
}

}  // namespace page_geometry
