// The numeric text check and the value of a typed number: every pass and fail case, decimal marks
// other than ".", and values taken whatever the locale.
#include <gtest/gtest.h>

#include <string>

#include "dialogs/number_text.h"
#include "settings_test_support.h"
#include "support/missing_environment.h"

namespace layout {
namespace {

struct CheckCase {
    const char* text;
    const char* mark;
    int32_t minusFlag;
    bool passes;
};

TEST(NumberText, CheckPassesOnlyDigitsWithOneMarkNotFirst) {
    const CheckCase kCases[] = {
        {"123", ".", 0, true},            // digits alone
        {"0", ".", 0, true},              //
        {"12.5", ".", 0, true},           // one mark inside
        {"12.", ".", 0, true},            // digits followed by one mark
        {".5", ".", 0, false},            // a leading mark
        {"1.2.3", ".", 0, false},         // two marks
        {"1..2", ".", 0, false},          //
        {"1e5", ".", 0, false},           // a letter: no exponent
        {"+1", ".", 0, false},            // a plus sign
        {"1 2", ".", 0, false},           // a space
        {" 12", ".", 0, false},           //
        {"-1.5", ".", 0, false},          // a minus sign without the minus flag
        {"", ".", 0, false},              // the empty string
        {"-1.5", ".", 1, true},           // a minus sign before digits with one mark
        {"-12", ".", 1, true},            //
        {"1-2", ".", 1, false},           // a minus sign only in front
        {"--1", ".", 1, false},           //
        {"-", ".", 1, false},             // a minus sign is no number without a digit
        {"1,5", ".", 0, false},           // another mark than the one given
        {"1,5", ",", 0, true},            // the comma as the mark
        {",5", ",", 0, false},            //
        {"1,5,0", ",", 0, false},         //
        {"1.5", "", 0, false},            // no mark given: digits only
        {"15", "", 0, true},              //
        {"1\u066B5", "\u066B", 0, true},  // a mark of two bytes is one character
        {"1\u066B5\u066B", "\u066B", 0, false},
        {"\uFF11", ".", 0, false},  // a full-width digit is not 0 to 9
    };
    for (const CheckCase& c : kCases) {
        EXPECT_EQ(numberText::chkNumericalValue(c.text, c.mark, c.minusFlag), c.passes)
            << '"' << c.text << "\" mark \"" << c.mark << "\" minus " << c.minusFlag;
    }
}

struct ValueCase {
    const char* text;
    const char* mark;
    int32_t minusFlag;
    bool passes;
    double value;
};

TEST(NumberText, ValueReadsTheMarkAsThePoint) {
    const ValueCase kCases[] = {
        {"1,5", ",", 0, true, 1.5},  // one and a half written with a comma
        {"1.5", ".", 0, true, 1.5},    {"254", ".", 0, true, 254.0},
        {"76.2", ".", 0, true, 76.2},  {"12.", ".", 0, true, 12.0},
        {"1.5", ",", 0, true, 1.5},  // "." is a point whatever the mark
        {"1,5.2", ",", 0, false, 0.0}, {"-2,25", ",", 1, true, -2.25},
        {"-2,25", ",", 0, false, 0.0},  // as every caller asks: negative numbers are refused
        {"abc", ".", 0, false, 0.0},   {"", ".", 0, false, 0.0},
        {"1e3", ".", 0, false, 0.0},
    };
    for (const ValueCase& c : kCases) {
        double value = -7.0;
        EXPECT_EQ(numberText::rtnDoubleValue(&value, c.text, c.mark, c.minusFlag), c.passes)
            << c.text;
        EXPECT_DOUBLE_EQ(value, c.value) << c.text;
    }
}

TEST(NumberText, ValueWithoutAResultOrBeyondADoubleIsRefused) {
    EXPECT_FALSE(numberText::rtnDoubleValue(nullptr, "12", ".", 0));
    // Digits enough to overflow a double are no usable number.
    const std::string huge = "1" + std::string(400, '0');
    ASSERT_TRUE(numberText::chkNumericalValue(huge, ".", 0));
    double value = -7.0;
    EXPECT_FALSE(numberText::rtnDoubleValue(&value, huge, ".", 0));
    EXPECT_EQ(value, 0.0);
}

TEST(NumberText, ValuesDoNotFollowTheNumericLocale) {
    const layouttest::CommaNumericLocale comma;
    if (!comma.active()) {
        SKIP_OR_FAIL_IN_CI() << "localedef could not compile de_DE.UTF-8";
    }
    double value = 0;
    EXPECT_TRUE(numberText::rtnDoubleValue(&value, "1.5", ".", 0));
    EXPECT_EQ(value, 1.5);
    EXPECT_TRUE(numberText::rtnDoubleValue(&value, "2,25", ",", 0));
    EXPECT_EQ(value, 2.25);
}

}  // namespace
}  // namespace layout
