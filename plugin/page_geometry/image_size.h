// The size the image has on paper and the size it has as it stands, for the page setup panel:
// plain values in, plain values out. Paper sizes, roll widths and margins are in tenths of a
// millimetre; sizes come back in hundredths of a millimetre (unit 2) or thousandths of an inch
// (unit 4). Every step works on whole numbers and exact fractions, so no size ends a unit short
// because a binary fraction fell just below a whole number.
#pragma once

#include <cstdint>

namespace page_geometry {

inline constexpr std::int32_t kUnitMillimetre = 2;  ///< hundredths of a millimetre
/// Hundredths of a millimetre in a tenth of one: from the paper's sides to sizes in millimetres.
inline constexpr std::int32_t kHundredthsPerTenth = 10;
inline constexpr std::int32_t kUnitInch = 4;  ///< thousandths of an inch

inline constexpr std::int32_t kFitToPaper = 0;
inline constexpr std::int32_t kFitToRollWidth = 1;
inline constexpr std::int32_t kFitToMagnification = 2;

inline constexpr std::int32_t kPrintSideways = 1;  ///< the print direction that turns the image

inline constexpr std::int32_t kInputResolution600 = 2;  ///< every other code means 300 dpi

/// The paper source whose maximum length the image-length check uses (a roll).
inline constexpr std::uint16_t kLengthCheckPaperSource = 512;

/// The plug-in code of an image too long for roll printing ("MESS_MSG_IMAGE_HEIGHT_OVER").
inline constexpr std::int32_t kImageHeightOver = 0x2F012E;

/// Four margins in tenths of a millimetre, in the order the foundation gives them.
struct Margins {
    std::int32_t top = 0;
    std::int32_t left = 0;
    std::int32_t bottom = 0;
    std::int32_t right = 0;
};

/// The host image as the sizes need it (the model's image description).
struct ImageDescription {
    std::int32_t width = 0;  ///< pixels
    std::int32_t height = 0;
    std::int32_t imageHRes = 0;  ///< pixels per inch
    std::int32_t imageVRes = 0;
    bool selRangePrint = false;  ///< the crop size below stands for the image size
    double cropWidth = 0;        ///< the crop rectangle's size, pixels
    double cropHeight = 0;
};

/// The settings the output size depends on, as the settings model keeps them.
struct PageSettings {
    std::int32_t unit = kUnitMillimetre;
    std::int32_t inputResolution = 1;  ///< 1 is 300 dpi, 2 is 600 dpi
    bool noFrame = false;              ///< borderless printing
    bool expansionReduction = false;   ///< enlarge or reduce
    std::int32_t fitType = kFitToPaper;
    std::int32_t magnification = 0;  ///< hundredths of a percent (the model's, truncated)
    std::int32_t printDirection = 0;
    std::int32_t paperWidth = 0;  ///< tenths of a millimetre
    std::int32_t paperHeight = 0;
    std::int32_t rollPaperWidth = 0;
    Margins printerMargins;     ///< the printer's, for the current paper source
    Margins borderlessMargins;  ///< negative: borderless printing runs past the paper's edges
    ImageDescription image;
};

/// A width and a height in the unit asked for.
struct ImageSize {
    std::int32_t width = 0;
    std::int32_t height = 0;
    bool operator==(const ImageSize&) const = default;
};

/// Dots per inch of an input-resolution code: 600 for 2, else 300.
std::int32_t outputResolution(std::int32_t inputResolution);

/// The printable dots across a roll `rollWidth` wide between two side margins (negative margins
/// widen it), truncated toward zero: 6100 with -30 on each side at 300 dpi is 7275.
std::int64_t rollAvailableDots(std::int32_t rollWidth, std::int32_t leftMargin,
                               std::int32_t rightMargin, std::int32_t dpi);

/// The printable dots of a sheet: its sides turned into whole dots first, then the margins taken
/// off, each side truncated toward zero. A top margin smaller than the bottom one counts as the
/// bottom one.
ImageSize paperAvailableDots(std::int32_t paperWidth, std::int32_t paperHeight,
                             const Margins& margins, std::int32_t dpi);

/// The size the image will have on paper, in `settings.unit` (other units: tenths of an image
/// pixel). Borderless fits the image to the roll width with the borderless margins; otherwise
/// enlargement fits it to the paper (the smaller of the two scales, the vertical one when they
/// are equal; sideways printing exchanges the available sides), to the roll width with the
/// printer's margins, or scales it by the magnification; without enlargement it keeps its size.
/// A width, height or resolution of 0 or less, a crop narrower than one pixel, no printable
/// room or an unknown fit type give 0 x 0.
ImageSize calcOutputImageSize(const PageSettings& settings);

/// The size of the image (or of its crop, truncated to whole pixels) in `unit`; 0 x 0 for a
/// width, height or resolution of 0 or less.
ImageSize calcInputImageSize(const ImageDescription& image, std::int32_t unit);

/// 0, or kImageHeightOver when a borderless or roll-width-fitted image is longer than
/// `maximumLength` (hundredths of a millimetre: the longest roll of kLengthCheckPaperSource).
/// The length is the output height, or the width when printed sideways; for units other than
/// millimetres and inches, and for the other fits, the answer is 0.
std::int32_t checkIamgeSize(const PageSettings& settings, std::uint32_t maximumLength);

}  // namespace page_geometry
