// The executor on layers and pixels: the builder's mirror strips against ImageMagick's mirrored
// edges, resampling and blur against ImageMagick, the fill, the line shape and the layer order.
#include <gtest/gtest.h>

#include "document_codes.h"
#include "document_edits.h"
#include "executor_fixture.h"
#include "support/temporary_folder.h"

namespace layouthost {
namespace {

using testing::ExecutorTest;
using testing::kLayer;
using testing::kNull;
using testing::kTo;
using testing::targetOf;

// The composite of `document` compared with ImageMagick's `operations` on the original pattern.
int differenceFromImageMagick(const Document& original, const Document& document,
                              const std::string& operations) {
    // Sends the original through a PNG file and ImageMagick, then takes the largest difference
    // between that result and the composite on white. The checks are EXPECTs, so a failed write or
    // run is reported and a difference is still returned.
    testsupport::TemporaryFolder folder;
    EXPECT_TRUE(writePng(original, folder / "source.png"));
    EXPECT_TRUE(testing::imageMagick(folder / "source.png", operations, folder / "oracle.png"));
    int width = 0;
    int height = 0;
    const std::vector<Rgba> oracle = testing::readRgb(folder / "oracle.png", &width, &height);
    EXPECT_EQ(width, document.width);
    EXPECT_EQ(height, document.height);
    return testing::largestDifference(document.composite(kWhite), oracle);
}

// Grows the canvas of an 8 x 6 pattern by kDepth on every side to 14 x 12, then fills the new
// border with flipped copies of the picture's own edges. The result must equal ImageMagick's
// mirror mode exactly.
TEST_F(ExecutorTest, TheMirrorStripsMakeImageMagicksMirroredEdges) {
    constexpr int kDepth = 3;
    const Document original = testing::patternDocument(8, 6);
    openPattern(8, 6);
    ASSERT_EQ(playBare("FltI"), kHostOk);
    ASSERT_EQ(backgroundToLayer("Front"), kHostOk);
    ASSERT_EQ(canvasSize(8 + 2 * kDepth, 6 + 2 * kDepth), kHostOk);
    // The bounds are read once, before the strips: merging the strips makes the layer larger, so a
    // later read would no longer describe the original picture.
    const Descriptor layer = read(targetOf(kLayer));
    const Descriptor& bounds = layer.object(id("bounds"))->descriptor;
    const int top = static_cast<int>(bounds.unitFloat(fourCC("Top "))->value);
    const int left = static_cast<int>(bounds.unitFloat(fourCC("Left"))->value);
    const int bottom = static_cast<int>(bounds.unitFloat(fourCC("Btom"))->value);
    const int right = static_cast<int>(bounds.unitFloat(fourCC("Rght"))->value);
    // PixelRect takes left, top, right, bottom, the last two exclusive: 3 + 8 = 11 and 3 + 6 = 9,
    // so the picture sits in the middle of the new canvas.
    ASSERT_EQ((PixelRect{left, top, right, bottom}), (PixelRect{3, 3, 11, 9}));
    const int totalWidth = 8 + 2 * kDepth;
    const int totalHeight = 6 + 2 * kDepth;
    struct Strip {
        PixelRect rect;
        const char* axis;
        int dx;
        int dy;
    };
    // The side strips span the full height of 12, not just the picture's 6 rows, so they take
    // along the bands already merged above and below. That is what fills the four corners.
    const Strip strips[] = {
        {{0, top, totalWidth, top + kDepth}, "Vrtc", 0, -kDepth},
        {{0, bottom - kDepth, totalWidth, bottom}, "Vrtc", 0, kDepth},
        {{right - kDepth, 0, right, totalHeight}, "Hrzn", kDepth, 0},
        {{left, 0, left + kDepth, totalHeight}, "Hrzn", -kDepth, 0},
    };
    // For the first strip, rows 3 to 5 are copied. The flip swaps row 3 with row 5, and the move
    // by -3 puts the old row 3 on row 2, right beside its source, and the old row 5 on row 0.
    for (const Strip& strip : strips) {
        ASSERT_EQ(selectRectangle(strip.rect), kHostOk);
        ASSERT_EQ(playBare("CpTL"), kHostOk);
        ASSERT_EQ(flip(strip.axis), kHostOk);
        ASSERT_EQ(moveBy(strip.dx, strip.dy), kHostOk);
        // Merging within the loop leaves one layer again, so the next copy sees the picture
        // together with the strips made so far.
        ASSERT_EQ(play("Mrg2", Descriptor()), kHostOk);
    }
    const Document& canvas = *application.current();
    ASSERT_EQ(canvas.layers.size(), 1u);
    EXPECT_EQ(canvas.layers[0].name, "Front");
    // The viewport starts at (-3, -3) to match kDepth. The distortion turns by 0 and the point
    // filter mixes no pixels, so ImageMagick only adds the mirrored border and a difference of 0
    // can be demanded.
    EXPECT_EQ(differenceFromImageMagick(original, canvas,
                                        "-set option:distort:viewport 14x12-3-3 -virtual-pixel "
                                        "mirror -filter point -distort SRT 0 +repage"),
              0);
}

// Pairs an executor interpolation with the ImageMagick filter it is held against; tolerance is the
// largest difference accepted.
struct ResizeCase {
    const char* name;
    int width;
    int height;
    int newWidth;
    int newHeight;
    Interpolation interpolation;
    const char* filter;
    int tolerance;
};

class Resize : public ::testing::TestWithParam<ResizeCase> {};

// Resampling matches ImageMagick's resize with the same filter.
TEST_P(Resize, MatchesImageMagick) {
    const ResizeCase& c = GetParam();
    const Document original = testing::patternDocument(c.width, c.height);
    Document document = original;
    ASSERT_EQ(resizeImage(document, c.newWidth, c.newHeight, c.interpolation), kHostOk);
    // The exclamation mark makes ImageMagick take the size literally. Without it the proportions
    // would be kept, 8 x 6 into 13 x 9 would give 12 x 9, and the width check would fail.
    EXPECT_LE(differenceFromImageMagick(original, document,
                                        std::string("-filter ") + c.filter + " -resize " +
                                            std::to_string(c.newWidth) + "x" +
                                            std::to_string(c.newHeight) + "!"),
              c.tolerance);
}

// Nearest copies existing pixels and must agree exactly, while the weighted filters may be off by
// 1. The name becomes the test's suffix, so it has to be unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Cases, Resize,
    ::testing::Values(
        ResizeCase{"BicubicEnlarge", 8, 6, 13, 9, Interpolation::bicubic, "Catrom", 1},
        ResizeCase{"BicubicReduce", 16, 12, 5, 4, Interpolation::bicubic, "Catrom", 1},
        ResizeCase{"BilinearEnlarge", 8, 6, 11, 10, Interpolation::bilinear, "Triangle", 1},
        ResizeCase{"NearestReduce", 16, 12, 6, 5, Interpolation::nearest, "Point", 0}),
    [](const auto& info) { return std::string(info.param.name); });

// An empty width or height stands for a dimension that was not given.
struct SizeCase {
    const char* name;
    std::optional<double> width;
    std::optional<double> height;
    bool constrain;
    int expectedWidth;
    int expectedHeight;
};

class ImageSizeTarget : public ::testing::TestWithParam<SizeCase> {};

// All cases start from 64 x 48, so the constrained results keep the ratio 4 to 3.
TEST_P(ImageSizeTarget, FollowsTheConstrainFlag) {
    const SizeCase& c = GetParam();
    const Document document = testing::patternDocument(64, 48);
    const ImageSize size = imageSizeTarget(document, c.width, c.height, c.constrain);
    EXPECT_EQ(size.width, c.expectedWidth);
    EXPECT_EQ(size.height, c.expectedHeight);
}

// With one dimension given, the other follows: 90 high gives 64 * 90 / 48 = 120 wide, and 10 wide
// gives 7.5, rounded up to 8. With both given, the smaller scale wins: 400 x 150 allows 6.25 and
// 3.125, so the result is 200 x 150. Unconstrained, a missing dimension keeps its old value.
INSTANTIATE_TEST_SUITE_P(
    Cases, ImageSizeTarget,
    ::testing::Values(SizeCase{"HeightDecides", std::nullopt, 90.0, true, 120, 90},
                      SizeCase{"WidthDecidesRounded", 100.0, std::nullopt, true, 100, 75},
                      SizeCase{"OddHalfRoundsUp", 10.0, std::nullopt, true, 10, 8},
                      SizeCase{"FitWithinBoth", 400.0, 400.0, true, 400, 300},
                      SizeCase{"FitWithinTall", 400.0, 150.0, true, 200, 150},
                      SizeCase{"UnconstrainedKeepsTheOther", 30.0, std::nullopt, false, 30, 48},
                      SizeCase{"UnconstrainedBoth", 30.0, 20.0, false, 30, 20}),
    [](const auto& info) { return std::string(info.param.name); });

// Height 96 doubles 48, so the constrained width becomes 128 although the descriptor holds no
// width.
TEST_F(ExecutorTest, ImageSizeWithOneDimensionKeepsProportionsAndSetsTheResolution) {
    openPattern(64, 48);
    Descriptor d;
    d.putUnitFloat(fourCC("Rslt"), fourCC("#Rsl"), 300.0)
        .putUnitFloat(fourCC("Hght"), fourCC("#Pxl"), 96.0)
        .putBoolean(fourCC("CnsP"), true)
        .putBoolean(id("scaleStyles"), true)
        .putEnumerated(fourCC("Intr"), fourCC("Intp"), fourCC("Bcbc"));
    ASSERT_EQ(play("ImgS", d), kHostOk);
    EXPECT_EQ(application.current()->width, 128);
    EXPECT_EQ(application.current()->height, 96);
    EXPECT_EQ(application.current()->resolution, 300.0);
    // An angle is no unit for a width. The event has to be refused before anything changes, hence
    // the second look at the width of 128.
    Descriptor bad;
    bad.putUnitFloat(fourCC("Wdth"), fourCC("#Ang"), 3.0);
    EXPECT_EQ(play("ImgS", bad), kHostErrorParameter);
    EXPECT_EQ(application.current()->width, 128);
}

// The radius of the event corresponds to ImageMagick's sigma; the 0 in 0x1.5 lets ImageMagick
// choose the kernel size itself.
TEST_F(ExecutorTest, BlurMatchesImageMagickAndStaysInsideTheSelection) {
    constexpr double kRadius = 1.5;
    const Document original = testing::patternDocument(12, 12);
    Document& document = openPattern(12, 12);
    Descriptor blur;
    blur.putUnitFloat(fourCC("Rds "), fourCC("#Pxl"), kRadius);
    ASSERT_EQ(play("GsnB", blur), kHostOk);
    EXPECT_LE(differenceFromImageMagick(original, document, "-gaussian-blur 0x1.5"), 2);

    Document& framed = openPattern(12, 12);
    // Selecting the inner 6 x 6 square and inverting leaves the frame around it selected, so the
    // blur may change the frame but not one pixel of the square.
    ASSERT_EQ(selectRectangle({3, 3, 9, 9}), kHostOk);
    ASSERT_EQ(playBare("Invs"), kHostOk);
    ASSERT_EQ(play("GsnB", blur), kHostOk);
    ASSERT_EQ(playBare("Invs"), kHostOk);
    ASSERT_EQ(deselect(), kHostOk);
    for (int y = 0; y < 12; ++y) {
        for (int x = 0; x < 12; ++x) {
            const bool inside = x >= 3 && x < 9 && y >= 3 && y < 9;
            if (inside) {
                EXPECT_EQ(testing::shown(framed, x, y), testing::patternAt(x, y));
            }
        }
    }
    // Without this check the loop above would also pass if the blur had done nothing.
    EXPECT_NE(testing::shown(framed, 0, 5), testing::patternAt(0, 5)) << "the frame is blurred";
    EXPECT_EQ(playBare("Invs"), kHostErrorUnavailable) << "nothing selected to invert";
}

// Builds a fill event with the foreground colour at full opacity, starting from the point (x, y)
// in pixels. Tolerance and contiguous decide which pixels count as matching.
Descriptor fillFrom(double x, double y, int tolerance, bool contiguous) {
    Descriptor point;
    point.putUnitFloat(fourCC("Hrzn"), fourCC("#Pxl"), x)
        .putUnitFloat(fourCC("Vrtc"), fourCC("#Pxl"), y);
    Descriptor d;
    d.putObject(fourCC("From"), fourCC("Pnt "), std::move(point))
        .putInteger(fourCC("Tlrn"), tolerance)
        .putBoolean(fourCC("Mrgd"), false)
        .putEnumerated(fourCC("Usng"), fourCC("FlCn"), fourCC("FrgC"))
        .putBoolean(fourCC("AntA"), true)
        .putUnitFloat(fourCC("Opct"), fourCC("#Prc"), 100.0)
        .putBoolean(fourCC("Cntg"), contiguous);
    return d;
}

// The new layer is empty, so each selected pixel matches the one under the starting point (2, 3),
// and the fill covers exactly the selection.
TEST_F(ExecutorTest, FillPaintsTheSelectionOfANewLayerAndReordersIt) {
    openPattern(10, 8);
    ASSERT_EQ(backgroundToLayer("Front"), kHostOk);
    Descriptor make;
    Descriptor named;
    named.putString(fourCC("Nm  "), "Side");
    make.putReference(kNull, Reference().putClass(kLayer)).putObject(fourCC("Usng"), kLayer, named);
    ASSERT_EQ(play("Mk  ", make), kHostOk);
    ASSERT_EQ(setForeground(10, 20, 30), kHostOk);
    ASSERT_EQ(selectRectangle({1, 2, 9, 7}), kHostOk);
    ASSERT_EQ(play("Fl  ", fillFrom(2, 3, 20, false)), kHostOk);
    const Document& document = *application.current();
    const Layer& side = document.targetLayer();
    ASSERT_EQ(side.name, "Side");
    EXPECT_EQ(side.contentBounds(), (PixelRect{1, 2, 9, 7}));
    EXPECT_EQ(side.at(5, 5), (Rgba{10, 20, 30, kOpaque}));

    // Index 0 is the bottom of the stack. The layers are looked up again after the move, since the
    // reference taken before it may no longer mean the same layer.
    Descriptor toBottom;
    toBottom.putReference(kNull, Reference().putName(kLayer, "Side"))
        .putReference(kTo, Reference().putIndex(kLayer, 0))
        .putBoolean(fourCC("Adjs"), false);
    ASSERT_EQ(play("move", toBottom), kHostOk);
    EXPECT_EQ(document.layers[0].name, "Side");
    EXPECT_EQ(document.layers[1].name, "Front");
    EXPECT_EQ(document.targetLayer().name, "Side") << "the moved layer stays current";
}

TEST_F(ExecutorTest, ContiguousFillStopsAtPixelsBeyondTheTolerance) {
    Document& document = openPattern(6, 1);
    // One black pixel at column 3 splits the white row into columns 0 to 2 and 4 to 5.
    for (int x = 0; x < 6; ++x) {
        document.layers[0].at(x, 0) = x == 3 ? Rgba{0, 0, 0, kOpaque} : kWhite;
    }
    ASSERT_EQ(setForeground(255, 0, 0), kHostOk);
    // The point (0.5, 0.5) falls into pixel 0. The fill runs through column 2 and stops at the
    // black pixel, so column 4 stays white until the next fill.
    ASSERT_EQ(play("Fl  ", fillFrom(0.5, 0.5, 20, true)), kHostOk);
    const Rgba red{255, 0, 0, kOpaque};
    EXPECT_EQ(document.layers[0].at(2, 0), red);
    EXPECT_EQ(document.layers[0].at(3, 0), (Rgba{0, 0, 0, kOpaque}));
    EXPECT_EQ(document.layers[0].at(4, 0), kWhite);
    ASSERT_EQ(play("Fl  ", fillFrom(5, 0, 20, false)), kHostOk);
    EXPECT_EQ(document.layers[0].at(4, 0), red);
    // Columns run from 0 to 5, so 6 is the first position outside.
    EXPECT_EQ(play("Fl  ", fillFrom(6, 0, 20, false)), kHostErrorParameter) << "off the canvas";
}

// Builds the event that makes a line shape. The end points are in points and depend on the
// document's resolution, while the width of 2 is in pixels and does not.
Descriptor lineFrom(HostTypeID contentLayer, HostTypeID solid, double x1, double y1, double x2,
                    double y2) {
    auto point = [](double x, double y) {
        Descriptor p;
        p.putUnitFloat(fourCC("Hrzn"), fourCC("#Rlt"), x)
            .putUnitFloat(fourCC("Vrtc"), fourCC("#Rlt"), y);
        return p;
    };
    Descriptor line;
    line.putObject(fourCC("Strt"), fourCC("Pnt "), point(x1, y1))
        .putObject(fourCC("End "), fourCC("Pnt "), point(x2, y2))
        .putUnitFloat(fourCC("Wdth"), fourCC("#Pxl"), 2.0);
    Descriptor content;
    content.putClass(fourCC("Type"), solid).putObject(fourCC("Shp "), fourCC("Ln  "), line);
    Descriptor d;
    d.putReference(kNull, Reference().putClass(contentLayer))
        .putObject(fourCC("Usng"), contentLayer, content);
    return d;
}

TEST_F(ExecutorTest, TheLineShapeCoversThePixelsWhoseCentresLieOnIt) {
    Document& document = openPattern(12, 10);
    document.resolution = 144.0;  // two pixels a point
    ASSERT_EQ(setForeground(0, 0, 0), kHostOk);
    // From (8, 4) to (2, 4) in pixels, two pixels wide: rows 3 and 4, columns 2 ... 7.
    ASSERT_EQ(play("Mk  ", lineFrom(id("contentLayer"), id("solidColorLayer"), 4, 2, 1, 2)),
              kHostOk);
    const Layer& shape = document.targetLayer();
    EXPECT_EQ(shape.name.rfind("Shape ", 0), 0u);
    // The line covers y from 3 to 5 and x from 2 to 8. The centres 3.5 and 4.5 lie inside, and so
    // do 2.5 to 7.5. Drawing from right to left makes no difference.
    EXPECT_EQ(shape.contentBounds(), (PixelRect{2, 3, 8, 5}));
    EXPECT_EQ(shape.at(5, 4), (Rgba{0, 0, 0, kOpaque}));
    // A vertical line from (3, 1) to (3, 9): columns 2 and 3.
    ASSERT_EQ(play("Mk  ", lineFrom(id("contentLayer"), id("solidColorLayer"), 1.5, 0.5, 1.5, 4.5)),
              kHostOk);
    EXPECT_EQ(document.targetLayer().contentBounds(), (PixelRect{2, 1, 4, 9}));
    // The opened layer and one new layer for each of the two lines.
    EXPECT_EQ(document.layers.size(), 3u);
}

// A freshly opened pattern has a single background layer, so there is nothing to merge into and
// nothing that may move.
TEST_F(ExecutorTest, MergeDownNeedsALayerBelowAndTheBackgroundCannotMove) {
    openPattern(4, 4);
    EXPECT_EQ(play("Mrg2", Descriptor()), kHostErrorUnavailable);
    EXPECT_EQ(moveBy(1, 0), kHostErrorUnavailable);
    Descriptor rename;
    Descriptor named;
    named.putString(fourCC("Nm  "), "Renamed");
    rename.putReference(kNull, targetOf(kLayer)).putObject(kTo, kLayer, named);
    ASSERT_EQ(play("setd", rename), kHostOk);
    EXPECT_EQ(application.current()->targetLayer().name, "Renamed");
    // Renaming did not turn the background into an ordinary layer, so this conversion still
    // succeeds. The second one finds no background any more.
    ASSERT_EQ(backgroundToLayer("Front"), kHostOk);
    EXPECT_EQ(backgroundToLayer("Again"), kHostErrorNoSuchObject);
}

}  // namespace
}  // namespace layouthost
