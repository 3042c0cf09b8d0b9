#include "subdialogs/input_image_info.h"

#include <algorithm>
#include <string>
#include <vector>

#include "dialogs/common_function.h"

namespace subdialogs {
namespace {

/// The settings model's unit of millimetres; every other unit shows inches.
constexpr std::uint16_t kUnitMillimetre = 2;
/// The finer units a side is first counted in, one place below the places shown.
constexpr std::int64_t kHundredthsOfMillimetrePerInch = 2540;
constexpr std::int64_t kThousandthsPerInch = 1000;
constexpr int kMillimetrePlaces = 1;
constexpr int kInchPlaces = 2;
constexpr std::int64_t kPlace = 10;

/// a ÷ b to the nearest integer, halves upward (a ≥ 0, b > 0).
std::int64_t roundedQuotient(std::int64_t a, std::int64_t b) {
    return (2 * a + b) / (2 * b);
}

/// A value counted in units of one place below `places` decimal places, shown with `places`
/// places: the last place cut, not rounded.
std::string truncatedNumber(std::int64_t units, int places) {
    const std::int64_t shown = units / kPlace;
    std::int64_t scale = 1;
    for (int place = 0; place < places; ++place) {
        scale *= kPlace;
    }
    std::string fraction = std::to_string(shown % scale);
    fraction.insert(0, static_cast<std::size_t>(places) - fraction.size(), '0');
    return std::to_string(shown / scale) + "." + fraction;
}

/// One side of `pixels` at `resolution` pixels per inch: millimetres to the tenth, or inches to
/// the hundredth, both cut after the finer value was rounded. None for a side or resolution that
/// has no length.
std::optional<std::string> sideLength(std::int32_t pixels, std::int32_t resolution,
                                      bool millimetres) {
    if (pixels < 0 || resolution <= 0) {
        return std::nullopt;
    }
    const std::int64_t perInch = millimetres ? kHundredthsOfMillimetrePerInch : kThousandthsPerInch;
    return truncatedNumber(roundedQuotient(pixels * perInch, resolution),
                           millimetres ? kMillimetrePlaces : kInchPlaces);
}

}  // namespace

kInputImageInfo::kInputImageInfo(ui::Port& port)
    : kSubDialogBaseClass(port, kLayout), m_imageView(port, kLayout, kImageView) {}

kInputImageInfo::~kInputImageInfo() = default;

void kInputImageInfo::show(const ui::Strings& bundle, kCommonDataClass_ZORVEX_common_V600_PS* cData,
                           const ExportImageData& image) {
    m_imageData = image;
    m_unit = cData == nullptr ? 0 : cData->unit();
    showDialog(bundle, std::nullopt, 0);
}

void kInputImageInfo::setControlString() {
    m_port.setTitle(sWindow, localized("STEXT_IMAGE_PROPERTY_CAP"));
    setLocalizedText(kOkButton, "STEXT_CLOSE_BUTTON");
    setLocalizedText(kImageSizeTitle, "STEXT_IMAGESIZE_TITLE");
    setLocalizedText(kImageResolutionTitle, "STEXT_IMAGERESOLUTION_TITLE");
    setLocalizedText(kImageBitTitle, "STEXT_IMAGEBIT_TITLE");
    setLocalizedText(kImageColorSpaceTitle, "STEXT_IMAGECOLORSPACE_TITLE");
}

void kInputImageInfo::initControls() {
    const std::vector<std::uint8_t>& preview = m_imageData.previewData;
    m_imageView.setPreviewImageData(
        preview.data(), preview.size(),
        static_cast<std::uint64_t>(std::max(m_imageData.previewWidth, 0)),
        static_cast<std::uint64_t>(std::max(m_imageData.previewHeight, 0)));
}

void kInputImageInfo::setControlValues() {
    m_port.setText(sWindow, kImageSize, sizeText());
    m_port.setText(sWindow, kImageResolution,
                   std::to_string(m_imageData.imageHRes) + localized("STEXT_IMAGERESOLUTION_DPI"));
    m_port.setText(
        sWindow, kImageBit,
        std::to_string(m_imageData.bytesPerRow) + localized("STEXT_IMAGEBIT_BIT_CHANNEL"));
    m_port.setText(sWindow, kImageColorSpace, m_imageData.colorSpaceName.value_or(std::string()));
}

// Width and height in the dialog's unit with the interface's decimal mark; empty when the image
// has no printed size (no resolution).
std::string kInputImageInfo::sizeText() const {
    const bool millimetres = m_unit == kUnitMillimetre;
    const auto width = sideLength(m_imageData.width, m_imageData.imageHRes, millimetres);
    const auto height = sideLength(m_imageData.height, m_imageData.imageVRes, millimetres);
    if (!width || !height) {
        return {};
    }
    const std::string unit = localized(millimetres ? "STEXT_UNIT_MM" : "STEXT_UNIT_INCH");
    const auto number = [this](const std::string& value) {
        return dialogs::kCommonFunction::changePriodForString(*m_nsBundle, value);
    };
    return localized("STEXT_WIDTH") + " " + number(*width) + unit + " " + localized("STEXT_X") +
           " " + localized("STEXT_HEIGHT") + " " + number(*height) + unit;
}

}  // namespace subdialogs
