// Canvas sizes as the custom canvas-size dialog shows and reads them, with either decimal mark.
#include <gtest/gtest.h>

#include "custom_sizes_fixture.h"
#include "customsize/canvas_size_text.h"
#include "support/comma_numeric_locale.h"

namespace layout {
namespace {

// One text read under a given mark and unit; `millimetres` is the expected length whatever the
// unit, and `name` becomes the test's suffix.
struct ReadCase {
    const char* name;
    const char* mark;
    uint32_t unit;
    const char* text;
    double millimetres;
};

class CanvasSizeReadTest : public ::testing::TestWithParam<ReadCase> {};

// Reading stops at the first character that cannot continue the number, so "304.8" under a ","
// mark gives 304, and a text without leading digits gives 0.
TEST_P(CanvasSizeReadTest, ReadsTheLeadingNumberWithTheShownMark) {
    const ReadCase& c = GetParam();
    customtest::StagedStrings strings;
    strings.decimalMark = c.mark;
    EXPECT_DOUBLE_EQ(CanvasSizeText(strings, c.unit).toolSToDouble(c.text), c.millimetres);
}

// The inch cases are multiplied by 25.4: 12,5 in is 317.5 mm and 1·5 in is 38.1 mm. The "·" takes
// two bytes in UTF-8, so the mark has to be handled as a string and not as one character.
INSTANTIATE_TEST_SUITE_P(
    Texts, CanvasSizeReadTest,
    ::testing::Values(ReadCase{"Point", ".", kDisplayMillimetres, "304.8", 304.8},
                      ReadCase{"Comma", ",", kDisplayMillimetres, "304,8", 304.8},
                      ReadCase{"PointUnderComma", ",", kDisplayMillimetres, "304.8", 304.0},
                      ReadCase{"TrailingMark", ",", kDisplayMillimetres, "12,", 12.0},
                      ReadCase{"TrailingText", ",", kDisplayMillimetres, "12,5 mm", 12.5},
                      ReadCase{"NoDigits", ".", kDisplayMillimetres, "abc", 0.0},
                      ReadCase{"Empty", ".", kDisplayMillimetres, "", 0.0},
                      ReadCase{"Inches", ",", kDisplayInches, "12,5", 317.5},
                      ReadCase{"LongerMark", "·", kDisplayInches, "1·5", 38.1}),
    [](const auto& info) { return std::string(info.param.name); });

// The formats come from the table, never from the C library's locale.
TEST(CanvasSizeShowTest, ShowsInTheTablesFormatAndMarkWhateverTheLocale) {
    // Puts a comma locale in force first, so formatting that followed the C library would show
    // "169,3" below.
    const testsupport::CommaNumericLocale comma;
    customtest::StagedStrings strings;
    EXPECT_EQ(CanvasSizeText(strings, kDisplayMillimetres).toolDToString(169.33), "169.3");
    // 100 / 25.4 is 3.937, shown with two decimals in inches against one in millimetres.
    EXPECT_EQ(CanvasSizeText(strings, kDisplayInches).toolDToString(100.0), "3.94");
    strings.decimalMark = ",";
    EXPECT_EQ(CanvasSizeText(strings, kDisplayInches).toolDToString(1270.0), "50,00");
}

}  // namespace
}  // namespace layout
