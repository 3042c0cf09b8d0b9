// The dialog's texts from the string table's formats: numbers in the C locale's form whatever the
// process's locale, texts in order, and formats that ask for anything else shown as they stand.
#include "layoutui/display_text.h"

#include "settings_test_support.h"
#include "support/missing_environment.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

namespace layout {
namespace {

TEST(DisplayText, ANumberFillsTheFirstNumberConversionOnly) {
    struct Case {
        const char* format;
        double value;
        const char* shown;
    };
    const std::vector<Case> cases{
        {"%.2f in", 0.75, "0.75 in"},
        {"%.1f", 19.05, "19.1"},
        {"%.0f", 899.5, "900"},
        {"%f", 1.5, "1.500000"},
        {"%g ppi", 300.0, "300 ppi"},
        {"%.3e", 1234.5, "1.234e+03"},
        {"100%% at %.0f", 72, "100% at 72"},
        {"%.1f and %.1f", 2.0, "2.0 and %.1f"},  // one number: the second stays as written
        {"%s %n %d", 5.0, "%s %n %d"},           // no conversion of a number
        {"depth %", 5.0, "depth %"},
        {"%.99f", 0.5, "0.50000000000000000"},  // no more digits than a double holds
        {"no format", 3.0, "no format"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.format);
        EXPECT_EQ(formatNumber(c.format, c.value), c.shown);
    }
    EXPECT_EQ(formatNumber("%.2f", std::numeric_limits<double>::infinity()), "inf");
    EXPECT_EQ(formatNumber("%.0f", 1e300).size(), 301u);
}

TEST(DisplayText, NumbersIgnoreTheProcesssNumericLocale) {
    // Whatever locale the host runs in, the dialog writes "." and then the table's mark.
    const layouttest::CommaNumericLocale comma;
    if (!comma.active()) {
        SKIP_OR_FAIL_IN_CI() << "no locale with a decimal comma could be made";
    }
    EXPECT_EQ(formatNumber("%.2f", 1.25), "1.25");
    EXPECT_EQ(formatNumber("%g", 0.5), "0.5");
}

TEST(DisplayText, TextsFillTheirPlacesInOrder) {
    EXPECT_EQ(formatTexts("%@ %@ %@ %@", {"20.00", "x", "30.00", "in"}), "20.00 x 30.00 in");
    EXPECT_EQ(formatTexts("between %@ and %@.", {"0.0"}), "between 0.0 and .");
    EXPECT_EQ(formatTexts("100%% %@", {"%@"}), "100% %@");
    EXPECT_EQ(formatTexts("%s and %d", {"a"}), "%s and %d");
}

TEST(DisplayText, TheDecimalMarkReplacesEveryPoint) {
    EXPECT_EQ(withDecimalMark("1.50 in", ","), "1,50 in");
    EXPECT_EQ(withDecimalMark("1.2.3", "·"), "1·2·3");
    EXPECT_EQ(withDecimalMark("900", ","), "900");
}

}  // namespace
}  // namespace layout
