// What the preview's tests and benchmark share: the machine of one dialog opening (the shipped
// model information, the driver root with its media databases and profiles), a settings model
// holding a host record of an 8-bit image with the desktop's sRGB profile embedded, a photo-like
// picture, and the pattern settings of a cyan × magenta sheet on A4.
#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "common_data.h"
#include "main_dialog_fixture.h"
#include "pattern/pattern_image.h"
#include "rastercore/common_info_table.h"
#include "support/scoped_variable.h"
#include "support/temporary_folder.h"

namespace pattern_test {

/// The pattern dialog's window, which holds the preview view.
inline constexpr char kPatternWindow[] = "PLPatternUI";

inline constexpr std::uint16_t kModeGrey = 1;
inline constexpr std::uint16_t kModeRgb = 3;
inline constexpr std::uint16_t kModeCmyk = 4;
inline constexpr std::int32_t kItemCyan = 1;
inline constexpr std::int32_t kItemMagenta = 2;
inline constexpr std::int32_t kItemBrightness = 5;
inline constexpr std::int32_t kItemNone = pattern::kAdjustItemNone;
inline constexpr std::uint32_t kA4Width = 2100;  // 1/10 mm
inline constexpr std::uint32_t kA4Height = 2970;
inline constexpr std::int32_t kSheetSource = 1;
inline const std::filesystem::path kSrgb = "/usr/share/color/icc/colord/sRGB.icc";

/// A temporary folder of the test's own as TMPDIR, declared before the dialog environment: the
/// model information's identifier file lies there, and tests of other processes that remove
/// theirs then leave this one alone.
class PrivateTemporaryFolder {
  public:
    PrivateTemporaryFolder() : variable_("TMPDIR", folder_.path().c_str()) {}

  private:
    testsupport::TemporaryFolder folder_;
    testsupport::ScopedVariable variable_;
};

/// A settings model for the shipped model with the host's record of a 3000 × 2000 image (or
/// 3000 × `imageHeight`) at 300 ppi in `imageMode`, 8 bits a channel, with `profile` embedded.
class PatternModel {
  public:
    explicit PatternModel(std::uint16_t imageMode = kModeRgb,
                          const std::filesystem::path& profile = kSrgb, std::uint16_t bits = 8,
                          double imageHeight = kImageHeight) {
        std::ifstream file(profile, std::ios::binary);
        profile_.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
        host.imageMode = imageMode;
        host.bitsPerChannel = bits;
        host.imageWidth = kImageWidth;
        host.imageHeight = imageHeight;
        host.horizontalResolution = kResolution300;
        host.verticalResolution = kResolution300;
        host.hostType = kHostTypeImageEditor;
        host.profile.bytes = profile_.data();
        host.profile.byteCount = static_cast<std::uint32_t>(profile_.size());
        model.setPrinterID(main_dialog_test::kModelID);
        model.setColorMode(color_modes::kAutoColor);
        ExportImageData data;
        data.width = static_cast<std::int32_t>(kImageWidth);
        data.height = static_cast<std::int32_t>(imageHeight);
        data.imageHRes = kImagePpi;
        data.imageVRes = kImagePpi;
        data.bytesPerRow = bits;
        data.profileData = profile_;
        model.setExportImageData(&host, data);
    }
    PatternModel(const PatternModel&) = delete;
    PatternModel& operator=(const PatternModel&) = delete;

    static constexpr double kImageWidth = 3000;
    static constexpr double kImageHeight = 2000;
    static constexpr std::int32_t kImagePpi = 300;
    static constexpr std::int32_t kResolution300 = kImagePpi << 16;  // 16.16

    CommonInfoTable host{};
    kCommonDataClass_ZORVEX_common_V600_PS model;

  private:
    std::vector<std::uint8_t> profile_;
};

/// Cyan along X and magenta along Y (or none), reference 0/0, on an A4 sheet, automatic cell
/// size, cells set apart on white.
inline PatternUISettings sheetSettings(std::int32_t columns, std::int32_t rows,
                                       std::int32_t yItem = kItemMagenta,
                                       std::int32_t interval = 5) {
    PatternUISettings s;
    s.paperSource = kSheetSource;
    s.paperWSize = kA4Width;
    s.paperHSize = kA4Height;
    s.xAdjustItem = kItemCyan;
    s.xCount = columns;
    s.xAdjustInterval = interval;
    s.yAdjustItem = yItem;
    s.yCount = rows;
    s.yAdjustInterval = interval;
    s.patternSpace = 1;
    return s;
}

/// A photo-like RGB picture: smooth hues across, shades down, a bright patch in the upper left
/// quarter so that turns and mirrors show.
inline pattern::RgbPixels photo(std::uint32_t width, std::uint32_t height) {
    pattern::RgbPixels picture;
    picture.width = width;
    picture.height = height;
    picture.bytes.reserve(std::size_t{width} * height * 3);
    for (std::uint32_t row = 0; row < height; ++row) {
        for (std::uint32_t column = 0; column < width; ++column) {
            const bool patch = column < width / 4 && row < height / 4;
            picture.bytes.push_back(patch ? 250
                                          : static_cast<std::uint8_t>(60 + column * 140 / width));
            picture.bytes.push_back(patch ? 250
                                          : static_cast<std::uint8_t>(60 + row * 120 / height));
            picture.bytes.push_back(
                patch ? 250
                      : static_cast<std::uint8_t>(160 - (column + row) * 60 / (width + height)));
        }
    }
    return picture;
}

}  // namespace pattern_test
