// The layout preview's areas, pieces, lines and drawing.
#include "preview/preview_sheet.h"

#include <cmath>
#include <utility>

#include "actions/unit_conversion.h"
#include "builder/canvas_geometry.h"
#include "builder/layout_tools.h"

namespace layout {

namespace {

using literals::operator""_id;

// One point of margin on each side of the view.
constexpr double kViewMargin = 2.0;
// SelectFitVH's answer is multiplied by this, so that a fit of 50 becomes the factor 0.5.
constexpr double kPercent = 0.01;
constexpr double kHalf = 0.5;
constexpr double kLineWidth = 1.0;
constexpr ui::Color kWhite{1, 1, 1, 1};
constexpr ui::Color kBlack{0, 0, 0, 1};
constexpr ui::Color kCyan{0, 1, 1, 1};
constexpr double kColorScale = 255.0;
constexpr uint32_t kWhiteFill = "Wht "_id;

double maxX(const ui::Rect& r) {
    return r.x + r.width;
}
double maxY(const ui::Rect& r) {
    return r.y + r.height;
}

// Moves the origin out by `by` and adds twice that to each side, so the centre stays where it is.
ui::Rect grown(const ui::Rect& r, double by) {
    return {r.x - by, r.y - by, r.width + 2 * by, r.height + 2 * by};
}

// A length scaled to the view, halves up and then cut toward zero.
double scaled(double value, double scale) {
    // 2.5 gives 3. The cut is toward zero, so a negative offset of -1.7 becomes -1.2 and then -1.
    return std::trunc(value * scale + kHalf);
}

double toPixels(uint32_t unit, double value, double resolution) {
    return UnitConversion(unit, value, resolution, kUnitPixels);
}

// Reads the four areas and the scaled mark length, so it has to run after all of them are set. The
// marks come in fours, one group for each corner in the order top left, top right, bottom left,
// bottom right. They start at the drawing area's border and point inward, in line with the edges
// of the face and of the thickness area. Those at the right and top borders start one point
// inside: with a border at 100.5 and a length of 5 they run from 99.5 to 95.5.
void markLines(PreviewSheet& s) {
    const ui::Rect& ca = s.CanvasArea;
    const ui::Rect& ta = s.ThikArea;
    const ui::Rect& da = s.DrowArea;
    const double m = s.markLength;
    s.RegistMarkInfo = {{
        {{da.x, maxY(ca)}, {da.x + m, maxY(ca)}},
        {{da.x, maxY(ta)}, {da.x + m, maxY(ta)}},
        {{ca.x, maxY(da) - 1}, {ca.x, maxY(da) - m}},
        {{ta.x, maxY(da) - 1}, {ta.x, maxY(da) - m}},
        {{maxX(da) - 1, maxY(ca)}, {maxX(da) - m, maxY(ca)}},
        {{maxX(da) - 1, maxY(ta)}, {maxX(da) - m, maxY(ta)}},
        {{maxX(ca), maxY(da) - 1}, {maxX(ca), maxY(da) - m}},
        {{maxX(ta), maxY(da) - 1}, {maxX(ta), maxY(da) - m}},
        {{da.x, ca.y}, {da.x + m, ca.y}},
        {{da.x, ta.y}, {da.x + m, ta.y}},
        {{ca.x, da.y}, {ca.x, da.y + m}},
        {{ta.x, da.y}, {ta.x, da.y + m}},
        {{maxX(da) - 1, ca.y}, {maxX(da) - m, ca.y}},
        {{maxX(da) - 1, ta.y}, {maxX(da) - m, ta.y}},
        {{maxX(ca), da.y}, {maxX(ca), da.y + m}},
        {{maxX(ta), da.y}, {maxX(ta), da.y + m}},
    }};
    // The guides follow the face's edges but run on to the bleed area's border, so they cross at
    // the face's corners.
    const ui::Rect& ba = s.BleedArea;
    s.GuideLineInfo = {{
        {{ba.x, ca.y}, {maxX(ba), ca.y}},
        {{ba.x, maxY(ca)}, {maxX(ba), maxY(ca)}},
        {{ca.x, ba.y}, {ca.x, maxY(ba)}},
        {{maxX(ca), ba.y}, {maxX(ca), maxY(ba)}},
    }};
    s.PageFrameInfo = {{
        {{da.x, da.y}, {maxX(da), da.y}},
        {{da.x, maxY(da)}, {maxX(da), maxY(da)}},
        {{da.x, da.y}, {da.x, maxY(da)}},
        {{maxX(da), da.y}, {maxX(da), maxY(da)}},
    }};
}

}  // namespace

// Works in canvas pixels until the scale is known, then turns the same fields into view points and
// builds the areas outward from the centred face.
PreviewSheet previewSheet(const CRE_CanvasLayoutStr& cl, ui::Size frame) {
    const PENewDocMakeInfoStr& doc = cl.newDocInfo;
    const double dpi = doc.dpi;
    // The canvas the build makes, in whole pixels.
    const CanvasGeometry canvas = canvasGeometry(cl);
    PreviewSheet s;
    s.thickness = canvas.thickness;
    s.bleed = canvas.bleed;
    s.width = canvas.frontWidth;
    s.height = canvas.frontHeight;
    // The offsets are kept in the document's size unit, unlike the canvas lengths, and must be
    // pixels before the common scale applies.
    s.offsetH = toPixels(doc.SizeUnit, cl.ImgLyaoutCosH, dpi);
    s.offsetV = toPixels(doc.SizeUnit, cl.ImgLyaoutCosV, dpi);
    s.markLength = canvas.marks.markLength;
    s.markGap = canvas.marks.gap;

    // Needs the lengths still in pixels, so it comes before the loop that overwrites them.
    // Thickness 100, bleed 50, mark length 150 and gap 30 add 200 + 360 + 100 = 660 to each
    // dimension.
    const double around = 2 * s.thickness + 2 * (s.markLength + s.markGap) + 2 * s.bleed;
    const double scale = SelectFitVH(s.width + around, s.height + around, frame.width - kViewMargin,
                                     frame.height - kViewMargin, kFitInside, nullptr) *
                         kPercent;
    // Each length is rounded by itself, so the areas added up from them differ by whole points.
    for (double* length : {&s.thickness, &s.bleed, &s.markLength, &s.markGap, &s.width, &s.height,
                           &s.offsetH, &s.offsetV}) {
        *length = scaled(*length, scale);
    }

    // The half point centres a one-point line on a row of whole points. A face 200 wide in a view
    // of 402 starts at 101.5 and ends at 301.5.
    s.CanvasArea = {std::trunc((frame.width - s.width) / 2) + kHalf,
                    std::trunc((frame.height - s.height) / 2) + kHalf, s.width, s.height};
    s.ThikArea = grown(s.CanvasArea, s.thickness);
    s.BleedArea = grown(s.ThikArea, s.bleed);
    s.DrowArea = cl.RegisterMark ? grown(s.BleedArea, s.markLength + s.markGap) : s.BleedArea;
    markLines(s);
    return s;
}

std::vector<PriveImgInfoStr> previewPieces(const PreviewSheet& s, const CRE_CanvasLayoutStr& cl,
                                           const std::shared_ptr<const ui::RgbImage>& normal,
                                           const std::shared_ptr<const ui::RgbImage>& blurred) {
    // Both pictures are required, even where the layout would use only one of them.
    if (!normal || !blurred) {
        return {};
    }
    const double pw = normal->width;
    const double ph = normal->height;
    const ui::Rect& ca = s.CanvasArea;
    const ui::Rect& ba = s.BleedArea;
    const bool wrapsImage = cl.LayoutSelect == kLayoutImageWrap;
    // The picture has to cover the whole bleed area when it wraps round the sides itself,
    // otherwise just the face.
    const double fit = SelectFitVH(pw, ph, wrapsImage ? ba.width : s.width,
                                   wrapsImage ? ba.height : s.height, kFitCover, nullptr) *
                       kPercent;
    const ui::Size shown{scaled(pw, fit), scaled(ph, fit)};
    // The blur reaches only the sides; the face is taken from the normal picture in each layout.
    const auto& edgePicture = cl.GaussianPix != 0 ? blurred : normal;
    const auto edge = [&](ui::Rect src, ui::Point at, ui::Point scale) {
        return PriveImgInfoStr{src, at, edgePicture, shown, scale};
    };
    const auto face = [&](ui::Rect src, ui::Point at) {
        return PriveImgInfoStr{src, at, normal, shown, {1, 1}};
    };

    const double w = s.width;
    const double h = s.height;
    // How deep a strip of picture each side shows.
    const double e = s.thickness + s.bleed;
    const double oh = s.offsetH;
    const double ov = s.offsetV;
    switch (cl.LayoutSelect) {
        case kLayoutMirrorWrap: {
            // A mirrored axis is negated, so these are negated view positions. With the face at
            // 101.5 and e = 20, left is -100.5 and the strip covers -100.5 to -80.5, which is 80.5
            // to 100.5 in the view. The picture's column nearest the face's edge thus lands next
            // to the fold.
            const double left = 1 - ca.x;
            const double right = -(maxX(ba) + 1);
            const double top = -(maxY(ba) + 1);
            const double bottom = 1 - ca.y;
            return {
                edge({-oh, h - e - ov, e, e}, {left, top}, {-1, -1}),
                edge({-oh, h - e - ov, w, e}, {ca.x, top}, {1, -1}),
                edge({w - e - oh, h - e - ov, e, e}, {right, top}, {-1, -1}),
                edge({-oh, -ov, e, h}, {left, ca.y}, {-1, 1}),
                face({-oh, -ov, w, h}, {ca.x, ca.y}),
                edge({w - e - oh, -ov, e, h}, {right, ca.y}, {-1, 1}),
                edge({-oh, -ov, e, e}, {left, bottom}, {-1, -1}),
                edge({-oh, -ov, w, e}, {ca.x, bottom}, {1, -1}),
                edge({w - e - oh, -ov, e, e}, {right, bottom}, {-1, -1}),
            };
        }
        case kLayoutImageWrap:
            // The order matters: the face is drawn over the middle of the edge picture. Its source
            // starts e further in, just as its position does, so the two stay aligned.
            return {
                edge({-oh, -ov, ba.width, ba.height}, {ba.x, ba.y}, {1, 1}),
                face({e - oh, e - ov, w, h}, {ba.x + e, ba.y + e}),
            };
        // No side pieces here: the sides show what previewDrawing filled beneath.
        case kLayoutColorEdge:
            return {face({-oh, -ov, w, h}, {ca.x, ca.y})};
        default:
            return {};
    }
}

namespace {

void strokeLines(ui::Drawing& drawing, const auto& lines, ui::Color color) {
    for (const DrowLineInfoStr& line : lines) {
        ui::draw::StrokeLines stroke;
        stroke.points = {line.fromPoint, line.toPoint};
        stroke.color = color;
        stroke.width = kLineWidth;
        drawing.ops.push_back(std::move(stroke));
    }
}

// The part srcRect of the piece's picture at its display size, drawn at drawPoint in the mirrored
// coordinates: the whole picture placed so that srcRect lands on drawPoint, clipped to it.
void drawPiece(ui::Drawing& drawing, const PriveImgInfoStr& piece) {
    const ui::Rect target{piece.drawPoint.x, piece.drawPoint.y, piece.srcRect.width,
                          piece.srcRect.height};
    drawing.ops.emplace_back(ui::draw::Save{});
    // The mirroring precedes the clip because the target is given in mirrored coordinates. Save
    // and Restore keep both from reaching the next piece.
    drawing.ops.emplace_back(ui::draw::Concat{{piece.scaleXY.x, 0, 0, piece.scaleXY.y, 0, 0}});
    drawing.ops.emplace_back(ui::draw::Clip{target});
    // A source starting at 10 with its target at 101.5 places the whole picture at 91.5, and the
    // clip hides the rest.
    drawing.ops.emplace_back(
        ui::draw::Image{piece.image,
                        {target.x - piece.srcRect.x, target.y - piece.srcRect.y,
                         piece.imageSize.width, piece.imageSize.height},
                        1.0});
    drawing.ops.emplace_back(ui::draw::Restore{});
}

}  // namespace

// Later operations cover earlier ones, so the fills come first and the lines last.
ui::Drawing previewDrawing(const PreviewSheet& s, const std::vector<PriveImgInfoStr>& pieces,
                           const CRE_CanvasLayoutStr& cl) {
    ui::Drawing drawing;
    drawing.ops.push_back(ui::draw::FillRect{s.DrowArea, kWhite});
    if (cl.FillColor) {
        const PENewDocMakeInfoStr& doc = cl.newDocInfo;
        // The white fill kind ignores the stored colour; otherwise components are divided by 255,
        // so 51 becomes 0.2.
        const ui::Color edge = doc.BGenum == kWhiteFill
                                   ? kWhite
                                   : ui::Color{doc.BG_R / kColorScale, doc.BG_G / kColorScale,
                                               doc.BG_B / kColorScale, 1};
        drawing.ops.push_back(ui::draw::FillRect{s.BleedArea, edge});
    }
    for (const PriveImgInfoStr& piece : pieces) {
        drawPiece(drawing, piece);
    }
    if (cl.RegisterMark) {
        strokeLines(drawing, s.RegistMarkInfo, kBlack);
    }
    // The two are equal only when thickness, bleed and mark margin add nothing, and the guides
    // would then lie on the frame.
    if (s.CanvasArea.x != s.DrowArea.x) {
        strokeLines(drawing, s.GuideLineInfo, kCyan);
    }
    strokeLines(drawing, s.PageFrameInfo, kBlack);
    return drawing;
}

}  // namespace layout
