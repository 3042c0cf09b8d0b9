// The layout tools: the fit of one box into another, the blur radius of the blurred edge types,
// inches and millimetres, and the wait window's turn.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "builder/layout_tools.h"
#include "builder/modal_session.h"

namespace layout {
namespace {

// Checks arithmetic helpers against worked values, then a session helper that calls back into its
// argument. The fit cases run through one parameterized test: a FitCase holds the source size a ×
// b, the target size c × d, the mode and both expected results, the percentage returned and the
// number written through the out pointer. That number is 1 for the height ratio or a plain 100,
// and 2 for the width ratio. The tests share no state and can run in any order.
struct FitCase {
    const char* name;
    double a, b, c, d;
    int32_t mode;
    double percentage;
    int32_t which;
};

class SelectFitVHTest : public testing::TestWithParam<FitCase> {};

TEST_P(SelectFitVHTest, TakesTheRatioOfTheMode) {
    const FitCase& f = GetParam();
    // No case expects -1, so a call that leaves the out parameter unwritten fails even where the
    // percentage is right.
    int32_t which = -1;
    EXPECT_DOUBLE_EQ(SelectFitVH(f.a, f.b, f.c, f.d, f.mode, &which), f.percentage);
    EXPECT_EQ(which, f.which);
}

// rH = c / a × 100, rV = d / b × 100.
INSTANTIATE_TEST_SUITE_P(
    Modes, SelectFitVHTest,
    testing::Values(
        // 100 × 50 into 200 × 200: rH 200, rV 400.
        FitCase{"CoverTakesTheLargerHeightRatio", 100, 50, 200, 200, kFitCover, 400, 1},
        FitCase{"CoverTakesTheLargerWidthRatio", 50, 100, 200, 200, kFitCover, 400, 2},
        FitCase{"CoverTieGoesToTheHeight", 100, 50, 300, 150, kFitCover, 300, 1},
        FitCase{"FitTakesTheSmallerWidthRatio", 100, 50, 200, 200, kFitInside, 200, 2},
        FitCase{"FitTakesTheSmallerHeightRatio", 50, 100, 200, 200, kFitInside, 200, 1},
        FitCase{"FitTieGoesToTheHeight", 100, 50, 300, 150, kFitInside, 300, 1},
        FitCase{"HorizontalTakesTheWidthRatio", 100, 50, 200, 200, kFitHorizontal, 200, 2},
        FitCase{"VerticalTakesTheHeightRatio", 50, 100, 200, 200, kFitVertical, 200, 1},
        FitCase{"ShrinkingGivesLessThanAHundred", 400, 300, 100, 150, kFitCover, 50, 1},
        FitCase{"ModeZeroIsAHundred", 100, 50, 200, 200, 0, 100, 1},
        FitCase{"ModeFiveIsAHundred", 100, 50, 200, 200, 5, 100, 1},
        // A source without a width or height has no ratio: it keeps its size, in every mode.
        FitCase{"ZeroWidthCover", 0, 50, 200, 200, kFitCover, 100, 1},
        FitCase{"ZeroHeightFit", 100, 0, 200, 200, kFitInside, 100, 1},
        FitCase{"ZeroWidthHorizontal", 0, 50, 200, 200, kFitHorizontal, 100, 1},
        FitCase{"ZeroHeightVertical", 100, 0, 200, 200, kFitVertical, 100, 1}),
    [](const testing::TestParamInfo<FitCase>& info) { return std::string(info.param.name); });

TEST(SelectFitVH, ZeroSizesGiveAFiniteResult) {
    // With all sizes zero a ratio would be 0 / 0, which is NaN, so a mode that divides before
    // looking at the source size is caught here.
    for (int32_t mode = 0; mode <= 5; ++mode) {
        EXPECT_TRUE(std::isfinite(SelectFitVH(0, 0, 0, 0, mode, nullptr))) << "mode " << mode;
    }
}

TEST(SelectFitVH, WorksWithoutAWhichOut) {
    EXPECT_DOUBLE_EQ(SelectFitVH(100, 50, 200, 200, kFitCover, nullptr), 400);
}

// The radius is resolution × 5 / 72, held at 250 from 3600 ppi upwards and dropped to 0 below 0.1:
// 1.43 × 5 / 72 is about 0.0993, so it gives 0.
TEST(MathGaussianBlur, FivePixelsPer72PpiWithinItsLimits) {
    const struct {
        double resolution;
        double radius;
    } cases[] = {
        {300, 125.0 / 6},  // 20.8333...
        {72, 5},          {3456, 240},   {3600, 250},
        {3601, 250},      {100000, 250}, {1.44, 0.1},  // exactly the smallest radius kept
        {1.43, 0},        {0, 0},        {-300, 0},
    };
    for (const auto& c : cases) {
        EXPECT_NEAR(MathGaussianBlur(c.resolution), c.radius, 1e-12) << c.resolution << " ppi";
    }
    // Half a unit of the fourth decimal: the result must read 20.8333 when rounded to four places.
    EXPECT_NEAR(MathGaussianBlur(300), 20.8333, 5e-5);
}

TEST(InchesAndMillimetres, ConvertBy25Point4) {
    EXPECT_DOUBLE_EQ(toolInToMM(1.0), 25.4);
    EXPECT_DOUBLE_EQ(toolInToMM(0.75), 19.05);
    EXPECT_DOUBLE_EQ(toolMMtoIn(38.1), 1.5);
    EXPECT_DOUBLE_EQ(toolMMtoIn(-25.4), -1.0);
    // 25.4 has no exact binary form, so the way there and back may differ in the last bits and
    // needs a tolerance.
    for (double inches : {0.0, 0.1, 1.5, 17.0, 44.0}) {
        EXPECT_NEAR(toolMMtoIn(toolInToMM(inches)), inches, 1e-12);
    }
}

class CountingSession : public ModalSession {
  public:
    void runOnce() override { ++turns; }
    int turns = 0;
};

TEST(RunModalSession, GivesTheSessionOneTurnAndIgnoresNull) {
    CountingSession session;
    runModalSession(&session);
    runModalSession(&session);
    EXPECT_EQ(session.turns, 2);
    // Getting past this call is the check: a null session must not be called through.
    runModalSession(nullptr);
}

}  // namespace
}  // namespace layout
