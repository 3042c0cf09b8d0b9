// Questions on the print-mode tables of the stand-in's databases: default modes, methods of a
// mode, the quality menu, and the input resolutions and bit depths a medium supports.
#include "printmode/print_mode_query.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "foundation_test_support.h"
#include "helpers/pop_menu.h"
#include "loaders/media_db_loader.h"
#include "print_mode_test_support.h"
#include "printmode/print_mode_menu.h"
#include "support/model_atlas_host.h"
#include "support/scoped_variable.h"

namespace {

using foundationtest::DriverRoot;
using foundationtest::Menu;
using foundationtest::MenuRow;
using foundationtest::OpenDatabase;
using Rows = std::vector<MenuRow>;

using printmodetest::kOptimizeLevelOne;
using printmodetest::kOptimizeLevelTwo;
using printmodetest::Table;
// A model whose quality 1 reads "Draft" in the menu where the optimise-level-one model reads
// "Fast". It also serves as the third model of the sweep over all databases below.
constexpr std::int32_t kNoFastModeShift = 2400;
// Preset in the output variables before a call. The expected modes, methods, resolution ids and
// halftones are all positive, so a -7 still there afterwards shows that the call wrote nothing.
constexpr std::int16_t kUntouchedValue = -7;

// Members are built in declaration order, and the order matters: the language is set before the
// table is made, because the region decides which media get entries, and the database is open
// before MakePrintModeTable reads it. Destruction runs the other way, so the table goes before the
// databases and the language is restored last.
class PrintModeQuery : public ::testing::Test {
  protected:
    // The members already exist when this runs, so it can only check them. A fatal failure here
    // makes the test framework skip the test body, which is why the tests use the table and the
    // databases without checking again.
    void SetUp() override {
        ASSERT_TRUE(host_.ready());
        ASSERT_TRUE(sl7000_.opened());
        ASSERT_TRUE(fixture_.opened());
        ASSERT_NE(sl7000Table_, nullptr);
        ASSERT_NE(strings_, nullptr);
    }

    testsupport::ScopedVariable language_{"LANGUAGE", "en"};
    testsupport::ModelAtlasHost host_{ATLAS_SHIPPED_SHELL};
    DriverRoot root_;
    OpenDatabase sl7000_{"MDB_SL7000.mdb"};
    OpenDatabase fixture_{"MDB_FOUNDATION.mdb"};
    // Made for a model of optimise level one, so medium 103 has its optimised entries (print modes
    // 8, 8 and 16) as well as the plain ones.
    Table sl7000Table_{MakePrintModeTable(sl7000_.data(), kOptimizeLevelOne)};
    std::unique_ptr<cf::Bundle> strings_ = foundationtest::pluginStrings();
};

// Checks the choice within one group of medium, resolution code and bit code: a flagged entry
// wins, and without one the first entry in table order is taken. A group without entries returns
// false.
TEST_F(PrintModeQuery, DefaultIsTheFlaggedEntryElseTheFirstOfTheGroup) {
    struct Case {
        std::int16_t medium, resolutionCode, bitCode;
        bool found;
        std::array<std::int16_t, 4> expected;  // mode, method, resolution id, halftone
    };
    // In 103 the group (1, 0) holds the single entry of method 2 with flag 0: it is the medium's
    // first entry, which is flagged only if it is the default or is followed by 16-bit input, and
    // here the second entry has bit code 0. In 102 the modes are twice the method, so method 1
    // answers with mode 2 and method 2 with mode 4.
    const Case cases[] = {
        {103, 1, 0, true, {2, 2, 1, 1}},  // no flagged entry in the group
        {103, 2, 0, true, {4, 4, 2, 1}},
        {103, 2, 2, true, {4, 4, 2, 1}},
        {102, 1, 0, true, {2, 1, 1, 1}},  // no flagged entry: the method-1 entry comes first
        {102, 1, 1, true, {4, 2, 1, 1}},  // the 16-bit entry of the coarser method 2
        {101, 1, 0, true, {1, 1, 1, 1}},
        {103, 1, 1, false, {kUntouchedValue, kUntouchedValue, kUntouchedValue, kUntouchedValue}},
        {999, 1, 0, false, {kUntouchedValue, kUntouchedValue, kUntouchedValue, kUntouchedValue}},
    };
    for (const auto& c : cases) {
        // Preset anew for each case, so a result of the case before cannot pass for one of this
        // case.
        std::array<std::int16_t, 4> out{kUntouchedValue, kUntouchedValue, kUntouchedValue,
                                        kUntouchedValue};
        EXPECT_EQ(GetDefaultPrintMode(sl7000Table_.get(), c.medium, c.resolutionCode, c.bitCode,
                                      &out[0], &out[1], &out[2], &out[3]),
                  c.found);
        // Compares all four outputs at once, so for the two groups that are not found it also
        // checks that none of them was written.
        EXPECT_EQ(out, c.expected) << c.medium << "/" << c.resolutionCode << "/" << c.bitCode;
    }
}

// The lookup goes from a print mode back to the method, resolution id and halftone that print it.
TEST_F(PrintModeQuery, MethodOfAModeIsTheFirstEntryWithIt) {
    std::array<std::int16_t, 3> out{kUntouchedValue, kUntouchedValue, kUntouchedValue};
    // Two entries of this group have mode 16, the plain one and the optimised one; both name
    // method 4, resolution 2 and halftone 1.
    EXPECT_TRUE(GetPrintMethodResIDHT(sl7000_.data(), sl7000Table_.get(), 103, 2, 2, 16, &out[0],
                                      &out[1], &out[2]));
    EXPECT_EQ(out, (std::array<std::int16_t, 3>{4, 2, 1}));
    // Medium 102 raises its modes, so mode 4 belongs to method 2 (2 << 1 = 4) and not to method 4.
    EXPECT_TRUE(GetPrintMethodResIDHT(sl7000_.data(), sl7000Table_.get(), 102, 1, 0, 4, &out[0],
                                      &out[1], &out[2]));
    EXPECT_EQ(out, (std::array<std::int16_t, 3>{2, 1, 1}));
    // Reset once for the two failing calls that follow; the comparison after them covers both.
    out = {kUntouchedValue, kUntouchedValue, kUntouchedValue};
    // Methods 1 and 2 of this medium are raised to modes 2 and 4, so no entry is left with mode 1.
    EXPECT_FALSE(GetPrintMethodResIDHT(sl7000_.data(), sl7000Table_.get(), 102, 1, 0, 1, &out[0],
                                       &out[1], &out[2]));
    // The same question succeeded above with a table, so only the null table can make it fail.
    EXPECT_FALSE(
        GetPrintMethodResIDHT(sl7000_.data(), nullptr, 102, 1, 0, 4, &out[0], &out[1], &out[2]));
    EXPECT_EQ(out,
              (std::array<std::int16_t, 3>{kUntouchedValue, kUntouchedValue, kUntouchedValue}));
}

// Builds the quality menu of one input and returns its rows. The list function returns the entry
// count of the whole table, not the number of rows it added, and every call of this helper checks
// that too; for a null table the count is 0.
Rows modeMenu(std::int32_t model, PrintModeTbl table, const cf::Bundle* strings,
              std::int16_t medium, std::int16_t resolutionCode, std::int16_t bitCode) {
    Menu menu;
    EXPECT_EQ(ConstructPrintModeList(nullptr, strings, model, medium, 0, resolutionCode, bitCode,
                                     table, menu.get()),
              PrintModeEntryCount(table));
    return menu.rows();
}

TEST_F(PrintModeQuery, ModeMenuListsEachModeOnceInAscendingOrder) {
    // The group (2, 2) of 103 holds the modes 4, 4, 16, 8, 8, 16 in this order; quality 16 has
    // no text in the strings and shows the default text.
    EXPECT_EQ(
        modeMenu(kOptimizeLevelOne, sl7000Table_.get(), strings_.get(), 103, 2, 2),
        (Rows{{"High", 4, 0, 0, true}, {"Highest", 8, 0, 0, true}, {"PrintMode", 16, 0, 0, true}}));
    // Quality 1 reads "Fast" on models that shift to a fast mode and "Draft" on the others.
    EXPECT_EQ(modeMenu(kOptimizeLevelOne, sl7000Table_.get(), strings_.get(), 101, 1, 0),
              (Rows{{"Fast", 1, 0, 0, true}}));
    // The table is the same as in the call before and only the model differs: the text of quality
    // 1 is chosen when the menu is built, not stored in the table.
    EXPECT_EQ(modeMenu(kNoFastModeShift, sl7000Table_.get(), strings_.get(), 101, 1, 0),
              (Rows{{"Draft", 1, 0, 0, true}}));
    EXPECT_EQ(modeMenu(kOptimizeLevelOne, sl7000Table_.get(), strings_.get(), 102, 1, 0),
              (Rows{{"Standard", 2, 0, 0, true}, {"High", 4, 0, 0, true}}));
    // The 16-bit group of a coarser method lists its method's quality; groups without entries
    // list nothing.
    EXPECT_EQ(modeMenu(kOptimizeLevelOne, sl7000Table_.get(), strings_.get(), 102, 1, 1),
              (Rows{{"High", 4, 0, 0, true}}));
    EXPECT_TRUE(modeMenu(kOptimizeLevelOne, sl7000Table_.get(), strings_.get(), 999, 1, 0).empty());
    EXPECT_TRUE(modeMenu(kOptimizeLevelOne, nullptr, strings_.get(), 101, 1, 0).empty());
    // Without strings the row is still listed, under the default text. The helper below relies on
    // this when it passes null strings and only asks whether the menu is empty.
    EXPECT_EQ(modeMenu(kOptimizeLevelOne, sl7000Table_.get(), nullptr, 101, 1, 0),
              (Rows{{"PrintMode", 1, 0, 0, true}}));
}

// The inputs ("medium/resolution code/bit code") that a listed medium (one with entries in the
// model's table) supports but whose quality menu is empty.
std::vector<std::string> supportedInputsWithoutQuality(std::uint8_t* db, std::int32_t model) {
    // Together with the bit codes these give six inputs to try for each medium.
    constexpr std::int16_t kResolutionCodes[] = {1, 2};
    constexpr std::int16_t kBitCodes[] = {0, 1, 2};
    // Made for the same model that CheckSupportBit is asked about, since optimised records count
    // only on some models: 301 takes (2, 1) on optimise level one but not on level two.
    const Table table(MakePrintModeTable(db, model));
    // A medium usually has several entries; the set keeps each ID once.
    std::set<std::int16_t> listed;
    for (std::int16_t i = 0; i < PrintModeEntryCount(table.get()); ++i) {
        // The index is below the entry count, so the optional holds a value.
        listed.insert(PrintModeEntryAt(table.get(), i)->mediumID);
    }
    std::vector<std::string> missing;
    for (const std::int16_t medium : listed) {
        for (const std::int16_t resolutionCode : kResolutionCodes) {
            for (const std::int16_t bitCode : kBitCodes) {
                // The support check reads the database while the menu reads the table, so this
                // compares two separate routes. It looks one way only: a quality listed for an
                // input that is not supported is not reported.
                if (CheckSupportBit(db, model, medium, 0, resolutionCode, bitCode) == 1 &&
                    modeMenu(model, table.get(), nullptr, medium, resolutionCode, bitCode)
                        .empty()) {
                    // Naming the input, such as "102/1/1", lets a failed comparison show which
                    // ones lack a quality.
                    missing.push_back(std::to_string(medium) + "/" +
                                      std::to_string(resolutionCode) + "/" +
                                      std::to_string(bitCode));
                }
            }
        }
    }
    return missing;
}

// What the dialog offers and what it prints agree: every input resolution and depth that a listed
// medium supports has a quality in its menu, on every model of every database.
TEST_F(PrintModeQuery, EverySupportedInputOfAListedMediumHasAQuality) {
    const OpenDatabase sl5000("MDB_SL5000.mdb");
    ASSERT_TRUE(sl5000.opened());
    for (std::uint8_t* db : {sl7000_.data(), sl5000.data(), fixture_.data()}) {
        for (const std::int32_t model : {kOptimizeLevelOne, kOptimizeLevelTwo, kNoFastModeShift}) {
            // Compared with an empty list instead of tested with empty(), so that a failure prints
            // the inputs concerned.
            EXPECT_EQ(supportedInputsWithoutQuality(db, model), std::vector<std::string>{})
                << "model " << model;
        }
    }
}

// Reads only the constant menu tables, so it needs no fixture, database or language.
TEST(PrintModeMenus, TablesDifferOnlyInTheTextOfQualityOne) {
    EXPECT_EQ(sizeof PRINTMODE_MENU, 120u);
    EXPECT_STREQ(Get_MenuKeyStr(1, PRINTMODE_MENU, sizeof PRINTMODE_MENU), "QUAL1_KEY");
    EXPECT_STREQ(Get_MenuKeyStr(1, PRINTMODE_DRAFT_MENU, sizeof PRINTMODE_DRAFT_MENU),
                 "QUAL1_DRAFT_KEY");
    // Runs parallel to the modes below: the key number is the bit position plus one, so mode 8 (1
    // << 3) has QUAL4_KEY.
    const char* const keys[] = {"QUAL2_KEY", "QUAL3_KEY", "QUAL4_KEY", "QUAL5_KEY"};
    const std::int32_t modes[] = {2, 4, 8, 16};
    for (int i = 0; i < 4; ++i) {
        EXPECT_STREQ(Get_MenuKeyStr(modes[i], PRINTMODE_MENU, sizeof PRINTMODE_MENU), keys[i]);
        EXPECT_STREQ(Get_MenuKeyStr(modes[i], PRINTMODE_DRAFT_MENU, sizeof PRINTMODE_DRAFT_MENU),
                     keys[i]);
    }
}

TEST_F(PrintModeQuery, SupportedInputResolutions) {
    struct Case {
        std::int16_t medium, resolutionCode;
        std::uint8_t expected;
    };
    // 103 has records for both resolution codes, 101 only for code 1 and 104 only for code 2. An
    // unknown medium and code 0 give 0.
    const Case cases[] = {
        {103, 1, 1}, {103, 2, 1}, {101, 1, 1}, {101, 2, 0}, {104, 1, 0}, {999, 1, 0}, {101, 0, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CheckSupportResolution(sl7000_.data(), c.medium, 0, c.resolutionCode), c.expected)
            << c.medium << "/" << c.resolutionCode;
    }
    EXPECT_EQ(CheckSupportResolution(nullptr, 101, 0, 1), 0);
}

TEST_F(PrintModeQuery, SupportedInputBitsCountOptimisedRecordsOnOptimiseLevelOne) {
    struct Case {
        std::uint8_t* db;
        std::int32_t model;
        std::int16_t medium, resolutionCode, bitCode;
        std::uint8_t expected;
    };
    // Bit codes 1 and 2 both mean 16-bit input but do not stand in for each other: 102 has code 1
    // and not 2, 103 has code 2 and not 1. Code 0 is supported for 102 although method 2's record
    // has code 1, as a 16-bit record also prints from 8-bit input.
    const Case cases[] = {
        {sl7000_.data(), kOptimizeLevelOne, 102, 1, 0, 1},
        {sl7000_.data(), kOptimizeLevelOne, 102, 1, 1, 1},
        {sl7000_.data(), kOptimizeLevelOne, 102, 1, 2, 0},
        {sl7000_.data(), kOptimizeLevelOne, 102, 2, 1, 0},
        {sl7000_.data(), kOptimizeLevelOne, 103, 2, 2, 1},
        {sl7000_.data(), kOptimizeLevelOne, 103, 2, 1, 0},  // its optimised record is (2, 2) too
        // 301 reads 16-bit input only in its optimised record; 302 has no hint offering it.
        {fixture_.data(), kOptimizeLevelOne, 301, 2, 1, 1},
        {fixture_.data(), kOptimizeLevelTwo, 301, 2, 1, 0},
        {fixture_.data(), kOptimizeLevelOne, 301, 2, 0, 1},
        {fixture_.data(), kOptimizeLevelOne, 302, 2, 1, 0},
        {fixture_.data(), kOptimizeLevelOne, 999, 2, 0, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CheckSupportBit(c.db, c.model, c.medium, 0, c.resolutionCode, c.bitCode),
                  c.expected)
            << c.model << ": " << c.medium << "/" << c.resolutionCode << "/" << c.bitCode;
    }
    // Every optimised read is undone: the plain records are read again afterwards.
    for (const auto& [db, medium] : {std::pair{sl7000_.data(), std::int16_t{103}},
                                     std::pair{fixture_.data(), std::int16_t{301}}}) {
        DEF_RESOLUTION record{};
        // Method 4 with resolution 2 is the pair that has an optimised record in both media. Its
        // third word is 2880 there and 1440 in the plain record, so 1440 shows that the filter was
        // set back.
        ASSERT_EQ(Load_mdb3SupportedResoParam(db, medium, 4, 2, &record), 1);
        EXPECT_EQ(record.words[2], 1440) << medium;
    }
    EXPECT_EQ(CheckSupportBit(nullptr, kOptimizeLevelOne, 101, 0, 1, 0), 0);
}

}  // namespace
