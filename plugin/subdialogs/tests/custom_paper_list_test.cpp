// The custom paper dialog's arithmetic and list operations in tables of cases: typed sides read
// exactly, the limits as shown and as checked, the identifiers of new sizes, and the names it
// refuses.
#include "subdialogs/custom_paper_list.h"

#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "paper_units.h"

namespace {

using subdialogs::PaperEntry;
using subdialogs::PaperList;
using subdialogs_test::kInch;
using subdialogs_test::kMM;

// The shipped roll limits of the widest model (hundredths of a millimetre), and limits that lie
// between the shown decimals.
constexpr std::uint32_t kMinimum = 20320;     // 203.2 mm, 8.00 in
constexpr std::uint32_t kMaximum = 111760;    // 1117.6 mm, 44.00 in
constexpr std::uint32_t kOddMinimum = 20396;  // 203.96 mm, 8.0299 in
constexpr std::uint32_t kOddMaximum = 43200;  // 432.0 mm, 17.0079 in

// Owns one KMenu array for the length of a test and disposes of it at the end. Copying is deleted
// because two owners would dispose of the same array twice; get() hands out the handle without
// giving up ownership, so it must not be used after the Menu is gone.
class Menu {
  public:
    Menu() { KMenu::NewMenuData(&array_); }
    ~Menu() { KMenu::DisposeMenuData(&array_); }
    Menu(const Menu&) = delete;
    Menu& operator=(const Menu&) = delete;
    MenuDataArray get() const { return array_; }

  private:
    MenuDataArray array_ = nullptr;
};

// Covers the reading of a typed side into tenths of a millimetre. Millimetres are cut to tenths,
// while inches are cut to thousandths and then converted with rounding half up: 1.0059 becomes
// 1005 thousandths, 1005 x 0.254 = 255.27, so 255. Text without a digit, or with a letter after
// the digits, gives no value instead of zero.
TEST(CustomPaperSizes, TypedSidesAreReadExactly) {
    struct Case {
        const char* text;
        std::int32_t unit;
        const char* mark;
        std::optional<std::int32_t> tenths;
    };
    // The mark is passed separately from the text, so the comma row reads 1,5 as 15 tenths.
    const Case cases[] = {
        {"210", kMM, ".", 2100},
        {"210.09", kMM, ".", 2100},  // cut to tenths
        {"256.4", kMM, ".", 2564},   // 256.4 x 10 is 2563.999... in binary
        {"1,5", kMM, ",", 15},
        {"4.02", kInch, ".", 1021},   // 4020 thousandths x 0.254 = 1021.08
        {"8.03", kInch, ".", 2040},   // 2039.62 rounded half up
        {"1.005", kInch, ".", 255},   // 255.27
        {"1.0059", kInch, ".", 255},  // thousandths cut first
        {"", kMM, ".", std::nullopt},
        {".", kMM, ".", std::nullopt},
        {"12a", kInch, ".", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.text << " unit " << c.unit);
        EXPECT_EQ(subdialogs::typedSideTenths(c.text, c.mark, c.unit), c.tenths);
    }
}

TEST(CustomPaperSizes, ASideAtAShownLimitIsWithinIt) {
    struct Case {
        const char* text;
        std::int32_t unit;
        std::uint32_t minimum, maximum;
        bool within;
    };
    // The inch rows compare with the limit as it is displayed. 17.01 in is 432.054 mm, above the
    // 432.00 mm maximum, yet it passes because that maximum is displayed as 17.01; 17.011 goes
    // beyond the displayed figure and fails.
    const Case cases[] = {
        {"203.2", kMM, kMinimum, kMaximum, true},
        {"203.19", kMM, kMinimum, kMaximum, false},
        {"1117.6", kMM, kMinimum, kMaximum, true},
        {"1117.61", kMM, kMinimum, kMaximum, false},
        {"1117.609", kMM, kMinimum, kMaximum, true},  // cut to hundredths
        {"256.4", kMM, 25640, kMaximum, true},        // 25639.999... in binary
        {"203.96", kMM, kOddMinimum, kMaximum, true},
        {"203.95", kMM, kOddMinimum, kMaximum, false},
        {"8.00", kInch, kMinimum, kMaximum, true},
        {"7.999", kInch, kMinimum, kMaximum, false},
        {"44", kInch, kMinimum, kMaximum, true},
        {"44.001", kInch, kMinimum, kMaximum, false},
        // Limits between hundredths of an inch count as they are shown.
        {"17.01", kInch, kMinimum, kOddMaximum, true},
        {"17.011", kInch, kMinimum, kOddMaximum, false},
        {"8.03", kInch, kOddMinimum, kMaximum, true},
        {"8.029", kInch, kOddMinimum, kMaximum, false},
        {"abc", kMM, kMinimum, kMaximum, false},
        {"1", 3, kMinimum, kMaximum, true},  // another unit takes any side
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.text << " unit " << c.unit);
        EXPECT_EQ(subdialogs::typedSideWithin(c.text, ".", c.unit, c.minimum, c.maximum), c.within);
    }
}

// A limit text must itself be accepted when the user types it back. In millimetres the rounding
// therefore depends on which end it is: 203.96 is shown as 204.0 when it is the minimum and as
// 203.9 when it is the maximum, so both stay inside the range.
TEST(CustomPaperSizes, ShownLimitsAreSidesTheCheckTakes) {
    struct Case {
        std::uint32_t limit;
        std::int32_t unit;
        bool minimum;
        const char* shown;
    };
    const Case cases[] = {
        {kMinimum, kMM, true, "203.2"},
        {kMaximum, kMM, false, "1117.6"},
        {kOddMinimum, kMM, true, "204.0"},
        {kOddMinimum, kMM, false, "203.9"},
        {kMinimum, kInch, true, "8.00"},
        {kMaximum, kInch, false, "44.00"},
        {kOddMinimum, kInch, true, "8.03"},
        {kOddMaximum, kInch, false, "17.01"},
        {0, kMM, true, "0.0"},
        {0, kInch, false, "0.00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.limit << " unit " << c.unit);
        const std::string shown = subdialogs::limitText(c.limit, c.unit, c.minimum);
        EXPECT_EQ(shown, c.shown);
        // Feeds the shown text back as typed input. Only the end under test comes from the case;
        // the other end is left wide, 0 below or kMaximum above, so that it cannot cause a
        // refusal.
        EXPECT_TRUE(subdialogs::typedSideWithin(shown, ".", c.unit, c.minimum ? c.limit : 0,
                                                c.minimum ? kMaximum : c.limit));
    }
}

// Registration rounds where typedSideTenths cuts: 210.05 mm is 2100.5 tenths and becomes 2101. The
// result is then held inside the limits, because a side accepted by its displayed limit can lie
// slightly outside the real one: 17.01 in comes to 4320.54 tenths, which would round to 4321 but
// stays at 4320.
TEST(CustomPaperSizes, RegisteredSidesAreWholeTenthsWithinTheLimits) {
    struct Case {
        const char* text;
        std::int32_t unit;
        std::uint32_t minimum, maximum;
        std::int32_t tenths;
    };
    const Case cases[] = {
        {"210.05", kMM, kMinimum, kMaximum, 2101},  // rounded half up, as shown with one decimal
        {"210.04", kMM, kMinimum, kMaximum, 2100},
        {"203.96", kMM, kOddMinimum, kMaximum, 2040},
        {"8.5", kInch, kMinimum, kMaximum, 2159},
        {"17.01", kInch, kMinimum, kOddMaximum, 4320},  // 432.05 mm kept at the maximum
        {"8.03", kInch, kOddMinimum, kMaximum, 2040},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.text << " unit " << c.unit);
        EXPECT_EQ(subdialogs::registeredSideTenths(c.text, ".", c.unit, c.minimum, c.maximum),
                  c.tenths);
    }
    // A minimum that is not a whole tenth moves inward: 20396 hundredths gives 2040, since 2039
    // tenths would be 203.9 mm and below the limit.
    EXPECT_EQ(subdialogs::clampedSideTenths(5, kOddMinimum, kOddMaximum), 2040);
    EXPECT_EQ(subdialogs::clampedSideTenths(99999, kOddMinimum, kOddMaximum), 4320);
    EXPECT_EQ(subdialogs::clampedSideTenths(2100, 0, 0), 0);  // no limits: nothing fits
}

// The next identifier is one above the highest in the list and not below 30000. At the largest
// 32-bit value there is no next one, so the result is empty instead of an overflowing sum.
TEST(CustomPaperList, NewSizesCountOnFromTheHighestIdentifier) {
    struct Case {
        std::vector<std::int32_t> ids;
        std::optional<std::int32_t> next;
    };
    const Case cases[] = {
        {{}, 30000},
        {{30000, 30007}, 30008},
        {{30003, 30007, 30001}, 30008},  // not the last one plus one, which is taken
        {{12, 29999}, 30000},
        {{std::numeric_limits<std::int32_t>::max()}, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.ids.size() << " sizes");
        Menu list;
        for (const std::int32_t id : c.ids) {
            subdialogs::appendCustomPaper(list.get(), id,
                                          std::string("P").append(std::to_string(id)), 2100, 2970);
        }
        EXPECT_EQ(subdialogs::nextCustomPaperID(list.get()), c.next);
    }
    // A null list counts as an empty one.
    EXPECT_EQ(subdialogs::nextCustomPaperID(nullptr), 30000);
}

// Positions in the list and identifiers are separate things: the operations address an entry by
// its index, and the identifier stays with the entry when others are removed or its size is
// replaced.
TEST(CustomPaperList, OverwritingAndDeletingKeepPlacesAndIdentifiers) {
    Menu list;
    subdialogs::appendCustomPaper(list.get(), 30001, "One", 1000, 2000);
    subdialogs::appendCustomPaper(list.get(), 30005, "Two", 1100, 2100);
    subdialogs::appendCustomPaper(list.get(), 30002, "Two", 1200, 2200);  // a name twice
    subdialogs::appendCustomPaper(list.get(), 30003, "Three", 1300, 2300);

    // With a name stored twice the first position wins, and case matters in the comparison.
    EXPECT_EQ(subdialogs::findCustomPaper(list.get(), "Two"), 1u);
    EXPECT_EQ(subdialogs::findCustomPaper(list.get(), "two"), std::nullopt);
    // Only the entry at index 1 takes the new size; it keeps identifier 30005, and the second
    // "Two" is left alone. Removing index 0 afterwards moves every later entry up by one, so the
    // order of these calls decides what the indexes mean.
    subdialogs::replaceCustomPaper(list.get(), 1, "Two", 3000, 4000);
    subdialogs::removeCustomPaper(list.get(), 0);
    subdialogs::removeCustomPaper(list.get(), 7);  // none there
    const PaperList expected = {{"Two", 30005, 3000, 4000, false},
                                {"Two", 30002, 1200, 2200, false},
                                {"Three", 30003, 1300, 2300, false}};
    EXPECT_EQ(subdialogs::customPapers(list.get()), expected);
    EXPECT_EQ(subdialogs::customPaperCount(list.get()), 3u);
    EXPECT_EQ(subdialogs::customPaperCount(nullptr), 0u);
}

// An empty name is not blank here, so a caller that wants to refuse both has to test for both.
// Blank means made up of spaces, ordinary or ideographic; a tab does not count. The second check
// treats both yen signs like a backslash.
TEST(CustomPaperNames, BlankNamesAndBackslashes) {
    struct Case {
        const char* name;
        bool blank;
        bool backslash;
    };
    const Case cases[] = {
        {"", false, false},
        {" ", true, false},
        {"\xE3\x80\x80 \xE3\x80\x80", true, false},  // ideographic spaces
        {" a ", false, false},
        {"\t", false, false},
        {"A\\B", false, true},
        {"\xC2\xA5"
         "100",
         false, true},                   // ¥
        {"\xEF\xBF\xA5", false, true},   // fullwidth ¥
        {"\xE5\x86\x99", false, false},  // 写
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(subdialogs::isBlankPaperName(c.name), c.blank);
        EXPECT_EQ(subdialogs::hasBackslashOrYen(c.name), c.backslash);
    }
}

}  // namespace
