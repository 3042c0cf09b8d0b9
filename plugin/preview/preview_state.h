// What the print dialog's preview keeps between two refreshes, as plain values: the settings it
// copied from the settings model, the host's preview pixels and the images made of them, the
// rectangles of the layout, image and roll previews, the crop selection, the drag in progress and
// the caption overlay. Rectangles and points are in the preview's points with y upward.
//
// The preview view owns one PreviewState; the geometry, the drawing and the mouse editing read and
// write it, so each of them can be tested on a state filled by hand.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "setting_groups.h"
#include "ui/drawing.h"
#include "ui/pictures.h"

namespace preview {

/// The caption overlay, drawn over the preview inside its own frame.
struct CaptionViewState {
    std::optional<std::string> m_captionText;  ///< none: nothing is drawn
    ui::Rect m_enableRect;                     ///< roll preview: drawn at full strength inside
    ui::Rect m_pageRect;                       ///< roll preview: the caption area
    double m_captionTextSize = 0;              ///< points
    ui::Rect frame;                            ///< the overlay's frame in the preview's points
    bool hidden = true;
};

/// A displayable preview image: 8-bit RGB, shared with the drawings that show it.
using PreviewPicture = std::shared_ptr<const ui::RgbImage>;

struct PreviewState {
    /// 0, or the first plug-in error code of the current pass (filling the job record or the
    /// print core's preview colour functions).
    std::uint64_t m_errCode = 0;
    ui::Rect m_visibleRect;  ///< the scroll area's visible part of the preview
    ui::Rect m_frameRect;    ///< the scroll area's visible frame: the area the preview fills
    ui::Rect bounds;         ///< the preview's own bounds (the scroll area's document)

    std::vector<std::uint8_t> m_data;      ///< the host's preview pixels, in its colour type
    std::vector<std::uint8_t> m_partData;  ///< the crop part of m_data; empty when there is none
    PreviewPicture m_CGImageRef;           ///< the whole preview, displayable; null when none
    PreviewPicture m_partCGImageRef;       ///< the crop part, displayable; null when none
    std::uint32_t m_previewImageDataSize = 0;  ///< preview width × height × 3
    std::uint32_t m_partImageDataSize = 0;     ///< bytes of the crop part in the host's type

    double m_imageHRes = 0;  ///< the image's resolution, pixels per inch
    double m_imageVRes = 0;
    std::uint32_t m_image_width = 0;  ///< printed size, pixels (the selection with range print)
    std::uint32_t m_image_height = 0;
    std::uint32_t m_image_width_imagePV = 0;  ///< size shown by the image preview, pixels
    std::uint32_t m_image_height_imagePV = 0;
    std::uint32_t m_base_image_width = 0;  ///< the whole image, pixels
    std::uint32_t m_base_image_height = 0;
    std::uint32_t m_previewImage_width = 0;  ///< the host's preview, pixels
    std::uint32_t m_previewImage_height = 0;
    std::uint32_t m_partImage_width = 0;  ///< the crop part, preview pixels
    std::uint32_t m_partImage_height = 0;

    // Roll preview.
    ui::Rect m_rollPaperRect;  ///< the visible roll section
    ui::Rect m_rollPageRect;   ///< its printable area
    ui::Rect m_paperRect_rollPV;
    ui::Rect m_pageRect_rollPV;
    ui::Rect m_captionRect_rollPV;
    ui::Rect m_ioImageRect_rollPV;
    ui::Rect m_imageRect_rollPV;
    std::int32_t m_scrollDiff_rollPV = 0;  ///< points the section grew beyond the frame
    double m_captionTextSize_rollPV = 0;

    // Layout preview.
    ui::Rect m_paperRect_layoutPV;
    ui::Rect m_pageRect_layoutPV;
    ui::Rect m_captionRect_layoutPV;
    ui::Rect m_ioImageRect_layoutPV;
    ui::Rect m_imageRect_layoutPV;

    // Image preview.
    ui::Rect m_imageRect_imagePV;        ///< the image as shown
    ui::Rect m_originImageRect_imagePV;  ///< the whole base image fitted into the frame

    double m_save_image_width = 0;  ///< the image at 100 % in layout points
    double m_save_image_height = 0;
    double m_capMargin_layoutPV = 0;
    double m_captionTextSize_layoutPV = 0;

    std::uint8_t m_selRangePrint = 0;  ///< only the selected range is printed
    std::uint8_t m_clopFlag = 0;       ///< a crop rectangle is set in the image preview
    ui::Rect m_clopRect;      ///< crop, image-preview points relative to the fitted base image
    ui::Rect m_baseClopRect;  ///< crop or selection, image pixels, y upward from the bottom edge

    ui::Rect m_corner_TL;  ///< handles drawn at the image's corners (layout preview)
    ui::Rect m_corner_TR;
    ui::Rect m_corner_BL;
    ui::Rect m_corner_BR;
    ui::Rect m_mouse_corner_TL;  ///< the handles' hit and cursor areas
    ui::Rect m_mouse_corner_TR;
    ui::Rect m_mouse_corner_BL;
    ui::Rect m_mouse_corner_BR;

    double m_imgOffset_x = 0;  ///< image offset from the sheet's left and top, input pixels
    double m_imgOffset_y = 0;
    double m_diff_x = 0;  ///< pointer offset inside the image during a move
    double m_diff_y = 0;
    std::int32_t m_dragging = 0;  ///< the drag in progress: 0 none
    ui::Point m_clopStartPoint;   ///< anchor of a crop drag
    ui::Point m_oldPoint;         ///< last handled pointer position

    // Copies of the settings.
    std::int32_t m_printerID = 0;
    RollWidthValues m_rollWidth;
    std::int32_t m_previewSelect = 0;  ///< 0 layout, 1 image, 2 roll preview
    std::uint8_t m_mirror = 0;
    std::uint8_t m_showCaption = 0;  ///< captions on and there is caption text
    double m_inputHRes = 0;          ///< print input resolution, pixels per inch
    double m_inputVRes = 0;
    std::int32_t m_colorMode = 1;
    std::uint8_t m_noFrame = 0;
    std::uint8_t m_expansionReduction = 0;
    std::int32_t m_fitType = 0;  ///< 0 fit to paper, 1 fit to roll width, 2 magnification
    double m_magnification = 0;  ///< percent
    std::int32_t m_printDirection = 0;
    std::int32_t m_printLayout = 0;  ///< 0 left, 1 centre, 2 custom
    std::int32_t m_rollLayout = 0;
    /// 1 upper left, 2 centred, 3 custom, 4 spanning the roll width.
    std::int32_t m_layout_printPosition = 0;
    double m_layout_Top = 0;  ///< millimetres
    double m_layout_Left = 0;
    std::int32_t m_paperSource = 0;
    std::int32_t m_sharpness = 0;
    std::int32_t m_paperWidth_mm = 0;  ///< tenths of a millimetre
    std::int32_t m_paperHeight_mm = 0;
    std::int32_t m_paperWidth = 0;  ///< input pixels, truncated
    std::int32_t m_paperHeight = 0;
    double m_LeftPosition = 0;  ///< tenths of a millimetre from the sheet's upper-left corner
    double m_TopPosition = 0;
    double m_LMargin = 0;  ///< printer margins, input pixels
    double m_TMargin = 0;
    double m_RMargin = 0;
    double m_BMargin = 0;
    double m_LBorderlessMargin = 0;  ///< borderless margins, input pixels, negative: overhang
    double m_TBorderlessMargin = 0;
    double m_RBorderlessMargin = 0;
    double m_BBorderlessMargin = 0;

    /// The diagonal resize cursors (A upper-left and lower-right, B the other diagonal) and the
    /// zoom-out cursor, pictures of the resources with their hot spots.
    ui::Cursor m_arrowCursorA;
    ui::Cursor m_arrowCursorB;
    ui::Cursor m_zoomOutCursor;

    /// The caption overlay.
    CaptionViewState capTextView;
};

}  // namespace preview
