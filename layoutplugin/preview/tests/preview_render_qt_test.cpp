// The layout preview rendered offscreen as the dialog's drawing view paints it, from the pictures
// the executing stand-in host made of a photograph of two gradients, probed as pixels.
#include <QImage>
#include <cstdlib>

#include "actions/unit_conversion.h"
#include "preview_host_fixture.h"
#include "suites/four_char_code.h"
#include "ui/drawing_view.h"

namespace layout::previewtest {
namespace {

using namespace layout::literals;

constexpr double kFrameWidth = 402;
constexpr double kFrameHeight = 302;
// Both drawn from the same picture with the same sampling: a mirrored strip matches its face
// column within rounding.
constexpr int kTolerance = 3;

struct Rgb {
    int red, green, blue;
};

class PreviewRenderTest : public PreviewHostTest {
  protected:
    void SetUp() override {
        ASSERT_EQ(load(), kLayoutNoError);
        ASSERT_TRUE(preview.hasPictures());
        cl.newDocInfo.SizeUnit = kUnitPixels;
        cl.newDocInfo.WidthSize = 3000;
        cl.newDocInfo.HeightSize = 2250;
        cl.newDocInfo.dpi = 300;
        cl.sizeUnit = kUnitPixels;
        preview.initPreviewArea(&document, &cl);
        preview.setFrame({0, 0, kFrameWidth, kFrameHeight});
    }

    QImage render() {
        preview.loadPrevImages();
        return ui::renderDrawing(port.windows[kWindow].controls[kView].drawing,
                                 {kFrameWidth, kFrameHeight});
    }

    CRE_CanvasLayoutStr cl{};
};

// The pixel at column x, row y counted from the bottom, as the preview counts.
Rgb at(const QImage& image, int x, int y) {
    const QRgb pixel = image.pixel(x, image.height() - 1 - y);
    return {qRed(pixel), qGreen(pixel), qBlue(pixel)};
}

bool near(Rgb a, Rgb b, int tolerance) {
    return std::abs(a.red - b.red) <= tolerance && std::abs(a.green - b.green) <= tolerance &&
           std::abs(a.blue - b.blue) <= tolerance;
}

int cyanPixels(const QImage& image) {
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            count += near(at(image, x, y), {0, 255, 255}, 0) ? 1 : 0;
        }
    }
    return count;
}

TEST_F(PreviewRenderTest, FoldGuidesOnlyWhenTheSidesHaveAThickness) {
    for (const double thickness : {0.0, 150.0}) {
        SCOPED_TRACE(thickness);
        cl.cvThickness = thickness;
        const QImage shown = render();
        if (thickness == 0) {
            EXPECT_EQ(cyanPixels(shown), 0);
            EXPECT_EQ(preview.sheet().DrowArea, preview.sheet().CanvasArea);
        } else {
            EXPECT_GT(cyanPixels(shown), 0);
        }
    }
}

TEST_F(PreviewRenderTest, TheBlackEdgeMakesTheSidesBlackAndKeepsTheFace) {
    cl.LayoutSelect = kLayoutColorEdge;
    cl.FillColor = true;
    cl.newDocInfo.BGenum = "BckC"_id;
    cl.cvThickness = 150;
    const QImage shown = render();
    const PreviewSheet& s = preview.sheet();
    const int middleY = static_cast<int>(s.CanvasArea.y + s.CanvasArea.height / 2);
    const int middleX = static_cast<int>(s.CanvasArea.x + s.CanvasArea.width / 2);
    const int side = static_cast<int>(s.thickness / 2);
    for (const auto& [x, y] :
         {std::pair{static_cast<int>(s.ThikArea.x) + side, middleY},
          std::pair{static_cast<int>(s.CanvasArea.x + s.CanvasArea.width) + side, middleY},
          std::pair{middleX, static_cast<int>(s.ThikArea.y) + side},
          std::pair{middleX, static_cast<int>(s.CanvasArea.y + s.CanvasArea.height) + side}}) {
        EXPECT_TRUE(near(at(shown, x, y), {0, 0, 0}, 0)) << x << "," << y;
    }
    // The face shows the photograph: more red to the right.
    const Rgb centre = at(shown, middleX, middleY);
    EXPECT_FALSE(near(centre, {0, 0, 0}, 20));
    EXPECT_GT(at(shown, middleX + 100, middleY).red, centre.red + 40);
    // Nothing is painted outside the drawing area.
    EXPECT_TRUE(near(at(shown, 0, 0), {255, 255, 255}, 0));
}

TEST_F(PreviewRenderTest, AMirroredStripIsTheFacesEdgeFlipped) {
    cl.LayoutSelect = kLayoutMirrorWrap;
    cl.cvThickness = 150;
    cl.cvBleed = 60;
    const QImage shown = render();
    const PreviewSheet& s = preview.sheet();
    const int e = static_cast<int>(s.thickness + s.bleed);
    ASSERT_GT(e, 8);
    // The fold lies between pixel columns c - 1 and c (rows r - 1 and r); column c + q of the face
    // shows again at c - 1 - q. The fold's own guide column and the frame's are left out.
    const int c = static_cast<int>(s.CanvasArea.x);
    const int r = static_cast<int>(s.CanvasArea.y);
    const int middleY = r + static_cast<int>(s.CanvasArea.height / 2);
    const int middleX = c + static_cast<int>(s.CanvasArea.width / 2);
    for (int q = 1; q < e - 1; ++q) {
        EXPECT_TRUE(near(at(shown, c - 1 - q, middleY), at(shown, c + q, middleY), kTolerance))
            << "left strip column " << q;
        EXPECT_TRUE(near(at(shown, middleX, r - 1 - q), at(shown, middleX, r + q), kTolerance))
            << "bottom strip row " << q;
    }
    // The gradient makes the flip visible: red grows to the right over the face, so it grows
    // outward (to the left) over the left strip.
    EXPECT_GT(at(shown, c - e + 1, middleY).red, at(shown, c - 2, middleY).red + 10);
    EXPECT_GT(at(shown, c + e - 2, middleY).red, at(shown, c + 1, middleY).red + 10);
}

}  // namespace
}  // namespace layout::previewtest
