/*
 * Checks the value and the verdict that typed magnifications and positions produce. Tables of
 * texts cover the limits themselves, values just past them, blanks and text that is no number, and
 * are read with a point as decimal mark. One extra check after each table reads a comma instead.
 */
#include "page_geometry/field_values.h"

#include <gtest/gtest.h>

#include "page_geometry/image_size.h"

namespace page_geometry {
namespace {

struct MagnificationCase {
    const char* text;
    FieldValue expected;
};

TEST(MagnificationField, TypedPercentagesWithinFiveToSixHundred) {
    // "600.001" and "4.9999" show that the limits are tested on the exact number: cut to
    // hundredths first, 600.001 would be 60000 and pass as within. "33.339" gives 3333 because the
    // third decimal is dropped and not rounded.
    const MagnificationCase cases[] = {
        {"80", {8000, FieldEntry::within}},
        {"600", {60000, FieldEntry::within}},
        {"5", {500, FieldEntry::within}},
        {"16.4", {1640, FieldEntry::within}},
        {"33.339", {3333, FieldEntry::within}},
        {"600.01", {60000, FieldEntry::aboveMaximum}},
        {"600.001", {60000, FieldEntry::aboveMaximum}},
        {"4.99", {500, FieldEntry::belowMinimum}},
        {"4.9999", {500, FieldEntry::belowMinimum}},
        {"3", {500, FieldEntry::belowMinimum}},
        {"-80", {500, FieldEntry::belowMinimum}},
        {"", {500, FieldEntry::empty}},
        {"eighty", {500, FieldEntry::notANumber}},
        {"1e2", {500, FieldEntry::notANumber}},
    };
    // The quotes in the message make the empty text visible when its case fails.
    for (const auto& c : cases) {
        EXPECT_EQ(magnificationFromText(c.text, "."), c.expected) << '"' << c.text << '"';
    }
    // With a comma as the mark, "80,5" has one decimal and is still scaled to hundredths, 8050.
    EXPECT_EQ(magnificationFromText("80,5", ","), (FieldValue{8050, FieldEntry::within}));
}

struct PositionCase {
    const char* text;
    std::int32_t unit;
    FieldValue expected;  // hundredths of a millimetre
};

TEST(PositionField, TypedPositionsInTenthsOfMillimetresWithinTheLimits) {
    // "-12.39" gives -1230 and not -1240, since the cut to tenths goes toward zero. In inches,
    // 0.75 is 750 thousandths, then 1905, then 1900. The limit 393660 converts to 999896 and is
    // cut to 999890, which is why values beyond it give that number and not 999900.
    const PositionCase cases[] = {
        {"20", kUnitMillimetre, {2000, FieldEntry::within}},
        {"12.34", kUnitMillimetre, {1230, FieldEntry::within}},
        {"-12.39", kUnitMillimetre, {-1230, FieldEntry::within}},
        {"0.29", kUnitMillimetre, {20, FieldEntry::within}},
        {"9999", kUnitMillimetre, {999900, FieldEntry::within}},
        {"-9999", kUnitMillimetre, {-999900, FieldEntry::within}},
        {"9999.01", kUnitMillimetre, {999900, FieldEntry::aboveMaximum}},
        {"-9999.001", kUnitMillimetre, {-999900, FieldEntry::belowMinimum}},
        // Far beyond 32 bits once in hundredths: limited before anything is multiplied.
        {"99999999999999999999", kUnitMillimetre, {999900, FieldEntry::aboveMaximum}},
        {"-21474836.48", kUnitMillimetre, {-999900, FieldEntry::belowMinimum}},
        {"1.00", kUnitInch, {2540, FieldEntry::within}},
        {"4.02", kUnitInch, {10210, FieldEntry::within}},  // 10210.8 hundredths
        {"0.75", kUnitInch, {1900, FieldEntry::within}},   // 1905 exactly
        {"-1", kUnitInch, {-2540, FieldEntry::within}},
        {"393.66", kUnitInch, {999890, FieldEntry::within}},
        {"393.661", kUnitInch, {999890, FieldEntry::aboveMaximum}},
        {"-393.67", kUnitInch, {-999890, FieldEntry::belowMinimum}},
        {"9999", kUnitInch, {999890, FieldEntry::aboveMaximum}},
        {"", kUnitMillimetre, {0, FieldEntry::empty}},
        {" ", kUnitInch, {0, FieldEntry::empty}},
        {"inf", kUnitMillimetre, {0, FieldEntry::notANumber}},
        {"1e9", kUnitInch, {0, FieldEntry::notANumber}},
        {"12mm", kUnitMillimetre, {0, FieldEntry::notANumber}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(positionFromText(c.text, c.unit, "."), c.expected)
            << '"' << c.text << "\" in unit " << c.unit;
    }
    EXPECT_EQ(positionFromText("4,02", kUnitInch, ","), (FieldValue{10210, FieldEntry::within}));
}

}  // namespace
}  // namespace page_geometry
