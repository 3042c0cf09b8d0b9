// Host unit conversion against exact decimal arithmetic, and the values the layout relies on.
#include "actions/unit_conversion.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "support/python_oracle.h"
#include "support/temporary_folder.h"

namespace layout {
namespace {

// Checks UnitConversion against a Python calculation, against values worked out by hand and with
// lengths that no whole pixel count can hold. The rows of kConversions go into a text file, the
// script writes one answer per row in the same order, and the test reads them back in step. The
// expected values follow one path: a length becomes pixels, is rounded to a whole number and only
// then turns into the target unit. Units without a rule give 0.
struct Conversion {
    const char* from;
    double value;
    double resolution;
    const char* to;
    double expected;  // as the layout relies on it
};

// Takes exactly four characters, so a shorter unit must be padded, as "#Cm " is.
uint32_t unitCode(const char* unit) {
    const char code[5] = {unit[0], unit[1], unit[2], unit[3], '\0'};
    return PIUCharToID(code);
}

// Every case worked out on paper; the oracle checks them all and the tolerance of each.
const std::vector<Conversion> kConversions = {
    {"#Pxl", 10.5, 300.0, "#Pxl", 11.0},
    {"#Pxl", 10.5, 72.0, "#Pxl", 11.0},
    {"#Pxl", -10.5, 300.0, "#Pxl", -11.0},
    {"#Pxl", 10.4, 300.0, "#Pxl", 10.0},
    {"#Pxl", -10.4, 300.0, "#Pxl", -10.0},
    {"#Pxl", -0.4, 300.0, "#Pxl", 0.0},
    {"#Mlm", 25.4, 300.0, "#Pxl", 300.0},
    {"#Pxl", 300.0, 300.0, "#Mlm", 25.4},
    {"#Mlm", 10.0, 300.0, "#Mlm", 118.0 / 300.0 * 25.4},
    {"#Mlm", -10.0, 300.0, "#Mlm", -118.0 / 300.0 * 25.4},
    {"#Mlm", 10.0, 300.0, "#Pxl", 118.0},
    {"#Mlm", 5.0, 300.0, "#Pxl", 59.0},
    {"#Mlm", 15.0, 300.0, "#Pxl", 177.0},
    {"#Rlt", 72.0, 300.0, "#Pxl", 300.0},
    {"#Rlt", -72.0, 300.0, "#Pxl", -300.0},
    {"#Pxl", 118.0, 300.0, "#Rlt", 118.0 / (300.0 / 72.0)},
    {"#Pxl", -59.0, 300.0, "#Rlt", -59.0 / (300.0 / 72.0)},
    {"#Rsl", 2.0, 300.0, "#Pxl", 600.0},
    {"#Rsl", -2.0, 300.0, "#Pxl", -600.0},
    {"#Rsl", 8.5, 240.0, "#Mlm", 2040.0 / 240.0 * 25.4},
    {"#Pxl", 601.0, 300.0, "#Rsl", 601.0 / 300.0},
    {"#Rlt", 1.0, 300.0, "#Rsl", 4.0 / 300.0},
    {"#Ang", 45.0, 300.0, "#Pxl", 0.0},
    {"#Pnt", 12.0, 300.0, "#Pxl", 0.0},
    {"#Prc", 100.0, 300.0, "#Pxl", 0.0},
    {"#Pxl", 100.0, 300.0, "#Ang", 0.0},
    {"#Pxl", 100.0, 300.0, "#Pnt", 0.0},
    {"#Pxl", 100.0, 300.0, "#Prc", 0.0},
    {"#Cm ", 10.0, 300.0, "#Pxl", 0.0},
    {"#Cm ", 10.0, 300.0, "#Mlm", 0.0},
    {"#Pxl", 10.0, 300.0, "#Cm ", 0.0},
    // Without a resolution only pixels stay lengths.
    {"#Pxl", 12.0, 0.0, "#Pxl", 12.0},
    {"#Pxl", 12.0, 0.0, "#Mlm", 0.0},
    {"#Mlm", 12.0, 0.0, "#Pxl", 0.0},
};

// Hexadecimal notation keeps every bit of the double, so the script computes with the same inputs
// as the C++ code.
std::string hexDouble(double value) {
    char text[64];
    std::snprintf(text, sizeof text, "%a", value);
    return text;
}

std::string caseName(const Conversion& c) {
    char text[96];
    std::snprintf(text, sizeof text, "%s %g at %g to %s", c.from, c.value, c.resolution, c.to);
    return text;
}

TEST(UnitConversionTest, MatchesExactDecimalArithmetic) {
    testsupport::TemporaryFolder folder;
    {
        // The inner block closes the file, so all rows are on disk before the script opens it.
        std::ofstream cases(folder / "cases.txt");
        for (const auto& c : kConversions) {
            // Separated by bars because a unit code may contain a space.
            cases << c.from << '|' << hexDouble(c.value) << '|' << hexDouble(c.resolution) << '|'
                  << c.to << '\n';
        }
    }
    ASSERT_EQ(testsupport::runPython(UNIT_CONVERSION_ORACLE, {(folder / "cases.txt").string(),
                                                              (folder / "results.txt").string()}),
              0);
    std::ifstream results(folder / "results.txt");
    for (const auto& c : kConversions) {
        std::string line;
        // Stops at a missing line, since later answers would no longer belong to their rows.
        ASSERT_TRUE(std::getline(results, line)) << caseName(c);
        const double exact = std::stod(line);
        // Halves round away from zero: 10.5 pixels become 11 and -10.5 become -11.
        const double got = UnitConversion(unitCode(c.from), c.value, c.resolution, unitCode(c.to));
        // The tolerance is relative above 1 and fixed below it: 3e-10 for 300, and 1e-12 for an
        // expected 0.
        EXPECT_NEAR(got, exact, 1e-12 * std::max(1.0, std::fabs(exact))) << caseName(c);
        EXPECT_NEAR(got, c.expected, 1e-12 * std::max(1.0, std::fabs(c.expected))) << caseName(c);
    }
}

TEST(UnitConversionTest, GoesThroughWholePixels) {
    // 10 mm are 118.11 pixels, rounded to 118, and 118 / 300 × 25.4 is 9.99067. Equal units are
    // therefore no shortcut that returns the value unchanged.
    EXPECT_NEAR(UnitConversion(kUnitMillimetres, 10.0, 300.0, kUnitMillimetres), 9.99067, 1e-5);
    EXPECT_NE(UnitConversion(kUnitMillimetres, 10.0, 300.0, kUnitMillimetres), 10.0);
}

TEST(UnitConversionTest, LengthsBeyondWholePixelsGiveNoPixels) {
    // Huge, infinite or undefined pixel counts answer 0 and are not clamped to a largest value. In
    // the last case the resolution makes the length infinite.
    EXPECT_EQ(UnitConversion(kUnitPixels, 1e300, 300.0, kUnitPixels), 0.0);
    EXPECT_EQ(UnitConversion(kUnitPixels, -1e300, 300.0, kUnitPixels), 0.0);
    EXPECT_EQ(UnitConversion(kUnitPixels, NAN, 300.0, kUnitPixels), 0.0);
    EXPECT_EQ(UnitConversion(kUnitRulerPoints, 1.0, INFINITY, kUnitPixels), 0.0);
}

}  // namespace
}  // namespace layout
