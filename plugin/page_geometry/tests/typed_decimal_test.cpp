/*
 * Checks the exact reading of typed numbers with two tables. The first parses each text and
 * compares the result, cut to thousandths, with an integer, or expects a refusal. The second
 * parses with a point as the mark and compares the number with a limit, covering ties, signs and
 * digits past the ninth decimal.
 */
#include "page_geometry/typed_decimal.h"

#include <gtest/gtest.h>

#include <optional>

namespace page_geometry {
namespace {

struct ParseCase {
    const char* text;
    const char* decimalMark;
    std::optional<std::int64_t> thousandths;  // nothing: the text is refused
};

TEST(TypedDecimal, ReadsWholeDecimalNumbersExactlyAndRefusesEverythingElse) {
    // With a comma as the mark, "1,000.5" is refused because the comma already counts as the
    // decimal mark and the point is then a second one. With a point as the mark, "4,02" is refused
    // because the comma is neither mark nor digit.
    const ParseCase cases[] = {
        {"4.02", ".", 4020},  // binary floating point makes this 4019.999...
        {"1.00", ".", 1000},
        {"393.66", ".", 393660},
        {"0.29", ".", 290},
        {"-12.5", ".", -12500},
        {"+7", ".", 7000},
        {"  8.5 ", ".", 8500},
        {".5", ".", 500},
        {"5.", ".", 5000},
        {"4.0299", ".", 4029},  // cut, not rounded
        {"-4.0299", ".", -4029},
        {"4,02", ",", 4020},
        {"4.02", ",", 4020},  // the point is read whatever the language's mark
        {"4\xEF\xBC\x8E"
         "02",
         "\xEF\xBC\x8E", 4020},  // a mark of several bytes
        {"", ".", std::nullopt},
        {"   ", ".", std::nullopt},
        {".", ".", std::nullopt},
        {"-", ".", std::nullopt},
        {"1.2.3", ".", std::nullopt},
        {"4,02", ".", std::nullopt},
        {"1,000.5", ",", std::nullopt},
        {"1e3", ".", std::nullopt},
        {"inf", ".", std::nullopt},
        {"nan", ".", std::nullopt},
        {"0x10", ".", std::nullopt},
        {"12abc", ".", std::nullopt},
        {"--1", ".", std::nullopt},
        {"1 000", ".", std::nullopt},
    };
    for (const auto& c : cases) {
        const std::optional<TypedDecimal> number = parseTypedDecimal(c.text, c.decimalMark);
        // Must stop the test on a mismatch: the check below dereferences the expected value
        // whenever a number was parsed.
        ASSERT_EQ(number.has_value(), c.thousandths.has_value()) << '"' << c.text << '"';
        if (number) {
            EXPECT_EQ(number->truncatedTo(3), *c.thousandths) << '"' << c.text << '"';
        }
    }
}

// The limit is units x 10^-decimals, so 60000 with 2 decimals stands for 600.00; expected is the
// sign of text minus limit.
struct CompareCase {
    const char* text;
    std::int64_t units;
    int decimals;
    int expected;
};

TEST(TypedDecimal, ComparesExactlyWithLimitsEvenBeyondTheKeptDecimals) {
    // "600.0000000001" has its 1 in the tenth decimal, one past those kept, so just the beyond
    // flag tells it from 600. "-0" equals 0 despite its sign, while "-0.0000000001" is below 0
    // although its kept digits are all zero.
    const CompareCase cases[] = {
        {"600", 60000, 2, 0},
        {"600.01", 60000, 2, 1},
        {"600.0000000001", 60000, 2, 1},  // digits beyond the kept ones still count
        {"600.0000000000", 60000, 2, 0},
        {"4.99", 500, 2, -1},
        {"-9999", -999900, 2, 0},
        {"-9999.0000000001", -999900, 2, -1},
        {"-0", 0, 2, 0},
        {"0.0000000001", 0, 2, 1},
        {"-0.0000000001", 0, 2, -1},
        {"-3", 500, 2, -1},
        {"3", -500, 2, 1},
        // Numbers with more whole digits than are kept are above every limit.
        {"123456789012345678901234567890", 999900, 2, 1},
        {"-123456789012345678901234567890", -999900, 2, -1},
    };
    for (const auto& c : cases) {
        const std::optional<TypedDecimal> number = parseTypedDecimal(c.text, ".");
        ASSERT_TRUE(number) << c.text;
        EXPECT_EQ(number->compareWith(c.units, c.decimals), c.expected) << c.text;
    }
}

}  // namespace
}  // namespace page_geometry
