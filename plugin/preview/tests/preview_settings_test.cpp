// What the preview makes of single settings: resolutions, positions in whole tenths, and the
// layouts whose position the preview writes back.
#include "preview/preview_settings.h"

#include <gtest/gtest.h>

#include <limits>

namespace preview {
namespace {

TEST(PreviewSettings, InputResolutionCodesGiveTheirPixelsPerInchAndAnyOtherCodeThreeHundred) {
    struct Case {
        std::uint16_t code;
        double dpi;
    };
    for (const Case& c :
         {Case{1, 300}, Case{2, 600}, Case{0, 300}, Case{3, 300}, Case{0xFFFF, 300}}) {
        EXPECT_EQ(inputResolutionDpi(c.code), c.dpi) << c.code;
    }
}

// The fraction of a tenth is dropped before the scaling by ten, so 123.7 tenths become 123 and
// then 1230, not 1237. Input that no 32-bit result can hold is covered too: not-a-number gives 0,
// and 1e300 stops at 2147483640, the largest multiple of ten that fits.
TEST(PreviewSettings, PositionsAreWrittenInWholeTenthsTruncatedTowardZero) {
    struct Case {
        double tenths;
        std::int32_t hundredths;
    };
    for (const Case& c :
         {Case{123.7, 1230}, Case{-0.5, 0}, Case{-123.7, -1230}, Case{0.99, 0}, Case{99990, 999900},
          Case{std::numeric_limits<double>::quiet_NaN(), 0}, Case{1e300, 2147483640}}) {
        EXPECT_EQ(wholeTenthsInHundredths(c.tenths), c.hundredths) << c.tenths;
    }
}

TEST(PreviewSettings, ThePreviewDecidesThePositionOfTheUpperLeftAndTheUnfittedCentredLayouts) {
    struct Case {
        std::int32_t layout;
        std::uint8_t noFrame, expansion;
        std::int32_t fit;
        bool decides;
    };
    // Layout 0 decides whatever the other settings are. Layout 1 does so only with a frame, and
    // then either without enlargement or with fit type 2; layout 2 does not in either of its rows.
    const Case cases[] = {
        {0, 0, 0, 0, true},  {0, 1, 1, 1, true},  {1, 0, 0, 0, true},
        {1, 0, 1, 2, true},  {1, 0, 1, 0, false}, {1, 0, 1, 1, false},
        {1, 1, 0, 0, false}, {2, 0, 0, 0, false}, {2, 0, 1, 2, false},
    };
    for (const Case& c : cases) {
        // The braces turn the one-byte settings into integers, which a stream would otherwise
        // print as characters.
        EXPECT_EQ(previewDecidesPosition(c.layout, c.noFrame, c.expansion, c.fit), c.decides)
            << c.layout << " " << int{c.noFrame} << " " << int{c.expansion} << " " << c.fit;
    }
}

}  // namespace
}  // namespace preview
