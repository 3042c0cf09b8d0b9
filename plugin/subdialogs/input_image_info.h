// The image information dialog: the host image's size in the dialog's unit, its resolution, bit
// depth and colour space beside its thumbnail.
#pragma once

#include <cstdint>
#include <string>

#include "common_data.h"
#include "dialogs/small_views.h"
#include "subdialogs/sub_dialog_base.h"
#include "ui/port.h"
#include "ui/strings.h"

namespace subdialogs {

class kInputImageInfo : public kSubDialogBaseClass {
  public:
    /// The window's layout and its controls' object names.
    static constexpr char kLayout[] = "PLInputImageInfo";
    static constexpr char kImageView[] = "imageView";
    static constexpr char kImageSizeTitle[] = "imageSizeTitle";
    static constexpr char kImageSize[] = "imageSize";
    static constexpr char kImageResolutionTitle[] = "imageResolutionTitle";
    static constexpr char kImageResolution[] = "imageResolution";
    static constexpr char kImageBitTitle[] = "imageBitTitle";
    static constexpr char kImageBit[] = "imageBit";
    static constexpr char kImageColorSpaceTitle[] = "imageColorSpaceTitle";
    static constexpr char kImageColorSpace[] = "imageColorSpace";

    explicit kInputImageInfo(ui::Port& port);
    ~kInputImageInfo() override;

    /// Shows `image` in the unit of the settings model `cData` (not owned; null: inches) and runs
    /// the dialog modally above the key window until the user closes it.
    void show(const ui::Strings& bundle, kCommonDataClass_ZORVEX_common_V600_PS* cData,
              const ExportImageData& image);

  protected:
    void setControlString() override;
    /// Gives the thumbnail view the preview pixels.
    void initControls() override;
    void setControlValues() override;

  private:
    std::string sizeText() const;

    ExportImageData m_imageData;
    std::uint16_t m_unit = 0;  ///< the settings model's unit
    kSmallImageView m_imageView;
};

}  // namespace subdialogs
