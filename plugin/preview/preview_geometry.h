// The preview's geometry: from the sheet, the printer margins, the roll, the print direction, the
// position, the enlargement settings and the view's frame, every rectangle of the layout, image
// and roll previews, the image offsets, the magnification of a resized image, the crop rectangle
// in the view and the place of the caption.
//
// Shared rules of these functions:
// - Rectangles are in view points with y upward; lengths of the sheet and the margins are read in
//   tenths of a millimetre and kept in pixels at the input resolution (300 or 600 per inch).
// - Each preview kind has its own scale: input pixels per preview point.
// - They read and write the fields of PreviewState only; what they need of the settings model
//   and the printer's tables comes in a GeometryInputs gathered by the caller before a refresh.
// - Nothing fails: degenerate sizes are held at a minimum (a frame, a fit area, an image at least
//   one unit; a positive margin at least one point), so no division is by zero.
// - A full refresh runs getMarginAndPosition, getPixelPaperSize, getOffsetFromPositionValue,
//   getPreviewPaperRect, getPreviewImageRect and getClopRect in this order.
#pragma once

#include <cstdint>

#include "preview/preview_rect.h"
#include "preview/preview_state.h"

namespace preview {

/// Four lengths in tenths of a millimetre.
struct MarginTenths {
    std::int32_t top = 0;
    std::int32_t left = 0;
    std::int32_t bottom = 0;
    std::int32_t right = 0;
};

/// What the geometry reads besides the view's own fields.
struct GeometryInputs {
    std::int32_t infoPosition = 0;      ///< the model's caption position: 1 above the image
    MarginTenths printerMargins;        ///< the printer's margins for the view's paper source
    MarginTenths borderlessMargins;     ///< borderless margins, negative for an overhang
    bool customPaperSizeKnown = false;  ///< the printer's tables gave roll length limits
    std::uint32_t maxCustomLength = 0;  ///< longest roll sheet, hundredths of a millimetre
    std::uint32_t minCustomLength = 0;  ///< shortest roll sheet, hundredths of a millimetre
};

/// Print-position codes kept in `m_layout_printPosition`.
enum PrintPosition : std::int32_t {
    kPositionUpperLeft = 1,   ///< the image's upper-left corner at the top and left margins
    kPositionCentred = 2,     ///< centred on the sheet
    kPositionCustom = 3,      ///< at the custom position
    kPositionAcrossRoll = 4,  ///< spanning the roll width (fit to the roll, or borderless)
};

/// Which picture an image size is computed for: the sheet side of the layout preview or of the
/// roll preview (they turn the sheet differently for print direction 1).
enum class PreviewKind { layout, roll };

/// The sheet fitted into the frame for the layout preview: its size in whole points and the scale.
struct PaperFit {
    std::int32_t height = 1;  ///< points, at least 1
    std::int32_t width = 1;   ///< points, at least 1
    double scale = 1;         ///< input pixels per point
};

/// The visible roll section's size in whole points, nine long to eight wide.
struct RollSection {
    std::int32_t length = 1;  ///< points, at least 1
    std::int32_t width = 1;   ///< points, at least 1
};

/// The print-position code, `m_TopPosition` / `m_LeftPosition` (tenths of a millimetre, custom
/// positions held within ±99990) and the eight margins in input pixels.
void getMarginAndPosition(PreviewState& state, const GeometryInputs& inputs);

/// `m_paperWidth`, `m_paperHeight`: the sheet in input pixels, truncated.
void getPixelPaperSize(PreviewState& state);

/// The roll width in pixels at the given resolution (dots per inch).
double getRollPaperWidth(const PreviewState& state, double dpi);

/// The image's size in preview points at the scale for a sheet of paperWidth × paperHeight input
/// pixels, by borderless printing, enlargement and fit type; `size` stays as it was for a fit
/// type other than 0, 1 and 2.
void calcImageSize(const PreviewState& state, PreviewKind kind, ui::Size& size, double scale,
                   std::int32_t paperWidth, std::int32_t paperHeight);

/// An image of width × height pixels fitted into the frame less 7 points on every side, centred.
ui::Rect getImagePVRect(const PreviewState& state, std::uint32_t width, std::uint32_t height);

/// The sheet fitted into the frame less 7 points on every side (turned for direction 1).
PaperFit getPaperSizeAndRatio(const PreviewState& state);

/// Layout preview: `m_paperRect_layoutPV`, `m_pageRect_layoutPV`, `m_captionRect_layoutPV` and
/// `m_captionTextSize_layoutPV` (print position 4 through the fit-to-roll computation).
void getLayoutPVPaperRect(PreviewState& state, const GeometryInputs& inputs);

/// Layout preview for print position 4: the sheet, page, caption area and `m_ioImageRect_layoutPV`.
void getLayoutPVPaperAndImageSizeFitRoll(PreviewState& state, const GeometryInputs& inputs);

/// Layout preview: `m_imageRect_layoutPV`, the 100 % size, the centred offsets for position 2 and
/// the corner handles with their hit areas (left alone for position 4).
void getLayoutPVImageRect(PreviewState& state);

/// The roll section for the frame; every size at least one point.
RollSection getRollPaperSize(const PreviewState& state);

/// Input pixels per point for a roll section drawn as `roll`.
double getRollRatio(const PreviewState& state, const ui::Rect& roll);

/// Roll preview: `m_rollPaperRect`, `m_rollPageRect`, `m_paperRect_rollPV`, `m_pageRect_rollPV`,
/// `m_captionRect_rollPV`, `m_scrollDiff_rollPV` and `m_captionTextSize_rollPV`.
void getRollPVPaperRect(PreviewState& state, const GeometryInputs& inputs);

/// Roll preview for print position 4: the same rectangles and `m_ioImageRect_rollPV`.
void getRollPVPaperAndImageSizeFitRoll(PreviewState& state, const GeometryInputs& inputs);

/// Roll preview: `m_imageRect_rollPV`.
void getRollPVImageRect(PreviewState& state);

/// The offsets from `m_LeftPosition` / `m_TopPosition`.
void getOffsetFromPositionValue(PreviewState& state);

/// The offsets of an image whose left edge is x, bottom edge y and height h (layout points).
void getOffset(PreviewState& state, double x, double y, double h);

/// The offsets of an image of h × w points centred on the layout preview's sheet.
void getCenterOffset(PreviewState& state, double h, double w);

/// The offsets of the image being moved, from the pointer less the grab offset.
void getOffsetFromMousePt(PreviewState& state, const ui::Point& point);

/// `m_magnification` from a resized width (layout points), held within 5 … 600 %; the height
/// follows the image's aspect; at a limit both are recomputed at that magnification.
void calcMagnification(PreviewState& state, double& width, double& height);

/// Every sheet-side rectangle of the three previews.
void getPreviewPaperRect(PreviewState& state, const GeometryInputs& inputs);

/// The image rectangles of the layout and roll previews.
void getPreviewImageRect(PreviewState& state);

/// `m_clopRect` from `m_baseClopRect` while a crop selection or range print is on; returns the
/// rectangle the settings model is to hold: that one, else the zero rectangle (so a cleared
/// selection never comes back at the next refresh). With mirror printing the base rectangle's x
/// stays as stored, in the unmirrored image, where the print cuts its part.
ui::Rect getClopRect(PreviewState& state);

/// Whether the crop part is shown: range print in the layout and roll previews, a crop rectangle
/// in the image preview.
bool croppingApplies(const PreviewState& state);

/// Sizes, shows or hides and places the caption overlay `capTextView` for the preview mode: its
/// text size, frame and enable rectangle, and in the roll preview its page rectangle.
void setupCaptionRect(PreviewState& state, const GeometryInputs& inputs);

}  // namespace preview
