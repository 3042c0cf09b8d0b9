// The print dialog's preview: the host's preview pixels made displayable and colour-managed as they
// will print, laid out on the sheet or the roll, drawn into the drawing view "previewView" of the
// panel "PLPreview" (the document of the scroll area "previewScroll"), and edited with the mouse.
//
// Calling order: once per opening setCommonInfo, setValues, setImageDataToView,
// terminateCoreCommonTable; afterwards any number of passes, each setValues, then updatePreview or
// changePreviewFrame, then terminateCoreCommonTable; finally terminate. The job record is filled
// only between a setValues and the following terminateCoreCommonTable, and every conversion
// through the print core runs inside such a pass.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "common_data.h"
#include "preview/preview_display_transforms.h"
#include "preview/preview_pipeline.h"
#include "preview/preview_state.h"
#include "rastercore/common_info_table.h"
#include "rastercore/core_common_info_tbl.h"
#include "settings/ui_save.h"
#include "ui/port.h"

namespace preview {

struct GeometryInputs;

/// The panel that holds the preview, and its controls.
inline constexpr char kPreviewPanel[] = "PLPreview";
inline constexpr char kPreviewScroll[] = "previewScroll";
inline constexpr char kPreviewView[] = "previewView";

class PreviewImageView {
  public:
    /// A view of the panel `panel` over the dialog's settings model (not owned).
    PreviewImageView(ui::Port& port, kCommonDataClass_ZORVEX_common_V600_PS* cData,
                     std::string panel = kPreviewPanel);
    ~PreviewImageView();
    PreviewImageView(const PreviewImageView&) = delete;
    PreviewImageView& operator=(const PreviewImageView&) = delete;

    const PreviewState& state() const { return m_state; }
    PreviewState& state() { return m_state; }

    // preview_image_view.cpp: set-up, settings, sizes and the pipeline's passes.
    /// Connects the mouse, takes the scroll area's frame and sizes the document to it.
    void awakeFromNib();
    /// m_visibleRect and m_frameRect from the scroll area.
    void getBaseRect();
    /// Releases the job record's strings and the record, the pixels and the images; once.
    void terminate();
    /// Keeps the host's record (not owned) for filling the job record.
    void setCommonInfo(CommonInfoTable* commonInfo);
    /// Copies the settings, takes the caption text and fills the job record.
    void setValues();
    /// Releases the strings of the job record; the record stays.
    void terminateCoreCommonTable();
    /// Takes the host's preview and builds every rectangle and image. `selection` is x, y,
    /// width, height in image pixels, y upward from the image's bottom edge.
    void setImageDataToView(const void* previewData, std::uint32_t size, std::uint32_t previewWidth,
                            std::uint32_t previewHeight, std::uint32_t imageWidth,
                            std::uint32_t imageHeight, double horizontalResolution,
                            double verticalResolution, const ui::Rect& selection);
    /// The printed and image-preview pixel sizes.
    void getImageSize();
    /// Sizes the document inside the scroll area and shows its top.
    void getPreviewFrame();
    /// True when the image lies at least partly on the printable page, or is centred or spans
    /// the roll.
    bool checkImageInArea() const;
    /// The first error of the last pass, 0 when none.
    std::uint64_t getLastError() const;
    /// The position computed by the preview (tenths of a millimetre) written back into the
    /// settings model in whole tenths, for the layouts whose position the preview decides.
    void writeLeftOrCenterPosition();
    /// What the geometry reads of the settings model and the printer's tables at the moment.
    GeometryInputs geometryInputs() const;
    /// The geometry of a full refresh, from the printed size to the crop rectangle; tells the
    /// settings model the crop rectangle (the zero rectangle whenever no crop applies).
    void recomputeGeometry();
    /// Converts the host's pixels again: the whole preview, then the crop part.
    void rebuildImages();
    /// Places, sizes, shows or hides the caption overlay.
    void placeCaption();
    /// Draws the preview again with its cursor areas.
    void setNeedsDisplay();
    /// The closed (held) or open hand while the image can be moved in the layout preview.
    void setHandCursor(bool held);

    // preview_interaction.cpp: the mouse (points in the view, y upward).
    void mouseDown(ui::Point point);
    void mouseDragged(ui::Point point);
    void mouseUp(ui::Point point);
    /// Stores m_magnification in the settings model and notifies.
    void changeMagnification();
    /// The image's offsets in tenths of a millimetre.
    void getPositionMMValue(double* x, double* y) const;
    /// Stores a moved position as a custom layout, limited to ±99990 tenths, and notifies.
    void changePosition();
    /// Stores the position without changing the layout and notifies.
    void changeSize();

    // preview_updates.cpp: the two refresh sequences.
    /// Full refresh with the same frame.
    void updatePreview();
    /// Full refresh after the preview's frame changed.
    void changePreviewFrame();

  private:
    struct TransformKey;
    struct ConversionKey;
    struct CachedConversion;

    // preview_image_view.cpp
    /// The host's image mode (RGB without a host record).
    std::uint16_t hostImageMode() const;
    /// The pixels converted and made displayable (turned in the roll preview printed across);
    /// the whole preview's RGB is handed to the settings model. Null when no image can be made.
    PreviewPicture getPreviewCGImage(bool part, const std::vector<std::uint8_t>& pixels,
                                     std::uint32_t width, std::uint32_t height);
    /// What the display transforms depend on, from the pass's settings.
    TransformKey transformKey(const UISave& settings) const;
    /// The conversion of the pixels with the settings of the pass; the last one of each kind
    /// (whole, part) is kept, with its displayable image, and reused while nothing it depends
    /// on has changed, so that moving the image converts no colours. `fresh` tells whether the
    /// conversion was made now.
    CachedConversion& convert(bool part, const std::vector<std::uint8_t>& pixels,
                              std::uint32_t width, std::uint32_t height, bool& fresh);

    // preview_interaction.cpp
    /// One step of a move: the image follows the pointer and snaps to the stored position.
    void moveImage(ui::Point point);
    /// One step of a corner drag: the width follows the pointer, the opposite corner stays.
    void resizeImage(ui::Point point);
    /// The crop selection of the image preview: begun at a press (an earlier one cleared first),
    /// extended while dragged, kept at the release when it has an area.
    void beginCropSelection(ui::Point point);
    void extendCropSelection(ui::Point point);
    void endCropSelection();

    ui::Port& m_port;
    kCommonDataClass_ZORVEX_common_V600_PS* cData;
    std::string m_panel;
    PreviewState m_state;
    /// The preview's own job record for the print core.
    std::unique_ptr<CoreCommonInfoTbl> m_coreCom;
    CommonInfoTable* m_commonInfo = nullptr;
    /// Placed in the window: its controls exist.
    bool m_awake = false;
    /// The closed hand is set over every window until the image is released.
    bool m_holdingCursor = false;
    /// The job record was filled by the last setValues and not yet released.
    bool m_recordFilled = false;
    std::array<std::unique_ptr<CachedConversion>, 2> m_conversions;
    /// Counts the host's pixels taken, so that a conversion knows the pixels it was made from.
    std::uint64_t m_pixelsTaken = 0;
    /// The print core's display transforms and the settings they were made for.
    DisplayTransforms m_transforms;
    std::unique_ptr<TransformKey> m_transformKey;
    /// The pipeline's work memory, kept between passes.
    PipelineBuffers m_buffers;
};

}  // namespace preview
