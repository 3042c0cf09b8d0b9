// Roll-width and output-paper menus of the shipped models and of the paper-rule fixture model,
// whose cut-sheet limits are exactly the sizes of its largest and smallest listed papers.
#include "paper/paper_lists.h"

#include <gtest/gtest.h>

#include "foundation_test_support.h"
#include "paper_models.h"
#include "support/model_atlas_host.h"

namespace {

using foundationtest::Menu;
using foundationtest::MenuRow;
using Rows = std::vector<MenuRow>;

using papertest::kLargeFormatModel;
using papertest::kLegacy;
using papertest::kMediumFormatModel;
using papertest::kPaperFixture;

// Also checks that the call returns 0, which holds for an empty menu as well as for a filled one.
Rows rollWidths(std::int32_t model, std::uint8_t borderlessOnly) {
    Menu menu;
    EXPECT_EQ(ConstructRollPaperWidthList(model, borderlessOnly, menu.get()), 0);
    return menu.rows();
}

// Collects the rows in menu order, so the comparisons in the tests check the order as well as the
// contents.
Rows outputPapers(std::int32_t model, std::int32_t source) {
    Menu menu;
    EXPECT_EQ(ConstructOutPutPaperList(model, source, menu.get()), 0);
    return menu.rows();
}

// Roll rows carry no size: width and height are 0 and only the id tells the widths apart.
MenuRow roll(const char* name, std::int32_t id) {
    return {name, id, 0, 0, true};
}

// Width comes before height, both in tenths of a millimetre, as the menu rows hold them.
MenuRow paper(const char* name, std::int32_t id, std::int32_t width, std::int32_t height) {
    return {name, id, width, height, true};
}

// The expected rows, shared by the tests below; multiply a size by ten to compare it with the
// limits, so A2 is 42000 wide and 59400 high.
const MenuRow kA2 = paper("A2", 32, 4200, 5940);
const MenuRow kA3 = paper("A3", 1, 2970, 4200);
const MenuRow kA4 = paper("A4", 2, 2100, 2970);
const MenuRow kB4 = paper("B4", 6, 2570, 3640);
const MenuRow kLetter = paper("Letter", 13, 2159, 2794);
const MenuRow kLegal = paper("Legal", 12, 2159, 3556);
const MenuRow kTabloid = paper("Tabloid", 11, 2794, 4318);
const MenuRow kSuperA3 = paper("Super A3", 71, 3290, 4830);
const MenuRow k8x10 = paper("8 x 10 in", 101, 2032, 2540);
const MenuRow k10x12 = paper("10 x 12 in", 123, 2540, 3048);
const MenuRow k14x17 = paper("14 x 17 in", 122, 3556, 4318);
const MenuRow k16x20 = paper("16 x 20 in", 127, 4064, 5080);
const MenuRow k17x24 = paper("17 x 24 in", 135, 4318, 6096);

// Holds a model atlas host for each test. The host is a member, so it is built before SetUp, and a
// failed assertion there keeps the test body from running against a bundle that is not ready.
class ShippedLists : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_TRUE(host_.ready()); }
    testsupport::ModelAtlasHost host_{ATLAS_SHIPPED_SHELL};
};

TEST_F(ShippedLists, RollWidthsInTheModelsOrderAndTheBorderlessOnes) {
    // The order is the model's own, not that of the ids: 103 comes first and 101 last.
    EXPECT_EQ(rollWidths(kMediumFormatModel, 0),
              (Rows{roll("17 in (432 mm)", 103), roll("14 in (356 mm)", 122),
                    roll("10 in (254 mm)", 123), roll("8 in (203 mm)", 101)}));
    // The 14 in and 8 in rolls drop out, and the two that remain keep their order.
    EXPECT_EQ(rollWidths(kMediumFormatModel, 1),
              (Rows{roll("17 in (432 mm)", 103), roll("10 in (254 mm)", 123)}));
    EXPECT_EQ(rollWidths(kLargeFormatModel, 1),
              (Rows{roll("17 in (432 mm)", 103), roll("24 in (610 mm)", 106),
                    roll("36 in (914 mm)", 110), roll("44 in (1118 mm)", 119)}));
    // Three more widths than the borderless list above, so the flag really filters on this model.
    EXPECT_EQ(rollWidths(kLargeFormatModel, 0).size(), 7u);
    // The roll width comes first and the model second here, the reverse of
    // ConstructRollPaperWidthList.
    EXPECT_EQ(CheckNoMarginRollWidth(106, kLegacy), 1);
    EXPECT_EQ(CheckNoMarginRollWidth(103, kLegacy), 0);
    EXPECT_EQ(ConstructRollPaperWidthList(kLegacy, 0, nullptr), KMenu::kBadArgument);
}

TEST_F(ShippedLists, RollWidthAtAPositionCountedFromOne) {
    EXPECT_EQ(supportedRollWidthAt(kMediumFormatModel, 1), 103);
    EXPECT_EQ(supportedRollWidthAt(kMediumFormatModel, 4), 101);
    // Position 0 must not be taken for the first element, and 5 is one past this model's four
    // widths.
    EXPECT_EQ(supportedRollWidthAt(kMediumFormatModel, 0), std::nullopt);
    EXPECT_EQ(supportedRollWidthAt(kMediumFormatModel, 5), std::nullopt);
    EXPECT_EQ(supportedRollWidthAt(kMediumFormatModel, -1), std::nullopt);
}

TEST_F(ShippedLists, ManualFeedListsOnlyPapersWithinTheCutSheetLimits) {
    // Cut sheets 27900 to 160000 long and 20320 to 43200 wide: 8 x 10 in is too short, Letter
    // (27940) and 17 x 24 in (43180 wide) just fit.
    const Rows manual{kA2,      kA3,      kA4,    kB4,    kLetter, kLegal,
                      kTabloid, kSuperA3, k10x12, k14x17, k16x20,  k17x24};
    // The three manual feeds share the cut-sheet limits, so one list serves them all.
    for (const std::int32_t source : {16, 128, 8192})
        EXPECT_EQ(outputPapers(kMediumFormatModel, source), manual) << source;
}

TEST_F(ShippedLists, CassetteOfACassetteModelListsItsCassettePapersInTheModelsOrder) {
    // Filtered by the cassette's id list and not by the cut-sheet limits, which is why 8 x 10 in
    // appears here although the manual feeds leave it out.
    EXPECT_EQ(outputPapers(kMediumFormatModel, 2),
              (Rows{kA3, kA4, kB4, kLetter, kLegal, kTabloid, kSuperA3, k8x10, k10x12}));
    // Rolls list every paper of the model, and so does the cassette of a model without one.
    const Rows all{kA2,      kA3,   kA4,    kB4,    kLetter, kLegal, kTabloid,
                   kSuperA3, k8x10, k10x12, k14x17, k16x20,  k17x24};
    // All 13 papers, including A2 and 17 x 24 in, which the cassette list above lacks.
    EXPECT_EQ(outputPapers(kMediumFormatModel, 512), all);
    // Source 2 on a model without a cassette applies no filter; A1 in front shows that a large
    // sheet is kept.
    const Rows legacy = outputPapers(kLegacy, 2);
    EXPECT_EQ(legacy.size(), 14u);
    EXPECT_EQ(legacy.front(), paper("A1", 31, 5940, 8410));
}

TEST(FixtureLists, PapersExactlyAtTheLimitsAreListedAndNamelessIDsAreNot) {
    // Local to the test, and has to outlive the calls below.
    testsupport::ModelAtlasHost host(ATLAS_PAPER_SHELL);
    ASSERT_TRUE(host.ready());
    // Limits: 36400 to 42000 long, 25700 to 29700 wide; A3 is the largest, B4 the smallest, A4
    // too short, and paper 999 lies within but has no name.
    EXPECT_EQ(outputPapers(kPaperFixture, 128), (Rows{kA3, kB4}));
    EXPECT_EQ(outputPapers(kPaperFixture, 16), (Rows{kA3, kB4}));
    // A4 fails the cut-sheet limits but is in the cassette list, so the two filters are seen to be
    // independent.
    EXPECT_EQ(outputPapers(kPaperFixture, 2), (Rows{kA4}));
    // Rolls check no limits, so paper 999 can be missing only because it has no name.
    EXPECT_EQ(outputPapers(kPaperFixture, 512), (Rows{kA3, kA4, kB4}));
    // Roll width 998 has no name.
    EXPECT_EQ(rollWidths(kPaperFixture, 0),
              (Rows{roll("17 in (432 mm)", 103), roll("24 in (610 mm)", 106)}));
    EXPECT_EQ(rollWidths(kPaperFixture, 1), (Rows{roll("24 in (610 mm)", 106)}));
}

TEST(ListsWithoutBundle, AddNothing) {
    // Has to stay alive for the whole test, so that each call below finds no bundle.
    foundationtest::NoModelAtlas none;
    EXPECT_TRUE(rollWidths(kLargeFormatModel, 0).empty());
    EXPECT_EQ(supportedRollWidthAt(kLargeFormatModel, 1), std::nullopt);
    EXPECT_TRUE(outputPapers(kLargeFormatModel, 512).empty());
    // The default limits would still admit papers here, but without an id list there is nothing to
    // test against them.
    EXPECT_TRUE(outputPapers(kLargeFormatModel, 128).empty());
    // The missing menu is reported before the bundle is asked, so the result is the error and not
    // 0.
    EXPECT_EQ(ConstructOutPutPaperList(kLargeFormatModel, 512, nullptr), KMenu::kBadArgument);
}

}  // namespace
