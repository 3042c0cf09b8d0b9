/*
 * Checks the mdb3 functions against real database files. Most tests load one database into memory
 * and query it, setting filters in the image and watching how the answers change. The last test
 * works on a file instead, replacing it between the call that asks for the size and the call that
 * fills the block. The expected numbers come from the contents of the databases, so a changed
 * database means changed expectations here.
 */
#include "medab2/medab2.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>

#include "medab2/table_parts.h"
#include "medab2_test_support.h"
#include "support/temporary_folder.h"

namespace {

// These ids belong to the database that the fixture loads. This medium has bit 16 set in its hint,
// the bit that the filter test hides by.
constexpr std::int16_t kHiddenMedium = 109;
constexpr std::int16_t kInkTwoMedium = 104;
constexpr std::int16_t kVgmMedium = 103;  // resolution hint 0x3040, own record in mode 1
constexpr std::int16_t kDitherMedium = 101;
constexpr std::int16_t kDiffusionMedium = 102;
constexpr std::int16_t kNamelessMedium = 112;

// Each test gets a new fixture and so its own copy of the image. The filters write into the image,
// and with a shared one they would change the counts that the next test sees.
class Medab2Test : public ::testing::Test {
  protected:
    void SetUp() override {
        image_ = medab2test::load(medab2test::kSL7000);
        ASSERT_FALSE(image_.empty());
        db_ = image_.data();
    }
    std::vector<std::uint8_t> image_;
    // Points into image_, which must therefore not be resized while a test uses it.
    std::uint8_t* db_ = nullptr;
};

// The text fields sit at fixed offsets and end with a zero, which EXPECT_STREQ relies on: "1.2"
// and its zero fill bytes 14 to 17, right up to the next field.
TEST_F(Medab2Test, HeaderPartCarriesVersionAndMediumType) {
    DEF_HEADERPART header{};
    ASSERT_EQ(mdb3GetHeaderPart(db_, &header), 1);
    EXPECT_STREQ(reinterpret_cast<const char*>(header.bytes + kMdbHeaderVersionOffset), "3.0");
    EXPECT_STREQ(reinterpret_cast<const char*>(header.bytes + 14), "1.2");
    EXPECT_STREQ(reinterpret_cast<const char*>(header.bytes + 18), "2026.03.01");
    EXPECT_STREQ(reinterpret_cast<const char*>(header.bytes + 30), "A01");
    EXPECT_EQ(header.bytes[kMdbHeaderMediumTypeOffset], 7);
}

TEST_F(Medab2Test, FiltersChangeWhichMediaTheImageShows) {
    EXPECT_EQ(mdb3MediumCount(db_), 12);
    ASSERT_EQ(mdb3FilterMediumHint(db_, 16, 1), 1);
    EXPECT_EQ(mdb3MediumCount(db_), 11);
    // Starts non-zero so that the 0 expected below proves the failed call cleared it.
    std::uint32_t hint = 7;
    EXPECT_EQ(mdb3MediumHint(db_, kHiddenMedium, &hint), 0) << "a filtered medium is unknown";
    EXPECT_EQ(hint, 0u);
    // The hint filter is still on, so both filters apply. Ink systems are bits: a medium with
    // value 3 passes filter 2 because 3 & 2 is not 0.
    ASSERT_EQ(mdb3FilterInkSystem(db_, 2, 2), 1);
    ASSERT_EQ(mdb3MediumCount(db_), 2) << "ink system 2, and the medium of systems 1 and 2";
    std::int16_t id = 0;
    EXPECT_EQ(mdb3MediumID(db_, 1, &id), 1);
    EXPECT_EQ(id, kInkTwoMedium);
    // An ink filter of 0 shows every system again, and the final 0 in the next call takes bit 16
    // back out of the hint mask.
    ASSERT_EQ(mdb3FilterInkSystem(db_, 0, 0), 1);
    ASSERT_EQ(mdb3FilterMediumHint(db_, 16, 0), 1);
    EXPECT_EQ(mdb3MediumCount(db_), 12);
    std::uint32_t systems = 0;
    EXPECT_EQ(mdb3SupportedInkSystem(db_, &systems), 1);
    EXPECT_EQ(systems, 3u);
}

TEST_F(Medab2Test, OptimiseModeOneSelectsTheOtherResolutionRecord) {
    DEF_RESOLUTION record{};
    std::uint16_t hint = 0;
    // Print methods are bits as well: 6 is methods 2 and 4 together.
    EXPECT_EQ(mdb3SupportedPrintMethod(db_, kVgmMedium), 6);
    EXPECT_EQ(mdb3SupportedResolution(db_, kVgmMedium, 4), 2);
    EXPECT_EQ(mdb3ResolutionHint(db_, kVgmMedium, 4, 2, &hint), 0x3040);
    EXPECT_EQ(mdb3SupportedHalfTone(db_, kVgmMedium, 4, 2), 1);
    // Sets the mode for the whole database. The medium's own mode, set below, takes precedence:
    // mode 1 gives 2880 as the third word, and mode 4 gives 1440 again.
    ASSERT_EQ(mdb3DBFilterOptimizeMode(db_, 4), 1);
    ASSERT_EQ(mdb3SupportedResoParam(db_, kVgmMedium, 4, 2, &record), 1);
    EXPECT_EQ(record.words[0], 2);
    EXPECT_EQ(record.words[1], 2);
    EXPECT_EQ(record.words[2], 1440);
    ASSERT_EQ(mdb3FilterOptimizeMode(db_, kVgmMedium, 1), 1);
    ASSERT_EQ(mdb3SupportedResoParam(db_, kVgmMedium, 4, 2, &record), 1);
    EXPECT_EQ(record.words[2], 2880);
    ASSERT_EQ(mdb3FilterOptimizeMode(db_, kVgmMedium, 4), 1);
    ASSERT_EQ(mdb3SupportedResoParam(db_, kVgmMedium, 4, 2, &record), 1);
    EXPECT_EQ(record.words[2], 1440);
    DEF_QUALITY quality{};
    ASSERT_EQ(mdb3OptimizeModeDefParam(db_, kVgmMedium, 4, &quality), 1);
    EXPECT_EQ(quality.printMethod, 4);
    EXPECT_EQ(quality.resolutionID, 2);
}

TEST_F(Medab2Test, NamesAreWindowsBytesByLocaleWithEnglishFallback) {
    char name[kMdbNameBytes];
    // Thirteen bytes, because the accented letter is the single byte 0xE9; in UTF-8 it would take
    // two.
    EXPECT_EQ(mdb3MediumString(db_, kDiffusionMedium, "fr", name), 13);
    EXPECT_STREQ(name, "Papier couch\xE9");
    EXPECT_GT(mdb3MediumString(db_, kDiffusionMedium, "ja", name), 0);
    EXPECT_STREQ(name, "Coated Paper");
    // -1 tells a known medium without a name from an unknown id, which gives 0 below. The buffer
    // is emptied, so the name from the call before does not linger.
    EXPECT_EQ(mdb3MediumString(db_, kNamelessMedium, "en", name), -1);
    EXPECT_STREQ(name, "");
    EXPECT_EQ(mdb3MediumString(db_, 999, "en", name), 0);
    std::uint32_t model = 0;
    const DEF_QUALITY quality{1, 1};
    EXPECT_EQ(mdb3OutputICC(db_, kDiffusionMedium, &quality, &model, name), 7002);
    EXPECT_EQ(model, 7002u);
    EXPECT_STREQ(name, "SL7K_COATED.icc");
}

TEST_F(Medab2Test, ColourTablesBySizeThenFillWithNamedParts) {
    const DEF_QUALITY quality{1, 1};
    // A null buffer asks for the size only; the fill must then report the same size.
    const std::uint32_t size = mdb3TableCSC1(db_, kDiffusionMedium, &quality, nullptr);
    ASSERT_GT(size, 0u);
    std::vector<std::uint8_t> table(size);
    ASSERT_EQ(mdb3TableCSC1(db_, kDiffusionMedium, &quality, table.data()), size);
    const auto part = medab2::findPart(table, "h_srgb_per");
    ASSERT_GE(part.size(), 9u);
    EXPECT_STREQ(reinterpret_cast<const char*>(part.data() + 8), "SL7K_COATED.icc");
    EXPECT_TRUE(medab2::findPart(table, "h_unknown").empty());

    std::vector<std::uint8_t> gamma(mdb3InputGamma(db_, kDiffusionMedium, &quality, nullptr));
    mdb3InputGamma(db_, kDiffusionMedium, &quality, gamma.data());
    for (const char* name : {"x_08", "x_10", "x_12"}) {
        EXPECT_EQ(medab2::findPart(gamma, name).size(), 2u + 2 * 256) << name;
    }
    std::uint32_t method = 0;
    // A medium carries the tables of its own halftoning: the one with method 1 has error diffusion
    // and no dither table, the one with method 16 the reverse. A size of 0 means there is no such
    // table.
    ASSERT_EQ(mdb3HalftoneHint(db_, kDiffusionMedium, &quality, &method), 1);
    EXPECT_EQ(method, 1u);
    EXPECT_GT(mdb3EDTable(db_, kDiffusionMedium, &quality, nullptr), 0u);
    EXPECT_GT(mdb3ResolutionConv(db_, kDiffusionMedium, &quality, nullptr), 0u);
    EXPECT_EQ(mdb3DitherParam(db_, kDiffusionMedium, &quality, nullptr), 0u);
    ASSERT_EQ(mdb3HalftoneHint(db_, kDitherMedium, &quality, &method), 1);
    EXPECT_EQ(method, 16u);
    EXPECT_EQ(mdb3EDTable(db_, kDitherMedium, &quality, nullptr), 0u);
    EXPECT_GT(mdb3DitherParam(db_, kDitherMedium, &quality, nullptr), 0u);
    EXPECT_GT(mdb3TableIndexData(db_, kDitherMedium, &quality, nullptr), 0u);
    EXPECT_GT(mdb3TableCSC2(db_, kDitherMedium, &quality, nullptr), 0u);
    EXPECT_GT(mdb3TableOutputGamma(db_, kDitherMedium, &quality, nullptr), 0u);
}

TEST_F(Medab2Test, BadArgumentsAndBoundsGiveFailures) {
    std::int16_t id = 5;
    std::uint32_t hint = 5;
    DEF_QDXAID qdxa{1, 1};
    DEF_RESOLUTION record{};
    EXPECT_EQ(mdb3MediumCount(nullptr), 0);
    EXPECT_EQ(mdb3MediumID(db_, 0, &id), 0);
    EXPECT_EQ(id, 0);
    EXPECT_EQ(mdb3MediumID(db_, 13, &id), 0);
    EXPECT_EQ(mdb3MediumID(db_, 1, nullptr), 0);
    EXPECT_EQ(mdb3MediumHint(nullptr, kDitherMedium, &hint), 0);
    // The id is looked up as 16 unsigned bits, so -1 becomes 65535, which no medium here has.
    EXPECT_EQ(mdb3QdxaID(db_, -1, &qdxa), 0);
    EXPECT_EQ(qdxa.qdxaID1, 0);
    EXPECT_EQ(mdb3SupportedResoParam(db_, kDitherMedium, 2, 1, &record), 0) << "no method 2";
    EXPECT_EQ(mdb3SupportedResoParam(db_, kDitherMedium, 1, 4, &record), 0) << "no resolution 4";
    EXPECT_EQ(mdb3SupportedResoParam(db_, kDitherMedium, 1, 1, nullptr), 0);
    EXPECT_EQ(mdb3TableCSC1(db_, kDitherMedium, nullptr, nullptr), 0u);
    EXPECT_EQ(mdb3GetHeaderPart(db_, nullptr), 0);
    EXPECT_EQ(mdb3GetMediaData(nullptr, nullptr), 0);
    EXPECT_EQ(mdb3GetMediaData("/nonexistent/file.mdb", nullptr), 0);
    // Long enough for the 84-byte header but without the magic, so queries find nothing and stores
    // are dropped.
    std::vector<std::uint8_t> notAnImage(128, 0);
    EXPECT_EQ(mdb3MediumCount(notAnImage.data()), 0);
    EXPECT_EQ(mdb3FilterMediumHint(notAnImage.data(), 16, 1), 0);
    EXPECT_EQ(notAnImage, std::vector<std::uint8_t>(128, 0)) << "a filter never writes into it";
}

std::vector<std::uint8_t> fileBytes(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

void writeBytes(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    // The temporary stream closes at the end of this statement, so the bytes are written out
    // before the next call reads the file. Truncating drops the tail of a longer file that was
    // there before.
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
}

// A database file replaced between a caller's size query and its fill, as an update of the driver
// replaces it: the fill copies a database only when it fits the block of the size this thread was
// answered, and copies nothing into a block whose size it was never asked.
TEST(Medab2GetMediaData, FillsOnlyWhatFitsTheSizeAnswered) {
    const testsupport::TemporaryFolder folder;
    const std::string path = (folder / "MDB_REPLACED.mdb").string();
    const auto small = fileBytes(medab2test::kSL5000);
    const auto large = fileBytes(medab2test::kSL7000);
    ASSERT_LT(small.size(), large.size());

    writeBytes(path, small);
    const std::int32_t smallSize = mdb3GetMediaData(path.c_str(), nullptr);
    ASSERT_EQ(smallSize, static_cast<std::int32_t>(small.size()));
    writeBytes(path, large);
    std::vector<std::uint8_t> block(small.size());
    EXPECT_EQ(mdb3GetMediaData(path.c_str(), block.data()), 0) << "grown past the block";
    EXPECT_EQ(block, std::vector<std::uint8_t>(small.size())) << "the block is left zeroed";
    // A zeroed block has no magic, so it counts no media.
    EXPECT_EQ(mdb3MediumCount(block.data()), 0);

    const std::int32_t largeSize = mdb3GetMediaData(path.c_str(), nullptr);
    ASSERT_EQ(largeSize, static_cast<std::int32_t>(large.size()));
    writeBytes(path, small);
    block.assign(large.size(), 0);
    EXPECT_EQ(mdb3GetMediaData(path.c_str(), block.data()), smallSize) << "shrunk: it fits";
    auto expected = medab2test::load(medab2test::kSL5000);
    EXPECT_EQ(mdb3MediumCount(block.data()), mdb3MediumCount(expected.data()));

    // The block is large enough, but the fill above consumed this thread's size answer, and a new
    // query must come before each further fill.
    block.assign(large.size(), 0);
    EXPECT_EQ(mdb3GetMediaData(path.c_str(), block.data()), 0) << "the answer was used up";
    // Joining makes sure the other thread has had its answer before this one tries to fill.
    std::thread([&] { mdb3GetMediaData(path.c_str(), nullptr); }).join();
    EXPECT_EQ(mdb3GetMediaData(path.c_str(), block.data()), 0) << "answered to another thread";
    EXPECT_EQ(block, std::vector<std::uint8_t>(large.size()));
}

}  // namespace
