// The canvas builder on the executing host, its pictures checked against ImageMagick: the mirror
// wrap against ImageMagick's mirrored edge pixels, the image wrap against its resize and crop,
// colour and white edges, the registration marks' pixels, and the blurred edge types.
#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>

#include "actions/document_actions.h"
#include "canvas_builder_fixture.h"
#include "document_executor.h"
#include "document_file.h"
#include "export_recorder.h"
#include "support/temporary_folder.h"

namespace layout::testing_builder {
namespace {

using layouthost::PixelRect;
using layouthost::Rgba;

constexpr int kSourceWidth = 64;
constexpr int kSourceHeight = 48;
constexpr const char* kConvert = "convert-im6.q16";
constexpr const char* kPrintMenuTitle = "Stratoline Print...";

// A path as one word of a shell command.
std::string quoted(const std::filesystem::path& path) {
    return std::string("'").append(path.string()).append("'");
}

// An image of the given size as ImageMagick writes it: RGB samples, rows top first.
struct RgbImage {
    int width = 0;
    int height = 0;
    std::vector<Rgba> pixels;
    Rgba at(int x, int y) const { return pixels[static_cast<std::size_t>(y * width + x)]; }
};

class CanvasOnExecutingHost : public CanvasBuilderTest {
  protected:
    CanvasOnExecutingHost() : executor(application, host.registry()) {
        host.setExecutor(&executor);
        source = folder / "harbour.png";
        // Every pixel a colour of its own from its coordinates, so that a pixel taken from the
        // wrong place shows.
        run(std::string(kConvert) + " -size " + std::to_string(kSourceWidth) + "x" +
            std::to_string(kSourceHeight) +
            " xc: -channel R -fx 'i/w' -channel G -fx 'j/h' -channel B"
            " -fx '((i*7+j*13)%17)/17' +channel -depth 8 'PNG24:" +
            source.string() + "'");
        std::string error;
        sourceDocument = layouthost::openImageFile(application, source, &error);
        EXPECT_NE(sourceDocument, nullptr) << error;
        sourcePixels = convert(quoted(source), kSourceWidth, kSourceHeight);
    }

    static void run(const std::string& command) {
        ASSERT_EQ(std::system(command.c_str()), 0) << command;
    }

    // What ImageMagick makes of `arguments` (input and operations), as RGB of the given size.
    RgbImage convert(const std::string& arguments, int width, int height) {
        const std::filesystem::path raw = folder / "expected.rgb";
        run(std::string(kConvert) + " " + arguments + " -depth 8 'rgb:" + raw.string() + "'");
        std::ifstream in(raw, std::ios::binary);
        const std::vector<unsigned char> bytes{std::istreambuf_iterator<char>(in), {}};
        RgbImage image{width, height, {}};
        EXPECT_EQ(bytes.size(), static_cast<std::size_t>(width * height * 3));
        for (std::size_t i = 0; i + 2 < bytes.size(); i += 3) {
            image.pixels.push_back({bytes[i], bytes[i + 1], bytes[i + 2], layouthost::kOpaque});
        }
        return image;
    }

    // The canvas document's composite over white.
    RgbImage canvasComposite() {
        const layouthost::Document* canvas = application.current();
        return {canvas->width, canvas->height, canvas->composite(layouthost::kWhite)};
    }

    // A canvas choice whose front face is the source as it stands, neither scaled nor moved.
    static CanvasChoice unscaled(double thickness, double bleed) {
        CanvasChoice choice;
        choice.resolution = 72;
        choice.frontWidth = choice.sourceWidth = kSourceWidth;
        choice.frontHeight = choice.sourceHeight = kSourceHeight;
        choice.thickness = thickness;
        choice.bleed = bleed;
        choice.offsetV = 0;
        choice.fit = false;
        return choice;
    }

    int32_t build(EdgeType type, const CanvasChoice& choice) {
        sourceDocument->resolution = choice.resolution;
        return CreateCanvasImage(canvasLayout(type, choice), nullptr, nullptr);
    }

    // The pixels of the front face of a canvas with sides `depth` deep equal the source's.
    void expectSourceFront(const RgbImage& canvas, int depth) {
        int differing = 0;
        for (int y = 0; y < kSourceHeight; ++y) {
            for (int x = 0; x < kSourceWidth; ++x) {
                differing += canvas.at(x + depth, y + depth) == sourcePixels.at(x, y) ? 0 : 1;
            }
        }
        EXPECT_EQ(differing, 0) << "front pixels that differ from the source";
    }

    testsupport::TemporaryFolder folder;
    layouthost::Application application;
    layouthost::DocumentExecutor executor;
    std::filesystem::path source;
    layouthost::Document* sourceDocument = nullptr;
    RgbImage sourcePixels;
};

// Pixels of `image` inside `frame` that are not `colour`, outside `inner`.
int pixelsOtherThan(const RgbImage& image, Rgba colour, const PixelRect& inner) {
    int count = 0;
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            count += !inner.contains(x, y) && !(image.at(x, y) == colour) ? 1 : 0;
        }
    }
    return count;
}

TEST_F(CanvasOnExecutingHost, MirrorWrapEqualsImageMagicksMirroredEdges) {
    constexpr int kDepth = 8;
    ASSERT_EQ(build(EdgeType::MirrorWrap, unscaled(kDepth, 0)), 0);

    const RgbImage canvas = canvasComposite();
    ASSERT_EQ(canvas.width, kSourceWidth + 2 * kDepth);
    ASSERT_EQ(canvas.height, kSourceHeight + 2 * kDepth);
    const RgbImage expected =
        convert(quoted(source)
                    .append(" -set option:distort:viewport ")
                    .append(std::to_string(canvas.width))
                    .append("x")
                    .append(std::to_string(canvas.height))
                    .append("-8-8 -virtual-pixel Mirror -filter Point -distort SRT 0 +repage"),
                canvas.width, canvas.height);
    int differing = 0;
    for (std::size_t i = 0; i < canvas.pixels.size(); ++i) {
        differing += canvas.pixels[i] == expected.pixels[i] ? 0 : 1;
    }
    EXPECT_EQ(differing, 0);
    // One layer "Side" in the canvas document, and the source left as it was.
    ASSERT_EQ(application.current()->layers.size(), 1u);
    EXPECT_EQ(application.current()->layers[0].name, kCanvasSideLayer);
    EXPECT_EQ(application.documents().size(), 2u);
    EXPECT_EQ(sourceDocument->composite(layouthost::kWhite), sourcePixels.pixels);
}

// The image wrap scales the source to cover the front face and both sides (40 × 30 with sides 8
// deep: 56 × 46; the height decides, 64 × 48 becomes 61 × 46), moves it 3 pixels left to centre
// it and crops it to the canvas. Two bicubic (Catmull-Rom) resamplers round differently, so each
// sample may differ by 2 levels of 255.
TEST_F(CanvasOnExecutingHost, ImageWrapMatchesImageMagicksResizeAndCrop) {
    constexpr int kTolerance = 2;
    CanvasChoice choice = unscaled(6, 2);
    choice.frontWidth = 40;
    choice.frontHeight = 30;
    choice.offsetH = -3;
    ASSERT_EQ(build(EdgeType::ImageWrap, choice), 0);

    const RgbImage canvas = canvasComposite();
    ASSERT_EQ(canvas.width, 56);
    ASSERT_EQ(canvas.height, 46);
    const RgbImage expected = convert(
        quoted(source).append(" -filter Catrom -resize '61x46!' -crop 56x46+3+0 +repage"), 56, 46);
    int largest = 0;
    for (std::size_t i = 0; i < canvas.pixels.size(); ++i) {
        const Rgba a = canvas.pixels[i];
        const Rgba b = expected.pixels[i];
        largest =
            std::max({largest, std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
    }
    EXPECT_LE(largest, kTolerance);
    ASSERT_EQ(application.current()->layers.size(), 1u);
    EXPECT_EQ(application.current()->layers[0].name, kCanvasSideLayer);
}

// Colour edges: every pixel outside the front face is exactly the edge colour, and the front is
// the source, untouched.
TEST_F(CanvasOnExecutingHost, ColourEdgesAreExactAroundAnIdenticalFront) {
    const struct {
        EdgeType type;
        Rgba colour;
    } cases[] = {
        {EdgeType::SolidColour, {kChosenRed, kChosenGreen, kChosenBlue, layouthost::kOpaque}},
        {EdgeType::Black, {0, 0, 0, layouthost::kOpaque}},
    };
    constexpr int kDepth = 8;
    for (const auto& c : cases) {
        SCOPED_TRACE(edgeTypeName(c.type));
        ASSERT_EQ(build(c.type, unscaled(6, 2)), 0);
        const RgbImage canvas = canvasComposite();
        ASSERT_EQ(canvas.width, kSourceWidth + 2 * kDepth);
        const PixelRect front{kDepth, kDepth, kDepth + kSourceWidth, kDepth + kSourceHeight};
        EXPECT_EQ(pixelsOtherThan(canvas, c.colour, front), 0);
        expectSourceFront(canvas, kDepth);
        const auto& layers = application.current()->layers;
        ASSERT_EQ(layers.size(), 2u);
        EXPECT_EQ(layers[0].name, kCanvasSideLayer);
        EXPECT_EQ(layers[1].name, kCanvasFrontLayer);
        ASSERT_EQ(PEDocClose(), 0);
    }
}

// The white edge adds no layer: the print plug-in's export of the canvas, over white, shows
// white sides around the source.
TEST_F(CanvasOnExecutingHost, WhiteEdgesAreWhiteInTheExportedComposite) {
    constexpr int kDepth = 8;
    layouthost::ExportRecorder recorder(folder.path());
    application.registerExportPlugIn({"File", "Print"}, kPrintMenuTitle, recorder.plugIn());
    ASSERT_EQ(build(EdgeType::White, unscaled(6, 2)), 0);

    ASSERT_EQ(PERunPrintPlugIn(kPrintMenuTitle), 0);

    ASSERT_EQ(recorder.files().size(), 1u);
    const int width = kSourceWidth + 2 * kDepth;
    const int height = kSourceHeight + 2 * kDepth;
    const RgbImage exported = convert(quoted(recorder.files()[0]), width, height);
    const PixelRect front{kDepth, kDepth, kDepth + kSourceWidth, kDepth + kSourceHeight};
    EXPECT_EQ(pixelsOtherThan(exported, layouthost::kWhite, front), 0);
    expectSourceFront(exported, kDepth);
    ASSERT_EQ(application.current()->layers.size(), 1u);
    EXPECT_EQ(application.current()->layers[0].name, kCanvasFrontLayer);
}

// At 300 ppi the marks are 118 pixels long, 59 pixels beyond the bleed, 2 pixels wide; the canvas
// grows by 177 pixels on each side. Sides 6 + 2 deep around the 64 × 48 front put the face at
// 185 ... 249 across and 185 ... 233 down.
TEST_F(CanvasOnExecutingHost, RegistrationMarksAreBlackAtTheirSixteenPositions) {
    CanvasChoice choice = unscaled(6, 2);
    choice.resolution = 300;
    choice.marks = true;
    ASSERT_EQ(build(EdgeType::White, choice), 0);

    const RgbImage canvas = canvasComposite();
    ASSERT_EQ(canvas.width, 64 + 16 + 354);
    ASSERT_EQ(canvas.height, 48 + 16 + 354);
    constexpr int kLength = 118;
    const int rows[] = {185, 233, 179, 239};     // face edges, then fold lines
    const int columns[] = {185, 249, 179, 255};  // likewise
    const int outside = 6 + 59 + 2;
    const Rgba black{0, 0, 0, layouthost::kOpaque};
    // A horizontal mark from x0 towards x0 + direction × length on the line y covers rows y - 1
    // and y; the gap before it stays white.
    const auto expectMark = [&](int x0, int y0, int dx, int dy, const std::string& which) {
        for (int along : {2, kLength / 2, kLength - 3}) {
            const int x = x0 + dx * along;
            const int y = y0 + dy * along;
            const bool horizontal = dy == 0;
            EXPECT_EQ(canvas.at(horizontal ? x : x - 1, horizontal ? y - 1 : y), black) << which;
            EXPECT_EQ(canvas.at(x, y), black) << which << " at " << along;
        }
        EXPECT_EQ(canvas.at(x0 - dx * 6 + (dy != 0 ? 3 : 0), y0 - dy * 6 + (dx != 0 ? 3 : 0)),
                  layouthost::kWhite)
            << which << " gap";
    };
    for (int i = 0; i < 4; ++i) {
        const std::string n = std::to_string(i);
        expectMark(185 - outside, rows[i], -1, 0, "left " + n);
        expectMark(249 + outside, rows[i], 1, 0, "right " + n);
        expectMark(columns[i], 185 - outside, 0, -1, "top " + n);
        expectMark(columns[i], 233 + outside, 0, 1, "bottom " + n);
    }
    // Nothing but the marks in the margin: black only on the 16 lines.
    int blackPixels = 0;
    for (const Rgba& pixel : canvas.pixels) {
        blackPixels += pixel == black ? 1 : 0;
    }
    EXPECT_GE(blackPixels, 16 * kLength * 2);
    EXPECT_LE(blackPixels, 16 * (kLength + 2) * 2);
}

// A blurred edge type softens the sides and bleed only: the front is the sharp type's front.
TEST_F(CanvasOnExecutingHost, BlurredEdgesChangeTheSidesAndLeaveTheFront) {
    const struct {
        EdgeType sharp;
        EdgeType blurred;
    } cases[] = {{EdgeType::MirrorWrap, EdgeType::MirrorWrapBlurred},
                 {EdgeType::ImageWrap, EdgeType::ImageWrapBlurred}};
    constexpr int kDepth = 8;
    for (const auto& c : cases) {
        SCOPED_TRACE(edgeTypeName(c.blurred));
        ASSERT_EQ(build(c.sharp, unscaled(6, 2)), 0);
        const RgbImage sharp = canvasComposite();
        ASSERT_EQ(PEDocClose(), 0);
        ASSERT_EQ(build(c.blurred, unscaled(6, 2)), 0);
        const RgbImage blurred = canvasComposite();
        ASSERT_EQ(PEDocClose(), 0);
        ASSERT_EQ(sharp.width, blurred.width);
        ASSERT_EQ(sharp.height, blurred.height);

        const PixelRect front{kDepth, kDepth, sharp.width - kDepth, sharp.height - kDepth};
        int frontDiffering = 0;
        int sidesDiffering = 0;
        for (int y = 0; y < sharp.height; ++y) {
            for (int x = 0; x < sharp.width; ++x) {
                const bool same = sharp.at(x, y) == blurred.at(x, y);
                (front.contains(x, y) ? frontDiffering : sidesDiffering) += same ? 0 : 1;
            }
        }
        EXPECT_EQ(frontDiffering, 0);
        const int sidePixels = sharp.width * sharp.height - front.width() * front.height();
        EXPECT_GT(sidesDiffering, sidePixels / 2);
    }
}

// A failed or cancelled build leaves the host as it found it: the copy closed, the source current
// and unchanged, the tabs preference as it was.
TEST_F(CanvasOnExecutingHost, FailureOrCancelLeavesTheHostAsItWas) {
    const struct {
        const char* name;
        const char* failingEvent;
        int cancelAtTurn;
        int32_t result;
    } cases[] = {
        {"out of memory while scaling", "ImgS", 0, kLayoutOutOfMemory},
        {"refused merge", "Mrg2", 0, -1708},
        {"cancel after the copy", nullptr, 1, kLayoutUserCancelled},
        {"cancel while mirroring the first strip", nullptr, 12, kLayoutUserCancelled},
    };
    CanvasChoice choice = unscaled(6, 2);
    choice.fit = true;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.failingEvent != nullptr) {
            host.failEvent(fourCC(c.failingEvent), static_cast<HostError>(c.result));
        }
        int32_t cancel = 0;
        ScriptedSession session(cancel, c.cancelAtTurn);
        sourceDocument->resolution = choice.resolution;

        EXPECT_EQ(CreateCanvasImage(canvasLayout(EdgeType::MirrorWrap, choice), &cancel, &session),
                  c.result);

        ASSERT_EQ(application.documents().size(), 1u);
        EXPECT_EQ(application.current(), sourceDocument);
        EXPECT_EQ(sourceDocument->composite(layouthost::kWhite), sourcePixels.pixels);
        EXPECT_TRUE(application.openNewDocsAsTabs);
        host.clearFailures();
    }
}

}  // namespace
}  // namespace layout::testing_builder
