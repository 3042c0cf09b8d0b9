// The value rules of the set-up as tables: roll-width codes, blur prevention, SSC levels, option
// bytes and media-detail choices, printer names of pop-up names, depth codes and the caption rule.
#include "setup/setup_rules.h"

#include <gtest/gtest.h>

#include <string>

#include "cf/value.h"
#include "rastercore/core_common_info_tbl.h"

namespace {

using namespace setup;

TEST(SetupRules, RollWidthCodesOfEveryPaperName) {
    // The order is the expected result: a name's code is its position counted from 1, so
    // PHOTO_8X10 is 1, ISO_A0 is 17 and ISO_A3_PLUS is 26. Inserting a name shifts all codes after
    // it.
    const char* names[] = {"PHOTO_8X10", "INCH_10X12", "INCH_14X17", "INCH_16X20", "ANSI_C",
                           "INCH_20",    "ARCH_D",     "ARCH_E1",    "ARCH_E",     "INCH_42X60",
                           "INCH_43",    "INCH_44X62", "INCH_50X70", "INCH_54X76", "INCH_59",
                           "INCH_60X84", "ISO_A0",     "ISO_A1",     "ISO_A2",     "ISO_A3",
                           "JIS_B0",     "JIS_B1",     "JIS_B2",     "JIS_B4",     "MM_300X900",
                           "ISO_A3_PLUS"};
    std::uint16_t code = 1;
    for (const char* name : names) {
        // The macro evaluates its arguments once, so the code advances by one per name even after
        // a mismatch, and one wrong entry doesn't upset the rest.
        EXPECT_EQ(rollWidthCode(name), code++) << name;
    }
    // The match is exact: lower case, a trailing space or a size without a code, such as ISO_A4,
    // gives 0xFFFE.
    for (const char* other : {"", "ISO_A4", "CUSTOM", "iso_a0", "ISO_A0 "}) {
        EXPECT_EQ(rollWidthCode(other), 0xFFFE) << "'" << other << "'";
    }
}

TEST(SetupRules, BlurPreventionAndSscLevels) {
    // One record value feeds both rules. 2 and 3 choose a blur kind and no level; 4, 5 and 6
    // choose levels 1 to 3 and no blur kind. The values 7 and -1 lie just outside and give -1 and
    // 0, the same as 0 and 1.
    const struct {
        std::int32_t record;
        std::int32_t blurKind;
        std::int32_t sscLevel;
    } cases[] = {{0, -1, 0}, {1, -1, 0}, {2, 0, 0},  {3, 4, 0},  {4, -1, 1},
                 {5, -1, 2}, {6, -1, 3}, {7, -1, 0}, {-1, -1, 0}};
    for (const auto& c : cases) {
        EXPECT_EQ(blurPreventionKind(c.record), c.blurKind) << c.record;
        EXPECT_EQ(sscLevel(c.record), c.sscLevel) << c.record;
    }
}

TEST(SetupRules, OptionBytesInTheirSlotsAndWhatTheModelLeavesOut) {
    CoreCommonInfoTbl table{};
    // Seven different values, so each expected byte shows which field it came from: 14 lands in
    // slot 5, 16 in slot 8 and 17 in slot 11. Slots without a field hold 255.
    table.pageWaitTime = 11;
    table.bandWaitTime = 12;
    table.tipSpace = 13;
    table.paperThick = 14;
    table.paperSuction = 15;
    table.cutSpeed = 16;
    table.backendSpace = 17;
    // A blank back turns slots 5 and 11 to 255. The suction flag affects slot 6, and only together
    // with a blank back.
    const struct {
        const char* name;
        std::int32_t blankBack;
        std::int32_t suction;
        std::array<std::uint8_t, kOptionByteCount> bytes;
    } cases[] = {
        {"all sent", 0, 0, {11, 12, 13, 255, 255, 14, 15, 255, 16, 255, 255, 17, 255}},
        {"suction alone changes nothing",
         0,
         1,
         {11, 12, 13, 255, 255, 14, 15, 255, 16, 255, 255, 17, 255}},
        {"blank back", 1, 0, {11, 12, 13, 255, 255, 255, 15, 255, 16, 255, 255, 255, 255}},
        {"blank back and suction",
         1,
         1,
         {11, 12, 13, 255, 255, 255, 255, 255, 16, 255, 255, 255, 255}},
    };
    for (const auto& c : cases) {
        // A fresh model for each case, so no flag carries over from the one before.
        ModelAtlasTbl model{};
        model.BlankBack_Thickness = c.blankBack;
        model.Printing_Suction = c.suction;
        EXPECT_EQ(optionBytes(table, model), c.bytes) << c.name;
    }
    // The media-detail choices of items 1, 2, 3, 13, 6, 14, 7 and 9 are option bytes 0, 1, 2,
    // 12, 5, none, 6 and 8.
    const std::array<std::uint8_t, kOptionByteCount> options = {1, 2, 3,  4,  5,  6, 7,
                                                                8, 9, 10, 11, 12, 13};
    // Each option byte holds its index plus one, so the result reveals its source: the fourth
    // choice, 13, was read from byte 12.
    EXPECT_EQ(mediaDetailChoices(options),
              (std::array<std::uint8_t, kMediaDetailChoiceCount>{1, 2, 3, 13, 6, 255, 7, 9}));
}

TEST(SetupRules, PrinterNameOfThePopUpName) {
    // For the two LPR connections the printer is what follows the last space: the whole text if
    // there is no space, nothing if the text ends with one. Other connections keep the pop-up name
    // whole, spaces included.
    const struct {
        const char* connection;
        const char* popUp;
        const char* printer;
    } cases[] = {
        {"WQS_LPR", "Studio printer 192.0.2.7", "192.0.2.7"},
        {"WQS_LPRV6", "Studio fe80::1", "fe80::1"},
        {"WQS_LPR", "192.0.2.7", "192.0.2.7"},
        {"WQS_LPR", "trailing ", ""},
        {"Rendezvous", "Studio printer 7", "Studio printer 7"},
        {"USB", "SL-7440 (USB)", "SL-7440 (USB)"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(printerNameOfPopUp(c.connection, c.popUp), c.printer) << c.popUp;
    }
}

TEST(SetupRules, DepthCodesAndOutputDepths) {
    // 8 bits start at code 1 and 16 bits at code 3. A nonzero second argument adds one, and 1 and
    // 2 both count as nonzero here.
    EXPECT_EQ(workingDepthCode(8, 0), 1);
    EXPECT_EQ(workingDepthCode(8, 1), 2);
    EXPECT_EQ(workingDepthCode(16, 0), 3);
    EXPECT_EQ(workingDepthCode(16, 2), 4);
    EXPECT_EQ(outputDepthOfChoice(0), 0);
    EXPECT_EQ(outputDepthOfChoice(1), 1);
    EXPECT_EQ(outputDepthOfChoice(2), 2);
}

TEST(SetupRules, CaptionNeedsItsFlagAnItemAndTextAndNoBorderlessPrint) {
    // The table stores only pointers to these values, so they have to outlive its use.
    const cf::Value text("No. 1  photo.tif");
    const cf::Value empty("");
    CoreCommonInfoTbl table{};
    table.caption = 1;
    table.captionFileName = 1;
    table.captionText = &text;
    EXPECT_TRUE(captionRequested(table, false));
    EXPECT_FALSE(captionRequested(table, true));
    // From here one field changes at a time, so each answer can be traced to a single condition.
    // Without an item the flag and the text aren't enough.
    table.captionFileName = 0;
    EXPECT_FALSE(captionRequested(table, false));
    // Either item will do; the file name is still off.
    table.captionJobComment = 1;
    EXPECT_TRUE(captionRequested(table, false));
    // The item stays set, so the refusal comes from the text alone. A null text below is refused
    // in the same way.
    table.captionText = &empty;
    EXPECT_FALSE(captionRequested(table, false));
    table.captionText = nullptr;
    EXPECT_FALSE(captionRequested(table, false));
}

// Fixed-size names are cut after a whole character, never past their field.
TEST(SetupRules, CutsNamesAfterWholeCharacters) {
    // Room for the limit of 32 bytes and the closing zero.
    char field[33];
    // The two-byte character after the 31 letters would fill bytes 32 and 33. Cutting at 32 would
    // leave half of it, so the result stops at 31.
    copyCut(field, sizeof field, std::string(31, 'a').append("\xC3\xA9xyz"), 32);
    EXPECT_EQ(std::string(field), std::string(31, 'a'));
    copyCut(field, sizeof field, std::string(40, 'b'), 32);
    EXPECT_EQ(std::string(field), std::string(32, 'b'));
    // Here the field is tighter than the limit: four bytes hold three characters and the closing
    // zero.
    char small[4];
    copyCut(small, sizeof small, "abcdef", 32);
    EXPECT_EQ(std::string(small), "abc");
}

}  // namespace
