// The layout and roll previews draw the image at the size the page setup panel says it prints:
// the image's rectangle measured on the drawn sheet, in millimetres of that sheet, against the
// panel's print size, for images of several resolutions against both input resolutions, with and
// without enlargement.
#include <gtest/gtest.h>

#include <utility>

#include "page_geometry/image_size.h"
#include "preview/preview_geometry.h"

namespace preview {
namespace {

constexpr std::int32_t kRollPaperSource = 512;
constexpr std::int32_t kA2Width = 4200;  // tenths of a millimetre
constexpr std::int32_t kA2Height = 5940;
constexpr std::int32_t kRollWidth = 6096;
constexpr std::int32_t kMargin = 50;  // 5 mm on every side
constexpr double kHundredthsPerTenth = 10;
constexpr double kTenthsPerMm = 10;
// The drawn sheet is whole points, and its side ends up to a point short: a part of the sheet's
// 697 points, less than 0.2 %.
constexpr double kDrawingTolerance = 0.002;

struct Case {
    const char* label;
    std::uint32_t width;  ///< the image, pixels
    std::uint32_t height;
    double resolution;              ///< the image's pixels per inch
    std::uint16_t inputResolution;  ///< 1: 300 ppi, 2: 600 ppi
    bool enlarged;                  ///< "Enlarge or reduce" with "Fit to paper size"
};

PreviewState previewState(const Case& c) {
    PreviewState s;
    s.m_frameRect = s.m_visibleRect = {0, 0, 1000, 1000};
    s.m_inputHRes = s.m_inputVRes = c.inputResolution == 2 ? 600 : 300;
    s.m_imageHRes = s.m_imageVRes = c.resolution;
    s.m_paperWidth_mm = kA2Width;
    s.m_paperHeight_mm = kA2Height;
    s.m_paperSource = kRollPaperSource;
    s.m_rollWidth.rollPaperWidth = kRollWidth;
    s.m_image_width = s.m_image_width_imagePV = s.m_base_image_width = c.width;
    s.m_image_height = s.m_image_height_imagePV = s.m_base_image_height = c.height;
    s.m_expansionReduction = c.enlarged ? 1 : 0;
    s.m_printLayout = 1;  // centred
    s.m_magnification = 100;
    return s;
}

page_geometry::PageSettings pageSettings(const Case& c) {
    page_geometry::PageSettings settings;
    settings.inputResolution = c.inputResolution;
    settings.expansionReduction = c.enlarged;
    settings.fitType = page_geometry::kFitToPaper;
    settings.paperWidth = kA2Width;
    settings.paperHeight = kA2Height;
    settings.rollPaperWidth = kRollWidth;
    settings.printerMargins = {kMargin, kMargin, kMargin, kMargin};
    settings.image = {static_cast<std::int32_t>(c.width), static_cast<std::int32_t>(c.height),
                      static_cast<std::int32_t>(c.resolution),
                      static_cast<std::int32_t>(c.resolution)};
    return settings;
}

TEST(PreviewPrintSize, ThePreviewsDrawTheImageAtItsPrintSize) {
    const Case cases[] = {
        {"a photo at 72 ppi, actual size", 512, 512, 72, 1, false},
        {"a photo at 72 ppi fitted", 512, 512, 72, 1, true},
        {"a canvas at 300 ppi, actual size", 1573, 1573, 300, 1, false},
        {"a canvas at 300 ppi fitted", 1573, 1573, 300, 1, true},
        {"a canvas at 300 ppi fitted at 600 ppi input", 1573, 1573, 300, 2, true},
        {"a canvas at 300 ppi at 600 ppi input, actual size", 1573, 1573, 300, 2, false},
        {"a wide photo at 240 ppi fitted", 3000, 2000, 240, 1, true},
        {"a tall photo at 350 ppi fitted at 600 ppi input", 2000, 3000, 350, 2, true},
        {"a dense photo at 720 ppi, actual size", 7200, 4800, 720, 2, false},
    };
    GeometryInputs inputs;
    inputs.printerMargins = {kMargin, kMargin, kMargin, kMargin};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        PreviewState s = previewState(c);
        getMarginAndPosition(s, inputs);
        getPixelPaperSize(s);
        getOffsetFromPositionValue(s);
        getPreviewPaperRect(s, inputs);
        getPreviewImageRect(s);
        const page_geometry::ImageSize printed =
            page_geometry::calcOutputImageSize(pageSettings(c));
        const double printedWidth = printed.width / kHundredthsPerTenth / kTenthsPerMm;
        const double printedHeight = printed.height / kHundredthsPerTenth / kTenthsPerMm;
        const std::pair<const char*, std::pair<ui::Rect, ui::Rect>> previews[] = {
            {"layout preview", {s.m_paperRect_layoutPV, s.m_imageRect_layoutPV}},
            {"roll preview", {s.m_paperRect_rollPV, s.m_imageRect_rollPV}},
        };
        for (const auto& [preview, drawn] : previews) {
            SCOPED_TRACE(preview);
            const auto& [sheet, image] = drawn;
            const double mmPerPoint = kA2Width / kTenthsPerMm / sheet.width;
            EXPECT_NEAR(image.width * mmPerPoint, printedWidth, printedWidth * kDrawingTolerance);
            EXPECT_NEAR(image.height * mmPerPoint, printedHeight,
                        printedHeight * kDrawingTolerance);
        }
    }
}

}  // namespace
}  // namespace preview
