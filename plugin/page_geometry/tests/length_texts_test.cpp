/*
 * Checks the formatters that turn stored integers into page setup texts, and the bounds test for
 * custom paper. Formatter rows carry the function to call, so one loop serves three formatters;
 * the magnification formatter takes no unit and is checked apart from them. The paper test runs
 * its own table against a single set of roll limits.
 */
#include "page_geometry/length_texts.h"

#include <gtest/gtest.h>

#include <string>

#include "page_geometry/custom_paper_limits.h"
#include "page_geometry/image_size.h"

namespace page_geometry {
namespace {

struct TextCase {
    std::string (*format)(std::int32_t, std::int32_t, std::string_view);
    std::int32_t value;
    std::int32_t unit;
    const char* decimalMark;
    const char* expected;
};

TEST(LengthTexts, CutToTheShownDecimalsWithTheLanguagesMark) {
    // Lengths count hundredths of a millimetre or thousandths of an inch and are cut: 20396 is
    // 203.96 mm and shows 203.9, and -5 shows 0.0 without a minus sign. Inch texts converted from
    // metric values are expected at the nearest hundredth instead: a paper side of 2100 is 2100 /
    // 254 = 8.267 inches, shown as 8.27.
    const TextCase cases[] = {
        {lengthText, 20396, kUnitMillimetre, ".", "203.9"},
        {lengthText, 13597, kUnitMillimetre, ".", "135.9"},
        {lengthText, 8030, kUnitInch, ".", "8.03"},
        {lengthText, 5353, kUnitInch, ".", "5.35"},
        {lengthText, 8039, kUnitInch, ",", "8,03"},
        {lengthText, 9, kUnitMillimetre, ".", "0.0"},
        {lengthText, -5, kUnitMillimetre, ".", "0.0"},
        {lengthText, -20396, kUnitMillimetre, ".", "-203.9"},
        {lengthText, 1000005, kUnitInch, ".", "1000.00"},
        // Positions: tenths of a millimetre, or those in hundredths of an inch.
        {positionText, 2540, kUnitInch, ".", "1.00"},
        {positionText, 10210, kUnitInch, ".", "4.02"},
        {positionText, 999890, kUnitInch, ".", "393.66"},
        {positionText, -999890, kUnitInch, ".", "-393.66"},
        {positionText, 999900, kUnitMillimetre, ".", "9999.0"},
        {positionText, 12345, kUnitMillimetre, ",", "123,4"},
        {positionText, -1239, kUnitMillimetre, ".", "-12.3"},
        // Paper menu titles.
        {paperSizeText, 2100, kUnitMillimetre, ".", "210.0"},
        {paperSizeText, 2100, kUnitInch, ".", "8.27"},
        {paperSizeText, 2970, kUnitInch, ".", "11.69"},
        {paperSizeText, 6100, kUnitInch, ",", "24,02"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.format(c.value, c.unit, c.decimalMark), c.expected)
            << c.value << " in unit " << c.unit;
    }
    EXPECT_EQ(magnificationText(8000, "."), "80.00");
    EXPECT_EQ(magnificationText(500, "."), "5.00");
    EXPECT_EQ(magnificationText(60000, ","), "600,00");
    EXPECT_EQ(magnificationText(1640, ""), "16.40") << "no mark is the point";
}

TEST(CustomPaperLimits, BothSidesTimesTenWithinTheBoundsIncluded) {
    // The products meet these limits exactly at the edges: width 2032 gives 20320 and passes, 2031
    // gives 20310 and fails. Height 180000 gives 1800000, the first limit, and 180001 exceeds it.
    const SourceSizeLimits roll{1800000, 20320, 152400, 20320};
    struct Case {
        std::int32_t width;
        std::int32_t height;
        bool expected;
    };
    const Case cases[] = {
        {2032, 2032, true},  {15240, 180000, true}, {2031, 5000, false},  {15241, 5000, false},
        {5000, 2031, false}, {5000, 180001, false}, {-5000, 5000, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(customPaperWithinLimits(c.width, c.height, roll), c.expected)
            << c.width << " x " << c.height;
    }
}

}  // namespace
}  // namespace page_geometry
