// The preview's byte work: conversion into RGB by colour type, mirroring, sharpening with the
// unsharp mask's neighbours, colour management and its failures, the roll turn and the crop part.
#include "preview/preview_pipeline.h"

#include <gtest/gtest.h>

#include <cstring>
#include <numeric>
#include <vector>

#include "rastercore/result_codes.h"

namespace preview {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Kept as the signed 32-bit type the colour step returns, so that it can be assigned to
// colorResult as it stands.
constexpr std::int32_t kColourFailure = static_cast<std::int32_t>(rastercore::kPlgColorManagement);

// The values run up by one from first and would wrap to 0 after 255. The images built from it here
// are at most 100 bytes, so each byte value in them occurs once and a misplaced sample shows.
Bytes countingBytes(std::size_t count, std::uint8_t first = 1) {
    Bytes bytes(count);
    std::iota(bytes.begin(), bytes.end(), first);
    return bytes;
}

// Steps that record the calls and act as identities, or fail where asked.
struct RecordingSteps {
    // Holds only whether each neighbour row was given, not its pointer, since the rows belong to
    // the pipeline and may be gone once the call returns.
    struct UnsharpCall {
        std::int32_t strength;
        bool previous;
        bool next;
        std::uint32_t width;
    };
    // The counters are never reset, so a recorder used for two conversions adds up both.
    int toRgbCalls = 0;
    std::uint32_t toRgbSize = 0;
    int colorCalls = 0;
    std::vector<UnsharpCall> unsharpCalls;
    // Success is 0 for toRgb and colorManage but 1 for unsharp, where 0 makes the row fail.
    std::int32_t toRgbResult = 0;
    std::int32_t colorResult = 0;
    int unsharpResult = 1;
    // The colour management inverts the samples, so that its part shows in the result.
    bool invertColors = false;

    // The lambdas hold this, so the recorder must outlive the returned steps and not be moved
    // meanwhile. They read the result fields when called, so a test may set those before or after
    // taking the steps.
    PipelineSteps steps() {
        PipelineSteps s;
        s.toRgb = [this](ColorDataRec& data) {
            ++toRgbCalls;
            toRgbSize = data.destinationSize;
            auto* out = static_cast<std::uint8_t*>(data.destination);
            // The source is not read: the output is a flat grey, so tests going through this step
            // can check sizes and calls but not converted colours.
            std::memset(out, 0x40, data.destinationSize);
            return toRgbResult;
        };
        s.colorManage = [this](ColorDataRec& data) {
            ++colorCalls;
            const auto* in = static_cast<const std::uint8_t*>(data.source);
            auto* out = static_cast<std::uint8_t*>(data.destination);
            // The output is written even when colorResult is a failure. With invertColors on, a
            // sample of 1 becomes 254, so a caller that kept the failed step's output would be
            // noticed.
            for (std::uint32_t i = 0; i < data.destinationSize; ++i) {
                out[i] = invertColors ? static_cast<std::uint8_t>(255 - in[i]) : in[i];
            }
            return colorResult;
        };
        s.unsharp = [this](std::int32_t strength, void* destination, const void* previous,
                           const void* current, const void* next, std::uint32_t width) {
            unsharpCalls.push_back({strength, previous != nullptr, next != nullptr, width});
            // Copies the current row of three bytes a pixel, leaving the image unchanged however
            // many rows are sharpened.
            std::memcpy(destination, current, std::size_t{width} * 3);
            return unsharpResult;
        };
        return s;
    }
};

TEST(PreviewPipeline, RgbWithoutSharpeningPassesThroughAnIdentityUnchangedAndMirrorsRowByRow) {
    const Bytes pixels = countingBytes(4 * 3 * 3);
    RecordingSteps recorder;
    // The settings are image mode, mirroring, sharpening strength and whether the job record is
    // filled. RGB needs no first conversion, hence no toRgb call below.
    const Conversion plain =
        convertPreviewPixels(pixels, 4, 3, {3, false, 0, true}, recorder.steps());
    ASSERT_TRUE(plain.rgb);
    EXPECT_EQ(*plain.rgb, pixels);
    EXPECT_EQ(plain.errCode, 0u);
    EXPECT_EQ(recorder.toRgbCalls, 0);
    EXPECT_EQ(recorder.colorCalls, 1);

    const Conversion mirrored =
        convertPreviewPixels(pixels, 4, 3, {11, true, 0, true}, recorder.steps());
    ASSERT_TRUE(mirrored.rgb);
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 4; ++column) {
            for (int sample = 0; sample < 3; ++sample) {
                // Pixels swap places within their row while the samples inside a pixel keep their
                // order: row 0, column 0 must hold pixels[9] to pixels[11], which are 10, 11 and
                // 12.
                EXPECT_EQ((*mirrored.rgb)[(row * 4 + column) * 3 + sample],
                          pixels[(row * 4 + (3 - column)) * 3 + sample])
                    << "row " << row << " column " << column;
            }
        }
    }
}

TEST(PreviewPipeline, SharpensOnlyFromThreeRowsWithTheNeighboursOfEachRow) {
    struct Case {
        std::uint32_t height;
        std::int32_t strength;
        std::size_t calls;
    };
    // The cases sit on both sides of each limit: two rows are too few even at strength 100, and
    // with three rows strengths 0 and -5 do nothing while 1 is enough.
    for (const Case& c :
         {Case{2, 100, 0}, Case{3, 0, 0}, Case{3, -5, 0}, Case{3, 1, 3}, Case{5, 40, 5}}) {
        RecordingSteps recorder;
        const Bytes pixels = countingBytes(std::size_t{6} * c.height * 3);
        const Conversion result = convertPreviewPixels(
            pixels, 6, c.height, {3, false, c.strength, true}, recorder.steps());
        ASSERT_TRUE(result.rgb);
        // An assertion rather than an expectation, because the loop below indexes the recorded
        // calls up to this count.
        ASSERT_EQ(recorder.unsharpCalls.size(), c.calls) << "height " << c.height;
        for (std::size_t row = 0; row < c.calls; ++row) {
            const auto& call = recorder.unsharpCalls[row];
            EXPECT_EQ(call.strength, c.strength);
            EXPECT_EQ(call.width, 6u);
            // The first row has no previous and the last no next. Of five rows, row 0 gets only a
            // next, rows 1 to 3 get both and row 4 only a previous.
            EXPECT_EQ(call.previous, row > 0) << "row " << row;
            EXPECT_EQ(call.next, row + 1 < c.calls) << "row " << row;
        }
    }
}

TEST(PreviewPipeline, TheRealUnsharpMaskChangesAnEdgeAndAFailingRowGivesNoImage) {
    // A vertical edge, dark left and light right, sharpened by the imaging library.
    constexpr std::uint32_t kWidth = 8;
    constexpr std::uint32_t kHeight = 4;
    Bytes pixels(kWidth * kHeight * 3);
    for (std::uint32_t i = 0; i < kWidth * kHeight; ++i) {
        std::memset(&pixels[i * 3], (i % kWidth) < kWidth / 2 ? 80 : 170, 3);
    }
    // Of the core's steps only the unsharp mask runs: RGB skips toRgb, and colour management is
    // replaced by a plain copy, so any difference from the input comes from sharpening.
    PipelineSteps steps = coreSteps(nullptr);
    steps.colorManage = [](ColorDataRec& data) {
        std::memcpy(data.destination, data.source, data.destinationSize);
        return 0;
    };
    const Conversion sharpened =
        convertPreviewPixels(pixels, kWidth, kHeight, {3, false, 100, true}, steps);
    ASSERT_TRUE(sharpened.rgb);
    EXPECT_NE(*sharpened.rgb, pixels);

    RecordingSteps failing;
    // The fake still copies the row before it returns 0, so the missing image is due to the result
    // alone.
    failing.unsharpResult = 0;
    EXPECT_FALSE(
        convertPreviewPixels(pixels, kWidth, kHeight, {3, false, 100, true}, failing.steps()).rgb);
}

TEST(PreviewPipeline, GreyAndCmykReadTheirOwnBytesAndComeBackAsRgb) {
    struct Case {
        std::uint16_t mode;
        std::uint32_t hostBytes;
    };
    // For 20 pixels, modes 1 and 10 take 20 bytes, one a pixel, and modes 4, 13 and 17 take 80,
    // four a pixel.
    for (const Case& c : {Case{1, 5 * 4}, Case{10, 5 * 4}, Case{4, 5 * 4 * 4}, Case{13, 5 * 4 * 4},
                          Case{17, 5 * 4 * 4}}) {
        RecordingSteps recorder;
        // Exactly the bytes the colour type asks for: a short buffer is refused below.
        const Bytes pixels = countingBytes(c.hostBytes);
        const Conversion result =
            convertPreviewPixels(pixels, 5, 4, {c.mode, false, 0, true}, recorder.steps());
        ASSERT_TRUE(result.rgb) << "mode " << c.mode;
        EXPECT_EQ(result.rgb->size(), 5u * 4 * 3);
        EXPECT_EQ(recorder.toRgbCalls, 1);
        // The destination is always RGB, 60 bytes here, whether the host gave 20 bytes or 80.
        EXPECT_EQ(recorder.toRgbSize, 5u * 4 * 3);
        EXPECT_EQ(hostBytesPerPixel(c.mode), c.hostBytes / 20);

        const Bytes shortPixels(c.hostBytes - 1);
        EXPECT_FALSE(
            convertPreviewPixels(shortPixels, 5, 4, {c.mode, false, 0, true}, recorder.steps()).rgb)
            << "mode " << c.mode;
    }
}

TEST(PreviewPipeline, FailuresKeepTheFirstCodeAndAFailedMatchShowsTheImageUnmanaged) {
    const Bytes rgbPixels = countingBytes(3 * 3 * 3);
    const Bytes greyPixels = countingBytes(3 * 3);

    RecordingSteps colourFails;
    colourFails.invertColors = true;
    colourFails.colorResult = kColourFailure;
    const Conversion unmanaged =
        convertPreviewPixels(rgbPixels, 3, 3, {3, false, 0, true}, colourFails.steps());
    ASSERT_TRUE(unmanaged.rgb);
    // The colour step wrote inverted samples before failing, so equality with the input shows that
    // its output was dropped and the pixels from before it were used.
    EXPECT_EQ(*unmanaged.rgb, rgbPixels);
    EXPECT_EQ(unmanaged.errCode, static_cast<std::uint64_t>(kColourFailure));

    // A failed conversion into RGB gives no image, and its code is the one kept even though the
    // colour management is never reached.
    RecordingSteps preFails;
    // The fake hands this number back unchanged, so finding it in errCode shows that the step's
    // own result is passed on.
    preFails.toRgbResult = 4391234;
    const Conversion none =
        convertPreviewPixels(greyPixels, 3, 3, {1, false, 0, true}, preFails.steps());
    EXPECT_FALSE(none.rgb);
    EXPECT_EQ(none.errCode, 4391234u);
    EXPECT_EQ(preFails.colorCalls, 0);

    // Without a filled job record the core is not called: RGB shows unmanaged, grey shows none.
    RecordingSteps noRecord;
    // Were the colour step called after all, the inverted samples would show in the image as well
    // as in the count.
    noRecord.invertColors = true;
    const Conversion rgbNoRecord =
        convertPreviewPixels(rgbPixels, 3, 3, {3, false, 0, false}, noRecord.steps());
    ASSERT_TRUE(rgbNoRecord.rgb);
    EXPECT_EQ(*rgbNoRecord.rgb, rgbPixels);
    EXPECT_FALSE(
        convertPreviewPixels(greyPixels, 3, 3, {1, false, 0, false}, noRecord.steps()).rgb);
    // Neither count can be negative, so a sum of 0 means that neither step ran in either
    // conversion.
    EXPECT_EQ(noRecord.toRgbCalls + noRecord.colorCalls, 0);
}

TEST(PreviewPipeline, ZeroSizesAndShortBuffersGiveNoImage) {
    RecordingSteps recorder;
    const Bytes pixels = countingBytes(4 * 3 * 3);
    EXPECT_FALSE(convertPreviewPixels(pixels, 0, 3, {}, recorder.steps()).rgb);
    EXPECT_FALSE(convertPreviewPixels(pixels, 4, 0, {}, recorder.steps()).rgb);
    // The 36 bytes hold three rows of four RGB pixels, and a fourth row would need 48.
    EXPECT_FALSE(convertPreviewPixels(pixels, 4, 4, {}, recorder.steps()).rgb);
    EXPECT_FALSE(convertPreviewPixels({}, 1, 1, {}, recorder.steps()).rgb);
    EXPECT_EQ(recorder.colorCalls, 0);
}

TEST(PreviewPipeline, TheRollPrintedAcrossShowsTheImageTurnedClockwise) {
    // 100 × 40, each pixel telling its column and row.
    constexpr std::uint32_t kWidth = 100;
    constexpr std::uint32_t kHeight = 40;
    Bytes rgb(kWidth * kHeight * 3);
    for (std::uint32_t row = 0; row < kHeight; ++row) {
        for (std::uint32_t column = 0; column < kWidth; ++column) {
            std::uint8_t* p = &rgb[(row * kWidth + column) * 3];
            // Columns reach 99 and rows 39, so each fits in one byte.
            p[0] = static_cast<std::uint8_t>(column);
            p[1] = static_cast<std::uint8_t>(row);
            p[2] = 7;
        }
    }
    const ui::RgbImage turned = displayImage(rgb, kWidth, kHeight, true);
    ASSERT_EQ(turned.width, 40);
    ASSERT_EQ(turned.height, 100);
    // The top row is the left column read from the bottom up; in general the displayed pixel
    // (row i, column j) is the source's (row height − 1 − j, column i).
    for (std::uint32_t i = 0; i < kWidth; ++i) {
        for (std::uint32_t j = 0; j < kHeight; ++j) {
            // A row of the turned image is kHeight pixels long, so that is the stride. At i = 0, j
            // = 0 the pixel comes from source column 0, row 39, and at j = 39 from row 0.
            const std::uint8_t* p = &turned.pixels[(i * kHeight + j) * 3];
            ASSERT_EQ(p[0], i);
            ASSERT_EQ(p[1], kHeight - 1 - j);
        }
    }
    const ui::RgbImage upright = displayImage(rgb, kWidth, kHeight, false);
    EXPECT_EQ(upright.width, 100);
    EXPECT_EQ(upright.pixels, rgb);
}

TEST(PreviewPipeline, ThePartUnderTheSelectionIsCutFromThePreviewAndHeldInsideIt) {
    // A 500 × 250 RGB preview of a 2000 × 1000 image, each pixel telling its column and row.
    constexpr std::uint32_t kWidth = 500;
    constexpr std::uint32_t kHeight = 250;
    Bytes pixels(kWidth * kHeight * 3);
    for (std::uint32_t row = 0; row < kHeight; ++row) {
        for (std::uint32_t column = 0; column < kWidth; ++column) {
            std::uint8_t* p = &pixels[(row * kWidth + column) * 3];
            // Columns reach 499 and need two bytes, low byte first, while rows stop at 249 and fit
            // in one.
            p[0] = static_cast<std::uint8_t>(column & 0xFF);
            p[1] = static_cast<std::uint8_t>(column >> 8);
            p[2] = static_cast<std::uint8_t>(row);
        }
    }
    struct Case {
        ui::Rect selection;
        std::uint32_t width, height, firstColumn, firstRow;
    };
    // The selection is in image pixels, four to a preview pixel, with y counted up from the
    // bottom. In the first case it spans 100 to 400, so its top lies 1000 - 400 = 600 rows down,
    // which is preview row 150. In the second, only 200 × 100 image pixels remain inside, giving
    // 50 × 25.
    const Case cases[] = {
        {{200, 100, 400, 300}, 100, 75, 50, 150},
        // Running over the right and top edges: held inside the preview.
        {{1800, 900, 800, 400}, 50, 25, 450, 0},
        // Left of and below the image.
        {{-400, -200, 800, 400}, 100, 50, 0, 200},
    };
    for (const Case& c : cases) {
        const auto part = cutPart(pixels, kWidth, kHeight, 3, 2000, 1000, c.selection);
        ASSERT_TRUE(part) << c.selection.x;
        EXPECT_EQ(part->width, c.width);
        EXPECT_EQ(part->height, c.height);
        ASSERT_EQ(part->bytes.size(), std::size_t{c.width} * c.height * 3);
        const std::uint8_t* first = part->bytes.data();
        EXPECT_EQ(first[0] | (first[1] << 8), static_cast<int>(c.firstColumn));
        EXPECT_EQ(first[2], c.firstRow);
        // Checking the last pixel too proves the row stride and the extent: in the first case it
        // must be column 149, row 224.
        const std::uint8_t* last = &part->bytes[part->bytes.size() - 3];
        EXPECT_EQ(last[0] | (last[1] << 8), static_cast<int>(c.firstColumn + c.width - 1));
        EXPECT_EQ(last[2], c.firstRow + c.height - 1);
    }

    // A grey part keeps one byte a pixel.
    const Bytes grey = countingBytes(10 * 10);
    // At a scale of one, the selection's top is row 10 - (3 + 5) = 2 and its left is column 2, so
    // the part starts at grey[22] and holds 4 × 5 bytes.
    const auto greyPart = cutPart(grey, 10, 10, 1, 10, 10, {2, 3, 4, 5});
    ASSERT_TRUE(greyPart);
    EXPECT_EQ(greyPart->bytes.size(), 20u);
    EXPECT_EQ(greyPart->bytes[0], grey[2 * 10 + 2]);

    // Nothing to cut.
    for (const ui::Rect& empty :
         {ui::Rect{0, 0, 0, 100}, ui::Rect{5000, 0, 100, 100}, ui::Rect{0, 0, 3, 3}}) {
        // In turn: no width, a start beyond the image's right edge, and 3 × 3 image pixels, which
        // cover only 0.75 of a preview pixel each way.
        EXPECT_FALSE(cutPart(pixels, kWidth, kHeight, 3, 2000, 1000, empty)) << empty.x;
    }
    EXPECT_FALSE(cutPart(pixels, 0, kHeight, 3, 2000, 1000, {0, 0, 100, 100}));
    // Ten bytes stand against the 375000 that a 500 × 250 RGB preview takes, so the buffer's size
    // is checked against the stated dimensions.
    EXPECT_FALSE(cutPart(Bytes(10), kWidth, kHeight, 3, 2000, 1000, {0, 0, 100, 100}));
}

}  // namespace
}  // namespace preview
