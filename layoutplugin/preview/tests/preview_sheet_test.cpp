// The layout preview's geometry: the worked example, the registration marks' margin, where the
// mirror wrap's strips land in the view, and what the view shows without its pictures.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <variant>

#include "actions/unit_conversion.h"
#include "preview/preview_sheet.h"

namespace layout {
namespace {

using ui::Rect;

// A canvas of face width x height pixels at 300 ppi, every length in pixels.
CRE_CanvasLayoutStr canvas(double width, double height, double thickness, double bleed = 0,
                           int32_t wrap = kLayoutMirrorWrap) {
    CRE_CanvasLayoutStr cl{};
    cl.newDocInfo.SizeUnit = kUnitPixels;
    cl.newDocInfo.WidthSize = width;
    cl.newDocInfo.HeightSize = height;
    cl.newDocInfo.dpi = 300.0;
    cl.sizeUnit = kUnitPixels;
    cl.cvThickness = thickness;
    cl.cvBleed = bleed;
    cl.LayoutSelect = wrap;
    return cl;
}

std::shared_ptr<const ui::RgbImage> picture(int width, int height) {
    auto image = std::make_shared<ui::RgbImage>();
    image->width = width;
    image->height = height;
    image->pixels.assign(static_cast<std::size_t>(width) * height * 3, 90);
    return image;
}

// Where a piece lands in view coordinates once its mirror is applied.
Rect landed(const PriveImgInfoStr& piece) {
    const double x1 = piece.scaleXY.x * piece.drawPoint.x;
    const double x2 = piece.scaleXY.x * (piece.drawPoint.x + piece.srcRect.width);
    const double y1 = piece.scaleXY.y * piece.drawPoint.y;
    const double y2 = piece.scaleXY.y * (piece.drawPoint.y + piece.srcRect.height);
    return {std::min(x1, x2), std::min(y1, y2), std::abs(x2 - x1), std::abs(y2 - y1)};
}

TEST(PreviewSheet, TheWorkedExample) {
    const PreviewSheet sheet = previewSheet(canvas(3000, 2000, 150), {402, 302});
    EXPECT_EQ(sheet.thickness, 18);
    EXPECT_EQ(sheet.CanvasArea, (Rect{19.5, 30.5, 364, 242}));
    EXPECT_EQ(sheet.ThikArea, (Rect{1.5, 12.5, 400, 278}));
    EXPECT_EQ(sheet.BleedArea, sheet.ThikArea);
    EXPECT_EQ(sheet.DrowArea, sheet.ThikArea);
}

TEST(PreviewSheet, MarksAddTenAndFiveMillimetresAndShrinkTheScale) {
    CRE_CanvasLayoutStr cl = canvas(1000, 800, 0);
    cl.RegisterMark = true;
    // A frame that holds the drawing at scale 1: 1000 + 2 x (118 + 59) plus the 2-point margin.
    PreviewSheet sheet = previewSheet(cl, {1356, 1156});
    EXPECT_EQ(sheet.markLength, 118);
    EXPECT_EQ(sheet.markGap, 59);
    EXPECT_EQ(sheet.width, 1000);
    EXPECT_EQ(sheet.DrowArea.width - sheet.BleedArea.width, 2 * 177);
    // Every mark starts on the drawing area's edge (or one point inside on the right and top).
    const Rect& da = sheet.DrowArea;
    for (const DrowLineInfoStr& mark : sheet.RegistMarkInfo) {
        const ui::Point from = mark.fromPoint;
        const bool onEdge = from.x == da.x || from.x == da.x + da.width - 1 || from.y == da.y ||
                            from.y == da.y + da.height - 1;
        EXPECT_TRUE(onEdge) << from.x << "," << from.y;
        EXPECT_EQ(std::hypot(mark.toPoint.x - from.x, mark.toPoint.y - from.y) +
                      ((from.x == da.x || from.y == da.y) ? 0 : 1),
                  118);
    }

    // The same canvas in the same frame without marks is drawn larger.
    cl.RegisterMark = false;
    EXPECT_GT(previewSheet(cl, {1356, 1156}).width, 1000);
}

TEST(PreviewSheet, AWideCanvasInATallBoxFollowsTheWidthAndIsCentredVertically) {
    const PreviewSheet sheet = previewSheet(canvas(4000, 1000, 0), {202, 502});
    EXPECT_EQ(sheet.CanvasArea.width, 200);
    EXPECT_EQ(sheet.CanvasArea.height, 50);
    EXPECT_EQ(sheet.CanvasArea.y, 226.5);
}

TEST(PreviewSheet, TheMirrorStripsLieOnePointOutsideTheFaceAndShowItsOutermostPixels) {
    const CRE_CanvasLayoutStr cl = canvas(3000, 2000, 150, 60);
    const PreviewSheet s = previewSheet(cl, {402, 302});
    const auto pieces = previewPieces(s, cl, picture(400, 300), picture(400, 300));
    ASSERT_EQ(pieces.size(), 9u);
    const Rect& ca = s.CanvasArea;
    const Rect& ba = s.BleedArea;
    const double e = s.thickness + s.bleed;
    const double left = ba.x - 1;
    const double right = ca.x + ca.width + 1;
    const double bottom = ba.y - 1;
    const double top = ca.y + ca.height + 1;
    const Rect expected[9] = {
        {left, top, e, e},
        {ca.x, top, ca.width, e},
        {right, top, e, e},
        {left, ca.y, e, ca.height},
        ca,
        {right, ca.y, e, ca.height},
        {left, bottom, e, e},
        {ca.x, bottom, ca.width, e},
        {right, bottom, e, e},
    };
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        EXPECT_EQ(landed(pieces[i]), expected[i]) << "piece " << i;
    }
    // The left strip shows the face picture's leftmost columns, the right strip its rightmost.
    EXPECT_EQ(pieces[3].srcRect.x, pieces[4].srcRect.x);
    EXPECT_EQ(pieces[5].srcRect.x + pieces[5].srcRect.width,
              pieces[4].srcRect.x + pieces[4].srcRect.width);
}

TEST(PreviewSheet, PiecesByWrapKindAndWhichPictureTheyShow) {
    const auto normal = picture(400, 300);
    const auto blurred = picture(400, 300);
    struct Case {
        int32_t wrap;
        double blur;
        std::size_t pieces;
        std::size_t blurredPieces;
    };
    const Case cases[] = {
        {kLayoutMirrorWrap, 0, 9, 0},   {kLayoutMirrorWrap, 20.8, 9, 8},
        {kLayoutImageWrap, 0, 2, 0},    {kLayoutImageWrap, 20.8, 2, 1},
        {kLayoutColorEdge, 20.8, 1, 0}, {7, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.wrap);
        CRE_CanvasLayoutStr cl = canvas(3000, 2000, 150, 0, c.wrap);
        cl.GaussianPix = c.blur;
        const PreviewSheet s = previewSheet(cl, {402, 302});
        const auto pieces = previewPieces(s, cl, normal, blurred);
        ASSERT_EQ(pieces.size(), c.pieces);
        EXPECT_EQ(std::count_if(pieces.begin(), pieces.end(),
                                [&](const PriveImgInfoStr& p) { return p.image == blurred; }),
                  static_cast<std::ptrdiff_t>(c.blurredPieces));
        // The face (the last piece of image wrap, the fifth of mirror wrap) is always sharp.
        if (!pieces.empty()) {
            const std::size_t face = c.wrap == kLayoutMirrorWrap ? 4 : pieces.size() - 1;
            EXPECT_EQ(pieces[face].image, normal);
        }
        // The frame is drawn whatever the wrap kind.
        const ui::Drawing drawing = previewDrawing(s, pieces, cl);
        EXPECT_GE(std::count_if(drawing.ops.begin(), drawing.ops.end(),
                                [](const ui::DrawOp& op) {
                                    return std::holds_alternative<ui::draw::StrokeLines>(op);
                                }),
                  4);
    }
}

TEST(PreviewSheet, ThePictureCoversTheFaceOrTheBleedArea) {
    CRE_CanvasLayoutStr cl = canvas(3000, 2000, 150);
    const PreviewSheet s = previewSheet(cl, {402, 302});
    // A picture of another proportion than the face: 400 x 400 covers 364 x 242 at 364 x 364.
    auto pieces = previewPieces(s, cl, picture(400, 400), picture(400, 400));
    EXPECT_EQ(pieces[4].imageSize, (ui::Size{364, 364}));
    cl.LayoutSelect = kLayoutImageWrap;
    pieces = previewPieces(s, cl, picture(400, 400), picture(400, 400));
    EXPECT_EQ(pieces[0].imageSize, (ui::Size{400, 400}));
}

TEST(PreviewSheet, NoPiecesWithoutBothPictures) {
    const CRE_CanvasLayoutStr cl = canvas(3000, 2000, 150);
    const PreviewSheet s = previewSheet(cl, {402, 302});
    EXPECT_TRUE(previewPieces(s, cl, picture(40, 30), nullptr).empty());
    EXPECT_TRUE(previewPieces(s, cl, nullptr, picture(40, 30)).empty());
}

}  // namespace
}  // namespace layout
