// The geometry of the layout preview: the front face, the thickness, the bleed and the drawing
// area scaled into the view, the picture pieces that show the face and the wrapped sides, and
// the lines of the registration marks, the fold guides and the frame. All in view points, the
// origin at the lower-left corner and y upward.
#pragma once

#include <array>
#include <memory>
#include <vector>

#include "builder/canvas_layout.h"
#include "ui/drawing.h"

namespace layout {

/// One picture piece: the part `srcRect` of the picture (its own coordinates, origin at its
/// lower-left corner, at its display size) drawn at `drawPoint` in the coordinates scaled by
/// `scaleXY` (each +1 or -1; -1 mirrors that axis about the view's origin).
struct PriveImgInfoStr {
    ui::Rect srcRect;
    ui::Point drawPoint;
    std::shared_ptr<const ui::RgbImage> image;
    ui::Size imageSize;  // the display size the picture is drawn at
    ui::Point scaleXY{1, 1};
};

struct DrowLineInfoStr {
    ui::Point fromPoint;
    ui::Point toPoint;
    friend bool operator==(const DrowLineInfoStr&, const DrowLineInfoStr&) = default;
};

inline constexpr std::size_t kRegistMarkLines = 16;
inline constexpr std::size_t kGuideLines = 4;
inline constexpr std::size_t kPageFrameLines = 4;

/// The areas and the lengths of one recomputation, scaled to the view.
struct PreviewSheet {
    ui::Rect CanvasArea;  // the front face
    ui::Rect ThikArea;    // the face grown by the thickness
    ui::Rect BleedArea;   // the thickness area grown by the bleed
    ui::Rect DrowArea;    // the bleed area grown by the mark margin
    double thickness = 0;
    double bleed = 0;
    double markLength = 0;
    double markGap = 0;
    double width = 0;
    double height = 0;
    double offsetH = 0;  // the picture's centring offsets, zero or negative
    double offsetV = 0;
    std::array<DrowLineInfoStr, kRegistMarkLines> RegistMarkInfo{};
    std::array<DrowLineInfoStr, kGuideLines> GuideLineInfo{};
    std::array<DrowLineInfoStr, kPageFrameLines> PageFrameInfo{};
};

/// The areas and lines of the canvas `cl` in a view of size `frame`.
PreviewSheet previewSheet(const CRE_CanvasLayoutStr& cl, ui::Size frame);

/// The picture pieces of the sheet in drawing order, from the normal and the blurred picture.
/// A wrap kind outside the three gives none.
std::vector<PriveImgInfoStr> previewPieces(const PreviewSheet& sheet, const CRE_CanvasLayoutStr& cl,
                                           const std::shared_ptr<const ui::RgbImage>& normal,
                                           const std::shared_ptr<const ui::RgbImage>& blurred);

/// The drawing of the sheet with its pieces: the white drawing area, the edge colour, the
/// pieces, the marks, the cyan fold guides when the face does not fill the drawing, the frame.
ui::Drawing previewDrawing(const PreviewSheet& sheet, const std::vector<PriveImgInfoStr>& pieces,
                           const CRE_CanvasLayoutStr& cl);

}  // namespace layout
