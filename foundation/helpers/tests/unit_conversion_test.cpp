/*
 * Pins down the rounding, sign and limit rules of the unit conversions, and the tick arithmetic of
 * KCom. Functions that take a single length share one table and one loop, while the pixel
 * functions, which also need a resolution, are checked call by call. The cases share no state, so
 * they can run in any order.
 */
#include "helpers/unit_conversion.h"

#include <gtest/gtest.h>

#include <cstdint>

#include "helpers/kcom.h"

namespace {

// The three length conversions have the same signature, so a function pointer lets one loop call
// them. The name is carried along because the pointer would not tell a reader which conversion
// failed.
struct Conversion {
    const char* name;
    std::int32_t (*convert)(std::int32_t);
    std::int32_t input;
    std::int32_t expected;
};

TEST(UnitConversion, RoundsHalfAwayFromZeroAndKeepsTheSign) {
    const Conversion cases[] = {
        {"inch2mm", inch2mm, 1000, 2540},
        {"inch2mm", inch2mm, 2, 10},  // 0.508 mm is 1 mm
        {"inch2mm", inch2mm, 1, 0},   // 0.254 mm is 0 mm
        {"inch2mm", inch2mm, -2, -10},
        {"inch2mm_tailRound", inch2mm_tailRound, 1000, 2540},
        {"inch2mm_tailRound", inch2mm_tailRound, 2, 5},
        {"inch2mm_tailRound", inch2mm_tailRound, -2, -5},
        // Exactly halfway, where binary floating point falls just short: 0.75 in is 19.05 mm.
        {"inch2mm_tailRound", inch2mm_tailRound, 75, 191},
        {"inch2mm_tailRound", inch2mm_tailRound, -575, -1461},
        {"mm2inch", mm2inch, -254, -100},
        {"mm2inch", mm2inch, 254, 100},
        {"mm2inch", mm2inch, 127, 50},
        {"mm2inch", mm2inch, 0, 0},
        // Sizes from settings files may be anything; results stop at the 32-bit limits.
        {"inch2mm", inch2mm, INT32_MAX, INT32_MAX},
        {"inch2mm", inch2mm, INT32_MIN, -INT32_MAX},
        {"inch2mm_tailRound", inch2mm_tailRound, INT32_MAX, INT32_MAX},
        {"mm2inch", mm2inch, INT32_MIN, -845466003},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.convert(c.input), c.expected) << c.name << "(" << c.input << ")";
    }
}

// The pixel functions divide the signed value, so halves are not symmetric here: 0.5 becomes 1 but
// -0.5 becomes 0. The length conversions above round the magnitude and put the sign back
// afterwards.
TEST(UnitConversion, PixelsAtAResolution) {
    EXPECT_EQ(pixel2mm(300, 300), 254);
    EXPECT_EQ(pixel2mm(1, 600), 0);  // 0.42
    EXPECT_EQ(pixel2mm(3, 600), 1);  // 1.27
    EXPECT_EQ(pixel2mm(-300, 300), -254);
    EXPECT_EQ(pixel2mm(-1, 508), 0);  // -0.5 truncates toward zero
    EXPECT_EQ(pixel2inch(150, 300), 50);
    EXPECT_EQ(pixel2inch(1, 200), 1);  // 0.5 rounds up
    EXPECT_EQ(pixel2inch(-150, 300), -50);
    // Exactly halfway, where binary floating point falls just short (29 / 200 x 100 = 14.5).
    EXPECT_EQ(pixel2inch(29, 200), 15);
    // 8700 / 600 is 14.5 and, on the next line, 20700 / 360 is 57.5; both go up.
    EXPECT_EQ(pixel2inch(87, 600), 15);
    EXPECT_EQ(pixel2inch(207, 360), 58);
    EXPECT_EQ(pixel2mm(75, 300), 64);  // 63.5
    EXPECT_EQ(pixel2mm(300, 0), 0) << "a zero resolution divides by nothing";
    EXPECT_EQ(pixel2mm(INT32_MAX, 1), INT32_MAX);
    EXPECT_EQ(pixel2mm(INT32_MIN, 1), INT32_MIN);
    EXPECT_EQ(pixel2inch(INT32_MAX, 1), INT32_MAX);
}

// One tick is 1000000 / 60 = 16666.67 microseconds, cut to 16666. The largest tick count would
// need more than 32 bits, so the result stops at the largest unsigned value.
TEST(KCom, WaitTicksAreSixtiethsOfASecondCapped) {
    EXPECT_EQ(KCom::microsecondsOf(60), 1000000u);
    EXPECT_EQ(KCom::microsecondsOf(1), 16666u);
    EXPECT_EQ(KCom::microsecondsOf(0xFFFFFFFFu), 0xFFFFFFFFu);
}

}  // namespace
