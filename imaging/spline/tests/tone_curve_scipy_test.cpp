// Tone curves through random control points against scipy's natural CubicSpline.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <random>
#include <set>
#include <string>

#include "support/missing_environment.h"
#include "support/python_oracle.h"
#include "support/temporary_folder.h"
#include "tone_curve_fixture.h"

namespace {

using tone_curve_test::curveOf;
using tone_curve_test::makeCurve;
using tone_curve_test::Points;

// Checks integer tone-curve tables against spline values computed by a Python program with scipy.
// For each pair of ranges the test draws random point sets, has the oracle evaluate them all in
// one run through text files, then builds each curve with makeCurve and compares its table entry
// by entry. Between the end points an entry must equal the rounded and clamped spline value,
// outside them the nearer end point's output. An oracle exit code of 77 means that scipy is
// missing and takes the skip path.
constexpr int kScipyMissing = 77;
/// Random point sets per range.
constexpr int kRounds = 12;
/// A spline value this close to a rounding boundary may round either way in the two programs.
constexpr double kBoundaryTolerance = 1e-6;

// The set drops repeated inputs and keeps the rest sorted, as makeCurve needs increasing inputs.
// The loop can end only if inputRange is at least the drawn count, which goes up to
// kSplineMaxPoints; the smallest range used here is 40.
Points randomPoints(std::mt19937& random, std::int32_t inputRange, std::int32_t outputRange) {
    std::uniform_int_distribution<std::int32_t> countOf(3, kSplineMaxPoints);
    std::uniform_int_distribution<std::int32_t> output(0, outputRange - 1);
    std::uniform_int_distribution<std::int32_t> input(0, inputRange - 1);
    std::set<std::int32_t> inputs;
    const std::int32_t count = countOf(random);
    while (static_cast<std::int32_t>(inputs.size()) < count) {
        inputs.insert(input(random));
    }
    Points points;
    for (std::int32_t x : inputs) {
        points.emplace_back(x, output(random));
    }
    return points;
}

/// The oracle's spline values at x[0] ... x[n-1] - 1 of each point set, from one start of the
/// oracle; empty lists when it fails (its exit code in `status`).
std::vector<std::vector<double>> scipyValues(const std::vector<Points>& sets, int& status) {
    testsupport::TemporaryFolder folder;
    std::vector<std::string> arguments;
    for (std::size_t i = 0; i < sets.size(); ++i) {
        const auto pointsPath = folder / ("points" + std::to_string(i) + ".txt");
        // Closed at the end of each pass, so the file is written out before Python starts.
        std::ofstream out(pointsPath);
        for (const auto& [x, y] : sets[i]) {
            out << x << ' ' << y << '\n';
        }
        arguments.push_back(pointsPath.string());
        arguments.push_back((folder / ("values" + std::to_string(i) + ".txt")).string());
    }
    status = testsupport::runPython(SPLINE_ORACLE, arguments);
    std::vector<std::vector<double>> values(sets.size());
    for (std::size_t i = 0; i < sets.size(); ++i) {
        // A file that cannot be opened leaves its list empty; the test's size check catches that
        // even when the status is 0.
        std::ifstream in(arguments[2 * i + 1]);
        for (double v; in >> v;) {
            values[i].push_back(v);
        }
    }
    return values;
}

// With an output range of 256, 12.4 must give 12, while 255.7 rounds to 256 and is clamped to 255.
// At 12.4999995 the fraction is within the tolerance of one half, so both 12 and 13 pass.
bool matchesRounded(std::int32_t entry, double value, std::int32_t outputRange) {
    const auto rounded = [&](double v) {
        return static_cast<std::int32_t>(std::clamp(std::trunc(v + 0.5), 0.0, outputRange - 1.0));
    };
    // Using floor keeps the fraction between 0 and 1 for negative values too, which can occur
    // where the spline swings below 0.
    const double fraction = value - std::floor(value);
    if (std::fabs(fraction - 0.5) < kBoundaryTolerance) {
        return entry == rounded(value - kBoundaryTolerance) ||
               entry == rounded(value + kBoundaryTolerance);
    }
    return entry == rounded(value);
}

class ToneCurveScipy : public testing::TestWithParam<std::pair<std::int32_t, std::int32_t>> {};

TEST_P(ToneCurveScipy, RandomPointsGiveTheNaturalSplineRoundedAndClamped) {
    const auto [inputRange, outputRange] = GetParam();
    // Seeded from the ranges alone, so a failing round comes up again on the next run.
    std::mt19937 random(static_cast<unsigned>(inputRange + outputRange));
    std::vector<Points> sets;
    for (int round = 0; round < kRounds; ++round) {
        sets.push_back(randomPoints(random, inputRange, outputRange));
    }
    int status = 0;
    const auto oracle = scipyValues(sets, status);
    if (status == kScipyMissing) {
        SKIP_OR_FAIL_IN_CI() << "python3-scipy is not installed for /usr/bin/python3";
    }
    ASSERT_EQ(status, 0);

    for (int round = 0; round < kRounds; ++round) {
        const Points& points = sets[round];
        SsplContext context{};
        ASSERT_EQ(makeCurve(context, inputRange, outputRange, points), kSsplOk);
        const auto table = curveOf(context);
        // curveOf returns an empty table when sspl_get_curve fails, so this also checks its result
        // code.
        ASSERT_EQ(table.size(), static_cast<std::size_t>(inputRange));

        const auto& values = oracle[round];
        const std::int32_t first = points.front().first;
        const std::int32_t last = points.back().first;
        // The oracle stops one short of the last input; the count must hold before values[t -
        // first] is read below.
        ASSERT_EQ(values.size(), static_cast<std::size_t>(last - first));
        for (std::int32_t t = 0; t < inputRange; ++t) {
            if (t < first) {
                ASSERT_EQ(table[t], points.front().second) << t;
            } else if (t >= last) {
                ASSERT_EQ(table[t], points.back().second) << t;
            } else {
                ASSERT_TRUE(matchesRounded(table[t], values[t - first], outputRange))
                    << "round " << round << " t " << t << ": " << table[t] << " vs "
                    << values[t - first];
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Ranges, ToneCurveScipy,
                         testing::Values(std::pair{256, 256}, std::pair{4096, 0x10000},
                                         std::pair{40, 10}),
                         [](const auto& info) {
                             // Gives names such as 256_to_256, as GoogleTest allows only letters,
                             // digits and underscores here.
                             return std::to_string(info.param.first) + "_to_" +
                                    std::to_string(info.param.second);
                         });

}  // namespace
