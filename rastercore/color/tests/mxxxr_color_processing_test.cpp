// Row colour processing of the MXXXR family: the stages run in their order on the current cell's
// objects, at both sample depths; rows without pre-processing are copied; captions are copied;
// a framework that lacks a stage fails the row instead of skipping it. The jobs here drop their
// folded lattice so that rows run the stages, as jobs whose chain is not folded do.
#include "color/mxxxr_color_processing.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "color/color_frameworks.h"
#include "color/color_path_lattice.h"
#include "color/color_sync.h"
#include "color/standard_profiles.h"
#include "color_job.h"
#include "record/tarn_rect.h"
#include "tonara2/tonara2.h"

namespace {

using colortest::ColorJob;
using colortest::kWideSource;

// Forty pixels make a row of 120 bytes at 8 bits and 240 bytes at the deeper outputs; the byte
// index 30 read by the pattern test lies inside both.
constexpr std::int32_t kPixels = 40;

// Three samples per pixel: one byte each at 8 bits, two bytes each at every other depth, so 10-bit
// and 12-bit rows have the same size.
std::size_t bytesPerPixel(std::uint8_t depth) {
    return depth == kOutput8Bit ? 3 : 6;
}

// A row of varied colours in the output depth's samples.
std::vector<std::uint8_t> testRow(std::uint8_t depth) {
    std::vector<std::uint8_t> row(kPixels * bytesPerPixel(depth));
    for (std::size_t i = 0; i < row.size(); ++i) {
        // The division runs first, so the second term steps by 11 only every third byte, and the
        // cast wraps modulo 256. Byte 7 is 259 + 22 = 281, stored as 25. At the deeper outputs two
        // neighbouring bytes form one sample.
        row[i] = static_cast<std::uint8_t>(i * 37 + i / 3 * 11);
    }
    return row;
}

// One row high and kPixels wide whatever `left` is. The tests pass buffers that begin at the row's
// first pixel together with a non-zero `left`, so `left` must not be used as an offset into them.
TARNRect rectOf(std::int32_t left) {
    return {0, left, 1, left + kPixels};
}

// The job's own stages, one at a time, on a copy of `source`.
std::vector<std::uint8_t> stageByStage(Color_Info& info, const std::vector<std::uint8_t>& source,
                                       bool monochrome) {
    // Works on a copy because the monochrome branch matches in place, and the callers still need
    // `source` unchanged. In the colour branch the pre-processing overwrites this copy with its
    // own output.
    std::vector<std::uint8_t> row = source;
    // The two kinds of job order their stages differently: monochrome matches first and then turns
    // the row grey, colour pre-processes first and then matches. Swapping the calls would change
    // the expected bytes. The checks are EXPECT, since ASSERT cannot be used in a function that
    // returns a value.
    if (monochrome) {
        EXPECT_EQ(ColorMatchProcessing(&info, kPixels, row.data()), 0);
        const auto mono = BIND_FRAMEWORK_FUNCTION(info.colorBundle, tnr2_xform_monochrome);
        EXPECT_EQ(mono(info.monochromeObject, row.data(), kPixels, row.data()), 0);
    } else {
        const auto preproc = BIND_FRAMEWORK_FUNCTION(info.colorBundle, tnr2_xform_preproc);
        EXPECT_EQ(preproc(info.preprocObject, source.data(), 0, kPixels, row.data()), 0);
        EXPECT_EQ(ColorMatchProcessing(&info, kPixels, row.data()), 0);
    }
    const auto csc1 = BIND_FRAMEWORK_FUNCTION(info.colorBundle, tnr2_xform_csc1);
    // The conversion comes last for both kinds and runs in place. It uses the job's csc1Object
    // without a null check, so this helper suits only jobs that have one.
    EXPECT_EQ(csc1(info.csc1Object, row.data(), 0, kPixels, row.data()), 0);
    return row;
}

TEST(MxxxrRows, WithoutPreprocessingOrConversionTheRowIsCopied) {
    for (const std::uint8_t depth : {kOutput8Bit, kOutput10Bit}) {
        ColorJob job;
        job.info->colorMode = kColorModeFixedRgb;  // no conversion of its own
        job.info->outputDepth = depth;
        ASSERT_EQ(job.initialize(), 0);
        // These two checks pin down the precondition: with no pre-processing wanted and no
        // conversion object, an equal destination can only come from the copy path.
        ASSERT_EQ(job.info->preprocNeeded, 0);
        ASSERT_EQ(job.info->csc1Object, nullptr);
        const std::vector<std::uint8_t> source = testRow(depth);
        // Six guard bytes follow the row, the size of one pixel at 16 bits per sample. The first
        // of them is checked below, so a copy that runs on past the right edge is noticed.
        std::vector<std::uint8_t> destination(source.size() + 6, 0xEE);
        TARNRect rect = rectOf(7);
        ASSERT_EQ(
            tarn_MXXXR_Color_ColorProcessing(job.info, const_cast<std::uint8_t*>(source.data()),
                                             &rect, destination.data()),
            0);
        EXPECT_TRUE(std::equal(source.begin(), source.end(), destination.begin())) << +depth;
        EXPECT_EQ(destination[source.size()], 0xEE) << "nothing past the row";
    }
}

TEST(MxxxrRows, ColourRowsArePreprocessedMatchedThenConverted) {
    for (const std::uint8_t depth : {kOutput8Bit, kOutput12Bit}) {
        ColorJob job;
        job.embedProfile(kWideSource);
        // Depth, matching and adjustments have to be in the record before initialize(), which
        // makes the framework objects from them; changed later they would not reach those objects.
        job.info->outputDepth = depth;
        job.info->matching = 1;
        job.info->currentAdjust.brightness = 12;
        job.info->currentAdjust.saturation = -6;
        ASSERT_EQ(job.initialize(), 0);
        // Has to follow initialize(), because that is where the lattice is folded. The comparison
        // below is byte for byte with the separate stages, so the row must take that same path.
        releaseColorPathLattice(*job.info);
        const std::vector<std::uint8_t> source = testRow(depth);
        std::vector<std::uint8_t> destination(source.size());
        TARNRect rect = rectOf(0);
        ASSERT_EQ(
            tarn_MXXXR_Color_ColorProcessing(job.info, const_cast<std::uint8_t*>(source.data()),
                                             &rect, destination.data()),
            0);
        EXPECT_EQ(destination, stageByStage(*job.info, source, false)) << +depth;
        // Equality with the helper alone would also hold if no stage changed anything; this shows
        // that the stages did alter the row.
        EXPECT_NE(destination, source);
    }
}

TEST(MxxxrRows, MonochromeRowsFromAnRgbImageAreMatchedFirst) {
    for (const std::uint8_t depth : {kOutput8Bit, kOutput10Bit}) {
        ColorJob job;
        job.embedProfile(kWideSource);
        job.info->colorMode = kColorModeMonochromePhoto;
        job.info->outputDepth = depth;
        job.info->currentAdjust.tonePointX = 40;
        ASSERT_EQ(job.initialize(), 0);
        releaseColorPathLattice(*job.info);
        const std::vector<std::uint8_t> source = testRow(depth);
        // This buffer is both input and output of the call below, so `source` is kept apart as the
        // untouched input for the stage-by-stage result.
        std::vector<std::uint8_t> row = source;
        TARNRect rect = rectOf(3);
        // In place, as the band loop may call it.
        ASSERT_EQ(tarn_MXXXR_Color_ColorProcessing(job.info, row.data(), &rect, row.data()), 0);
        EXPECT_EQ(row, stageByStage(*job.info, source, true)) << +depth;

        // From a grey host image (already matched by the bit conversion) there is no matching.
        job.info->imageMode = 1;
        std::vector<std::uint8_t> unmatched(source.size());
        ASSERT_EQ(tarn_MXXXR_Color_ColorProcessing(
                      job.info, const_cast<std::uint8_t*>(source.data()), &rect, unmatched.data()),
                  0);
        // Job, objects and input are the same as in the first call and only imageMode differs, so
        // a difference between the two rows comes from the matching that was left out.
        EXPECT_NE(unmatched, row) << +depth;
    }
}

TEST(MxxxrRows, PatternCellsUseTheirOwnObjects) {
    ColorJob job;
    job.info->colorMode = kColorModeFixedRgb;
    job.patternCells(2, 1);
    // The entries take their opposite adjustments before initialize(), as the objects of each cell
    // are made there.
    job.entries[0].brightness = -20;
    job.entries[1].brightness = 20;
    ASSERT_EQ(job.initialize(), 0);
    const std::vector<std::uint8_t> source = testRow(kOutput8Bit);
    std::vector<std::vector<std::uint8_t>> results;
    TARNRect rect = rectOf(0);
    for (const std::uint16_t cell : {0, 1}) {
        job.info->currentTableIndex = cell;
        std::vector<std::uint8_t> destination(source.size());
        ASSERT_EQ(
            tarn_MXXXR_Color_ColorProcessing(job.info, const_cast<std::uint8_t*>(source.data()),
                                             &rect, destination.data()),
            0);
        results.push_back(destination);
    }
    // Byte 30 of the source is 30 * 37 + 10 * 11 = 1220, stored as 196. That leaves room on both
    // sides, so the cell at -20 can fall below it and the cell at +20 can rise above it.
    EXPECT_LT(results[0][30], source[30]);
    EXPECT_GT(results[1][30], source[30]);
    // The two cells are entries 0 and 1, so index 2 is the first one past the end; it must fail
    // the row and not read beyond the entries.
    job.info->currentTableIndex = 2;  // no such cell
    std::vector<std::uint8_t> destination(source.size());
    EXPECT_EQ(tarn_MXXXR_Color_ColorProcessing(job.info, const_cast<std::uint8_t*>(source.data()),
                                               &rect, destination.data()),
              -1);
}

// A monochrome pattern's caption entry (table index 0, after the cells) goes through the job's
// neutral object: the sheet's texts and background are printed without any cell's adjustment.
TEST(MxxxrRows, MonochromePatternCaptionEntryIsNeutral) {
    ColorJob job;
    job.embedProfile(kWideSource);
    job.info->colorMode = kColorModeMonochromePhoto;
    job.patternCells(2, 1);
    job.entries[0].tableIndex = 1;
    job.entries[0].brightness = 30;
    job.entries[1].tableIndex = 0;  // the caption entry
    job.entries[1].gamma = 2.2;
    // patternCells(2, 1) made two entries. Lowering the column count to one turns the second into
    // the entry that follows the cells, which is where the caption entry sits.
    job.info->patternXCount = 1;  // one cell, then the caption entry
    ASSERT_EQ(job.initialize(), 0);
    job.info->imageMode = 1;  // grey rows: no matching, only the monochrome stages
    const std::vector<std::uint8_t> source = testRow(kOutput8Bit);
    TARNRect rect = rectOf(0);
    const auto process = [&](std::uint16_t entry) {
        job.info->currentTableIndex = entry;
        std::vector<std::uint8_t> row(source.size());
        EXPECT_EQ(tarn_MXXXR_Color_ColorProcessing(
                      job.info, const_cast<std::uint8_t*>(source.data()), &rect, row.data()),
                  0)
            << entry;
        return row;
    };
    const std::vector<std::uint8_t> caption = process(1);
    // Entry 0 carries brightness 30, so an equal row would mean that the caption had gone through
    // the cell's object.
    EXPECT_NE(caption, process(0));
    const auto mono = BIND_FRAMEWORK_FUNCTION(job.info->colorBundle, tnr2_xform_monochrome);
    std::vector<std::uint8_t> neutral(source.size());
    // The expected row is built with the job's own monochrome object, not one held by an entry,
    // and then takes the conversion only if the job has made one.
    ASSERT_EQ(mono(job.info->monochromeObject, source.data(), kPixels, neutral.data()), 0);
    std::vector<std::uint8_t> expected = neutral;
    if (job.info->csc1Object != nullptr) {
        const auto csc1 = BIND_FRAMEWORK_FUNCTION(job.info->colorBundle, tnr2_xform_csc1);
        ASSERT_EQ(csc1(job.info->csc1Object, expected.data(), 0, kPixels, expected.data()), 0);
    }
    EXPECT_EQ(caption, expected);
}

TEST(MxxxrRows, CaptionsAreCopiedByTheirDepth) {
    ColorJob job;
    // A 240-byte row serves every depth, so at 8 bits the second half of the source must stay
    // uncopied. The job is never initialized: copying captions needs no framework object.
    const std::vector<std::uint8_t> source = testRow(kOutput10Bit);
    TARNRect rect = rectOf(2);
    for (const std::uint8_t depth : {kOutput8Bit, kOutput10Bit, kOutput12Bit, std::uint8_t{3}}) {
        job.info->outputDepth = depth;
        std::vector<std::uint8_t> destination(source.size(), 0);
        EXPECT_EQ(
            tarn_MXXXR_Color_ColorProcessing_For_Caption(
                job.info, const_cast<std::uint8_t*>(source.data()), &rect, destination.data()),
            0);
        // The expected length is 120 bytes at 8 bits, 240 at 10 and 12 bits, and nothing for depth
        // 3. The rest of the destination must keep its zeros; at 10 and 12 bits that rest is
        // empty.
        const std::size_t copied = depth > kOutput12Bit ? 0 : kPixels * bytesPerPixel(depth);
        EXPECT_TRUE(std::equal(source.begin(), source.begin() + copied, destination.begin()));
        EXPECT_TRUE(std::all_of(destination.begin() + copied, destination.end(),
                                [](std::uint8_t b) { return b == 0; }))
            << +depth;
    }
    // Image rows at an output depth above 12 bits are left alone too.
    std::vector<std::uint8_t> untouched(source.size(), 0);
    // The output depth is still 3 from the last pass of the loop. The call reports success
    // although it writes nothing.
    EXPECT_EQ(tarn_MXXXR_Color_ColorProcessing(job.info, const_cast<std::uint8_t*>(source.data()),
                                               &rect, untouched.data()),
              0);
    EXPECT_EQ(untouched, std::vector<std::uint8_t>(source.size(), 0));
}

TEST(MxxxrRows, AFrameworkLackingAStageFailsTheRow) {
    ColorJob job;
    ASSERT_EQ(job.initialize(), 0);
    // Without a conversion object the row would have no need of the function that the other
    // framework copy lacks, and the test would prove nothing.
    ASSERT_NE(job.info->csc1Object, nullptr);
    // The record holds the bundle by raw pointer, so the old one is deleted here and release()
    // hands over the new one. The conversion object made earlier stays in the record and still
    // asks for its stage.
    delete job.info->colorBundle;
    job.info->colorBundle =
        cf::Bundle::open(std::string(COLOR_LACKING_ROOT)
                             .append("/tnr2_xform_csc1/Orvane/TARN/Frameworks/tonara2.framework"))
            .release();
    ASSERT_NE(job.info->colorBundle, nullptr);
    std::vector<std::uint8_t> row = testRow(kOutput8Bit);
    TARNRect rect = rectOf(0);
    EXPECT_EQ(tarn_MXXXR_Color_ColorProcessing(job.info, row.data(), &rect, row.data()), -1);
}

}  // namespace
