// Size limits and margins of the shipped models, of the paper-rule fixture model and of a model
// the bundle does not answer for; sizes of paper-size and roll-width ids.
#include "paper/paper_size.h"

#include <gtest/gtest.h>

#include <array>

#include "foundation_test_support.h"
#include "paper_models.h"
#include "support/model_atlas_host.h"

namespace {

using Four = std::array<std::uint32_t, 4>;
// A value no expected size or margin uses, so an output that still holds it was not written by the
// call.
constexpr std::uint32_t kUntouchedSize = 7777;
using papertest::kLargeFormatModel;
using papertest::kLegacy;
using papertest::kMediumFormatModel;
using papertest::kPaperFixture;

struct MarginCase {
    std::int32_t source;
    // Expected return value of GetPrinterMarginSize. It goes with the model and atlas, not with
    // the source: the cases of one model within a test share it.
    std::uint16_t type;
    Four margins;  // top, left, bottom, right
};

// Checks both the return value and the four sides. The outputs start at 7777, so a side the call
// leaves alone shows up in the failure as 7777 instead of passing by chance.
void expectMargins(std::int32_t model, const MarginCase& c) {
    Four m{kUntouchedSize, kUntouchedSize, kUntouchedSize, kUntouchedSize};
    EXPECT_EQ(GetPrinterMarginSize(model, c.source, &m[0], &m[1], &m[2], &m[3]), c.type)
        << "model " << model << " source " << c.source;
    EXPECT_EQ(m, c.margins) << "model " << model << " source " << c.source;
}

// The limits of a source, starting from untouched outputs.
Four supportSize(std::int32_t model, std::uint16_t source) {
    // The order is maximum height, minimum height, maximum width, minimum width. A source the
    // function does not handle comes back as four times 7777, which a test can tell from limits
    // written as 0.
    Four l{kUntouchedSize, kUntouchedSize, kUntouchedSize, kUntouchedSize};
    GetSupportSize(model, source, &l[0], &l[1], &l[2], &l[3]);
    return l;
}

TEST(PaperSizeWithoutBundle, MarginsAreThreeMillimetresWithTheManualFeedsLongerAtTheBottom) {
    // Kept in a named variable so that it lasts until the end of the test; a temporary would be
    // gone before the first case ran.
    foundationtest::NoModelAtlas none;
    // Margins count tenths of a millimetre: 30 is 3 mm, and the bottom of the manual feeds 128 and
    // 8192 is 230, or 23 mm. Feed 16 and the code 0 get the plain margins.
    const MarginCase cases[] = {
        {128, 30, {30, 30, 230, 30}}, {8192, 30, {30, 30, 230, 30}}, {512, 30, {30, 30, 30, 30}},
        {16, 30, {30, 30, 30, 30}},   {2, 30, {30, 30, 30, 30}},     {0, 30, {30, 30, 30, 30}},
    };
    for (const auto& c : cases) expectMargins(kLargeFormatModel, c);
}

TEST(PaperSizeWithoutBundle, LimitsAreTheDefaultsAndTheSizeLookupsGiveZero) {
    foundationtest::NoModelAtlas none;
    PaperSizeLimits l{};
    // The expected value is 0, so starting from 1 proves that the call writes the cassette fields
    // rather than leaving them as they were.
    l.hCasetteMax = 1;
    GetSupportPaperSize(kLargeFormatModel, 512, &l);
    const std::array<std::int32_t, 13> all{
        l.hBannerRollMax, l.hRollMax,    l.hRollMin,   l.wRollMax, l.wRollMin,
        l.hCutMax,        l.hCutMin,     l.wCutMax,    l.wCutMin,  l.hCasetteMax,
        l.hCasetteMin,    l.wCasetteMax, l.wCasetteMin};
    EXPECT_EQ(all, (std::array<std::int32_t, 13>{1800000, 1800000, 20320, 152400, 20320, 160000,
                                                 20320, 152400, 20320, 0, 0, 0, 0}));

    // Same order as supportSize. The numbers repeat the roll and cut fields checked above, which
    // ties the two lookups to the same defaults.
    const Four roll{1800000, 20320, 152400, 20320};
    const Four cut{160000, 20320, 152400, 20320};
    const Four untouched{kUntouchedSize, kUntouchedSize, kUntouchedSize, kUntouchedSize};
    // Source 2 has its outputs set to 0, while 1, 4, 0 and 4096 leave the outputs alone. The four
    // roll codes share one set of limits.
    const std::pair<std::uint16_t, Four> sources[] = {
        {2, {0, 0, 0, 0}}, {16, cut},      {128, cut},     {8192, cut},
        {256, roll},       {512, roll},    {1024, roll},   {2048, roll},
        {1, untouched},    {4, untouched}, {0, untouched}, {4096, untouched},
    };
    for (const auto& [source, expected] : sources)
        EXPECT_EQ(supportSize(kLargeFormatModel, source), expected) << "source " << source;

    // Starts from 7777 to show that the failing call, which returns 0, still clears its four
    // outputs.
    Four custom{kUntouchedSize, kUntouchedSize, kUntouchedSize, kUntouchedSize};
    EXPECT_EQ(GetSupportCustomPaperSize(kLargeFormatModel, &custom[0], &custom[1], &custom[2],
                                        &custom[3]),
              0);
    EXPECT_EQ(custom, (Four{0, 0, 0, 0}));
    // With the shipped atlas this id is 11176 by 15748, so the 0 comes from the atlas being away
    // and not from an unknown id.
    EXPECT_EQ(GetQDXAMediaWidthValue(119), 0);
    EXPECT_EQ(GetQDXAMediaLengthValue(119), 0);
}

TEST(PaperSize, BorderlessMarginsAreMinusThreeMillimetresForEveryModel) {
    foundationtest::NoModelAtlas none;
    // Model 0 stands beside two shipped ones to show that the answer does not depend on the model.
    // The outputs are signed here, unlike those of the other margin lookup, because the values are
    // negative.
    for (const std::int32_t model : {kLargeFormatModel, kMediumFormatModel, 0}) {
        std::array<std::int32_t, 4> m{};
        GetBorderlessMarginSize(model, &m[0], &m[1], &m[2], &m[3]);
        EXPECT_EQ(m, (std::array<std::int32_t, 4>{-30, -30, -30, -30}));
    }
}

class ShippedPaperSize : public ::testing::Test {
  protected:
    // A fatal failure in SetUp keeps the test body from running, so an atlas that is not ready
    // gives one clear failure instead of many wrong sizes.
    void SetUp() override { ASSERT_TRUE(host_.ready()); }
    testsupport::ModelAtlasHost host_{ATLAS_SHIPPED_SHELL};
};

TEST_F(ShippedPaperSize, MarginsOfTheModelsTablesByPaperSource) {
    // The types 3, 2 and 4 replace the 30 given without an atlas. The legacy model has the long
    // bottom of 230 for roll 512 too, whereas the other two keep it for the manual feeds.
    const std::pair<std::int32_t, MarginCase> cases[] = {
        {kLargeFormatModel, {512, 3, {50, 50, 50, 50}}},
        {kLargeFormatModel, {128, 3, {50, 50, 230, 50}}},
        {kLegacy, {512, 2, {200, 50, 230, 50}}},
        {kLegacy, {8192, 2, {200, 50, 230, 50}}},
        {kMediumFormatModel, {512, 4, {30, 30, 30, 30}}},
        {kMediumFormatModel, {8192, 4, {30, 30, 230, 30}}},
        {kMediumFormatModel, {16, 4, {30, 30, 30, 30}}},
        {kMediumFormatModel, {2, 4, {30, 30, 30, 30}}},
    };
    for (const auto& [model, c] : cases) expectMargins(model, c);
}

TEST_F(ShippedPaperSize, LimitsOfEachSourceComeFromTheModelsTable) {
    // Source 2 has real limits here, where the defaults without an atlas give four zeros.
    EXPECT_EQ(supportSize(kMediumFormatModel, 2), (Four{59400, 25400, 43200, 20320}));
    EXPECT_EQ(supportSize(kMediumFormatModel, 128), (Four{160000, 27900, 43200, 20320}));
    EXPECT_EQ(supportSize(kMediumFormatModel, 512), (Four{1800000, 20320, 43200, 20320}));
    EXPECT_EQ(supportSize(kLargeFormatModel, 8192), (Four{160000, 20320, 111760, 20320}));
    // Code 2048 is a roll code and gets the roll limits, as its maximum height of 1800000 shows.
    EXPECT_EQ(supportSize(kLegacy, 2048), (Four{1800000, 20320, 61000, 20320}));

    Four custom{};
    EXPECT_EQ(GetSupportCustomPaperSize(kMediumFormatModel, &custom[0], &custom[1], &custom[2],
                                        &custom[3]),
              1);
    // The custom limits equal those of roll source 512 of the same model checked above, and the
    // return value is 1 instead of 0.
    EXPECT_EQ(custom, (Four{1800000, 20320, 43200, 20320}));
}

TEST_F(ShippedPaperSize, WidthAndLengthOfPaperSizeAndRollWidthIDs) {
    // Each row holds id, width and length. The unknown id 4711 gives 0 for both, the same answer
    // as any id gets without an atlas.
    const std::array<std::int32_t, 3> cases[] = {
        {119, 11176, 15748}, {103, 4318, 5588}, {2, 2100, 2970}, {4711, 0, 0}};
    for (const auto& [id, width, length] : cases) {
        EXPECT_EQ(GetQDXAMediaWidthValue(id), width) << id;
        EXPECT_EQ(GetQDXAMediaLengthValue(id), length) << id;
    }
}

TEST(FixturePaperSize, OnlyTheManualFeedsTakeTheManualMargins) {
    testsupport::ModelAtlasHost host(ATLAS_PAPER_SHELL);
    ASSERT_TRUE(host.ready());
    // The four sides differ within each set, so swapped outputs would fail. The manual set is one
    // higher at the top, left and right (51 against 50), so using the wrong set for those sides
    // fails as well.
    const MarginCase cases[] = {
        {128, 50, {51, 41, 231, 71}},
        {8192, 50, {51, 41, 231, 71}},
        {16, 50, {50, 40, 60, 70}},
        {512, 50, {50, 40, 60, 70}},
    };
    for (const auto& c : cases) expectMargins(kPaperFixture, c);
}

}  // namespace
