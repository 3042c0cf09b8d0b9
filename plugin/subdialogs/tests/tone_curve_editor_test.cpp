// The tone-curve editor: its tables against scipy's natural CubicSpline, the points it keeps, the
// rounding of refused inputs, and the mouse: the band around the curve, points taken at their
// squares, added, given way in a full channel, dragged past a neighbour and back, and end points
// held inside their neighbours or refused.
#include "subdialogs/tone_curve_editor.h"

#include <gtest/gtest.h>

#include <fstream>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "imaging/spline/spline_errors.h"
#include "support/missing_environment.h"
#include "support/python_oracle.h"
#include "support/temporary_folder.h"
#include "tone_curve_fixture.h"

namespace {

using subdialogs::ToneCurveEditor;
using subdialogs_test::kViewOffset;
using Points = std::vector<std::pair<std::int32_t, std::int32_t>>;

// Exit status of the oracle script that means scipy is not installed. Only this status leads to
// the skip macro; another non-zero status fails the table test outright.
constexpr int kScipyMissing = 77;
constexpr int kRandomSets = 25;

/// An editor whose notifications and redraws are counted.
struct Editor {
    int notified = 0;
    int redrawn = 0;
    ToneCurveEditor editor{{[this] { ++redrawn; }, [this] { ++notified; }}};

    // Splits the pairs into the parallel arrays that setPointData takes and hands back its status
    // unchanged, so a test can pass points that are meant to be refused.
    std::int32_t set(std::int32_t channel, const Points& points, std::int32_t selected) {
        std::vector<std::int32_t> x;
        std::vector<std::int32_t> y;
        for (const auto& [px, py] : points) {
            x.push_back(px);
            y.push_back(py);
        }
        return editor.setPointData(channel, static_cast<std::int32_t>(points.size()), x.data(),
                                   y.data(), selected);
    }
    Points points(std::int32_t channel) const {
        std::int32_t count = 0;
        // Room for the largest number of points a channel holds; getPointData gets no buffer size,
        // so smaller arrays could be overrun.
        std::int32_t x[subdialogs::kToneCurvePoints] = {};
        std::int32_t y[subdialogs::kToneCurvePoints] = {};
        editor.getPointData(channel, &count, x, y);
        Points points;
        for (std::int32_t i = 0; i < count; ++i) {
            points.emplace_back(x[i], y[i]);
        }
        return points;
    }
    Points shownPoints() const { return points(editor.getChannel()); }
    // An index into the shown channel's points, not an input value. It goes stale as soon as a
    // point before it is added or removed.
    std::int32_t selected() const { return editor.channel(editor.getChannel()).m_ui_index; }
    // The mouse at curve units (x, y), that is at the view point (x + 2, y + 2).
    void down(double x, double y) { editor.mouseDown({x + kViewOffset, y + kViewOffset}); }
    void drag(double x, double y) { editor.mouseDragged({x + kViewOffset, y + kViewOffset}); }
    void up(double x, double y) { editor.mouseUp({x + kViewOffset, y + kViewOffset}); }
};

// Builds points that the spline accepts whole: inputs distinct and ascending, outputs within the
// square. The table test compares the stored points with the given ones, so a set that lost a
// point on the way in would fail there.
Points randomPoints(std::mt19937& random) {
    std::uniform_int_distribution<std::int32_t> countOf(3, subdialogs::kToneCurvePoints);
    std::uniform_int_distribution<std::int32_t> value(0, subdialogs::kToneCurveTop);
    // The set drops repeated draws and sorts the rest, so the loop below counts distinct inputs.
    // It ends because at most 16 are wanted out of the 256 values from 0 to 255.
    std::set<std::int32_t> inputs;
    const std::int32_t count = countOf(random);
    while (static_cast<std::int32_t>(inputs.size()) < count) {
        inputs.insert(value(random));
    }
    Points points;
    for (std::int32_t x : inputs) {
        points.emplace_back(x, value(random));
    }
    return points;
}

/// The oracle's accepted (lowest, highest) entry at each input of each set; its exit status in
/// `status`.
std::vector<std::vector<std::pair<int, int>>> scipyTables(const std::vector<Points>& sets,
                                                          int& status) {
    testsupport::TemporaryFolder folder;
    std::vector<std::string> arguments;
    for (std::size_t i = 0; i < sets.size(); ++i) {
        const auto pointsPath = folder / ("points" + std::to_string(i));
        // The stream is closed at the end of each pass, so every points file is flushed to disk
        // before the script is started.
        std::ofstream out(pointsPath);
        for (const auto& [x, y] : sets[i]) {
            out << x << ' ' << y << '\n';
        }
        // Arguments go in pairs, points file then table file, so set i has its table at index 2 *
        // i + 1, which is where the reading loop below looks for it.
        arguments.push_back(pointsPath.string());
        arguments.push_back((folder / ("table" + std::to_string(i))).string());
    }
    status = testsupport::runPython(TONE_TABLE_ORACLE, arguments);
    std::vector<std::vector<std::pair<int, int>>> tables(sets.size());
    for (std::size_t i = 0; i < sets.size(); ++i) {
        // A table file that was not written just gives an empty table here, so the caller has to
        // look at the status before it uses the tables. Reading must also finish before the
        // return, while the temporary folder still exists.
        std::ifstream in(arguments[2 * i + 1]);
        for (int low = 0, high = 0; in >> low >> high;) {
            tables[i].emplace_back(low, high);
        }
    }
    return tables;
}

TEST(ToneCurveEditor, TablesOfRandomPointsAreTheNaturalSplineRoundedAndClamped) {
    // A fixed seed, so a failing set number from the trace can be reproduced with the same
    // standard library.
    std::mt19937 random(51);
    std::vector<Points> sets;
    for (int i = 0; i < kRandomSets; ++i) {
        sets.push_back(randomPoints(random));
    }
    int status = 0;
    const auto tables = scipyTables(sets, status);
    if (status == kScipyMissing) {
        SKIP_OR_FAIL_IN_CI() << "python3-scipy is not installed for /usr/bin/python3";
    }
    ASSERT_EQ(status, 0);

    // One editor serves all sets. With five channels, set 5 lands on channel 0 again after set 0,
    // so each later set also has to replace the earlier points and curve completely.
    Editor e;
    for (int i = 0; i < kRandomSets; ++i) {
        SCOPED_TRACE(i);
        const std::int32_t channel = i % subdialogs::kToneChannelCount;
        // The last index is the highest selection that is accepted, for example 15 for a full set
        // of 16 points.
        const auto selected = static_cast<std::int32_t>(sets[i].size()) - 1;
        ASSERT_EQ(e.set(channel, sets[i], selected), kSsplOk);
        EXPECT_EQ(e.points(channel), sets[i]);
        EXPECT_EQ(e.editor.channel(channel).m_ui_index, selected);
        const auto& curve = e.editor.channel(channel).m_curve;
        // Checked before the loop because the entries are read by index from both tables; a short
        // oracle table would otherwise be read past its end.
        ASSERT_EQ(tables[i].size(), curve.size());
        for (std::size_t t = 0; t < curve.size(); ++t) {
            // The oracle gives a lowest and a highest accepted entry for each input, so the check
            // is a range and not an equality.
            EXPECT_GE(curve[t], tables[i][t].first) << "input " << t;
            EXPECT_LE(curve[t], tables[i][t].second) << "input " << t;
        }
    }
}

TEST(ToneCurveEditor, StartsWithIdentityCurvesOnTheMasterChannel) {
    Editor e;
    // The mouse tests below fill channel 0 and click without calling setChannel, so they depend on
    // the master channel being channel 0.
    EXPECT_EQ(e.editor.getChannel(), subdialogs::kToneMasterChannel);
    for (std::int32_t c = 0; c < subdialogs::kToneChannelCount; ++c) {
        EXPECT_EQ(e.points(c), (Points{{0, 0}, {255, 255}}));
        for (std::int32_t t = 0; t < subdialogs::kToneCurveLength; ++t) {
            ASSERT_EQ(e.editor.channel(c).m_curve[t], t);
        }
    }
}

TEST(ToneCurveEditor, PointDataOutsideTheLimitsIsRefusedAndChangesNothing) {
    struct Case {
        const char* what;
        std::int32_t channel;
        Points points;
        std::int32_t selected;
    };
    Points seventeen;
    // The inputs run from 0 to 240 in steps of 15, ascending and inside the square, so the number
    // of points is the only thing left to refuse.
    for (std::int32_t i = 0; i < 17; ++i) {
        seventeen.emplace_back(i * 15, i * 15);
    }
    const Case cases[] = {
        {"channel below 0", -1, {{0, 0}, {128, 90}, {255, 255}}, 0},
        {"channel above 4", 5, {{0, 0}, {128, 90}, {255, 255}}, 0},
        {"one point", 1, {{0, 0}}, 0},
        {"seventeen points", 1, seventeen, 0},
        {"selection below the points", 1, {{0, 0}, {128, 90}, {255, 255}}, -1},
        {"selection past the points", 1, {{0, 0}, {128, 90}, {255, 255}}, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Editor e;
        // The starting curve is not the identity, so a refused call that reset the channel would
        // show up as well as one that stored its points.
        ASSERT_EQ(e.set(1, {{0, 10}, {255, 200}}, 1), kSsplOk);
        const auto before = e.editor.channel(1).m_curve;
        EXPECT_EQ(e.set(c.channel, c.points, c.selected), kSsplErrRange);
        EXPECT_EQ(e.points(1), (Points{{0, 10}, {255, 200}}));
        EXPECT_EQ(e.editor.channel(1).m_curve, before);
    }
}

// Unlike the limits above, a bad point does not fail the call: it still returns kSsplOk and keeps
// what the spline accepts. Of two points at input 100 the first stays, while a point that comes
// out of order is kept and put in its place.
TEST(ToneCurveEditor, PointsTheSplineRefusesAreDroppedSoTheStoredCurveIsTheDrawnOne) {
    struct Case {
        const char* what;
        Points given;
        std::int32_t selected;
        Points kept;
        // The selection stays an index and does not follow its point. In the third case index 2
        // was (120, 100) and is (255, 255) afterwards; in the first, index 3 becomes 2 because
        // only three points are left.
        std::int32_t keptSelected;
    };
    const Case cases[] = {
        {"a repeated input",
         {{0, 0}, {100, 50}, {100, 60}, {255, 255}},
         3,
         {{0, 0}, {100, 50}, {255, 255}},
         2},
        {"inputs out of order",
         {{0, 0}, {150, 50}, {90, 60}, {200, 30}, {255, 255}},
         1,
         {{0, 0}, {90, 60}, {150, 50}, {200, 30}, {255, 255}},
         1},
        {"an output of 256",
         {{0, 0}, {60, 256}, {120, 100}, {255, 255}},
         2,
         {{0, 0}, {120, 100}, {255, 255}},
         2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Editor e;
        ASSERT_EQ(e.set(2, c.given, c.selected), kSsplOk);
        EXPECT_EQ(e.points(2), c.kept);
        EXPECT_EQ(e.editor.channel(2).m_ui_index, c.keptSelected);
        // A second editor gets just the kept points. Equal curves show that a dropped point leaves
        // no trace in the table, and that the selection, 0 here, has no influence on it.
        Editor drawn;
        ASSERT_EQ(drawn.set(2, c.kept, 0), kSsplOk);
        EXPECT_EQ(e.editor.channel(2).m_curve, drawn.editor.channel(2).m_curve);
    }
}

TEST(ToneCurveEditor, RefusedInputsAreRoundedInsideTheNeighbours) {
    struct Case {
        std::int32_t selected;
        std::int32_t typed;
        std::int32_t rounded;
    };
    const Case cases[] = {
        {0, 200, 59},   // the first point one before the second
        {3, 100, 121},  // the last point one after the last but one
        {1, 150, 119},  // a middle point lowered below its right neighbour
        {2, 30, 61},    // a middle point raised above its left neighbour
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        Editor e;
        const Points points{{0, 0}, {60, 70}, {120, 110}, {255, 255}};
        ASSERT_EQ(e.set(0, points, c.selected), kSsplOk);
        // Writing the values the point already has is accepted and tells nobody; the count is
        // still checked to be 0 after the refused input below.
        EXPECT_EQ(e.editor.setInputCurve(points[c.selected].first, 0), kSsplOk);
        EXPECT_EQ(e.editor.setOutputCurve(points[c.selected].second, 0), kSsplOk);

        // Typing an input beyond a neighbour is refused and leaves the points alone. Only the
        // separate rounding call moves the point, one unit short of the neighbour it would have
        // crossed, keeps its output, and notifies once.
        EXPECT_EQ(e.editor.setInputCurve(c.typed, 0), kSsplErrOrder);
        EXPECT_EQ(e.points(0), points);
        EXPECT_EQ(e.notified, 0);

        EXPECT_EQ(e.editor.roundInputCurve(c.typed, 0), kSsplOk);
        EXPECT_EQ(e.notified, 1);
        EXPECT_EQ(e.editor.getInputCurve(0), c.rounded);
        EXPECT_EQ(e.points(0)[c.selected],
                  (std::pair<std::int32_t, std::int32_t>{c.rounded, points[c.selected].second}));
    }
}

TEST(ToneCurveEditor, AClickFartherThan59FromTheCurveEditsNothingButTells) {
    struct Case {
        std::int32_t y;
        bool edits;
    };
    // The identity curve passes through (100, 100).
    const Case cases[] = {{160, false}, {159, true}, {41, true}, {40, false}, {255, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.y);
        Editor e;
        e.down(100, c.y);
        EXPECT_EQ(e.editor.tracking(), c.edits);
        // With a click outside the band this drag and the release find no tracking and change no
        // point, yet the release is still told once.
        e.drag(100, c.y);
        e.up(100, c.y);
        EXPECT_EQ(e.notified, 1);
        EXPECT_FALSE(e.editor.tracking());
        if (c.edits) {
            EXPECT_EQ(e.shownPoints(), (Points{{0, 0}, {100, c.y}, {255, 255}}));
        } else {
            EXPECT_EQ(e.shownPoints(), (Points{{0, 0}, {255, 255}}));
        }
    }
}

TEST(ToneCurveEditor, AClickOnAPointsSquareTakesItAndAReleaseMovesItThere) {
    struct Case {
        double dx;  // the click from the point's values, in view points
        double dy;
        bool taken;
        std::pair<std::int32_t, std::int32_t> moved;
    };
    const Case cases[] = {
        {0, 0, true, {126, 126}},      // 2 units left and below
        {7.9, 7.9, true, {133, 133}},  // up to 6 units right and above
        {0, 7.5, true, {126, 133}},    //
        {8, 8, false, {134, 134}},     // beside the square: a new point
        {-0.5, 3, false, {125, 129}},  //
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.dx << " " << c.dy);
        Editor e;
        ASSERT_EQ(e.set(0, {{0, 0}, {128, 128}, {255, 255}}, 0), kSsplOk);
        // This is a raw view point, without the offset that down() adds, so the curve units are
        // two less with the fraction dropped: 128 + 7.9 - 2 = 133.9 gives 133. The square reaches
        // from the point's own values to just under 8 view points beyond them.
        const ui::Point click{128 + c.dx, 128 + c.dy};
        e.editor.mouseDown(click);
        e.editor.mouseUp(click);
        const Points points = e.shownPoints();
        if (c.taken) {
            EXPECT_EQ(points, (Points{{0, 0}, c.moved, {255, 255}}));
        } else {
            EXPECT_EQ(points.size(), 4u);
            // Searched for and not indexed, because the new point can land on either side of the
            // old one: (134, 134) comes after (128, 128) and (125, 129) before it.
            EXPECT_NE(std::find(points.begin(), points.end(), c.moved), points.end());
        }
        // These read the selected point, so they also show that a newly added point becomes the
        // selected one.
        EXPECT_EQ(e.editor.getInputCurve(0), c.moved.first);
        EXPECT_EQ(e.editor.getOutputCurve(0), c.moved.second);
        EXPECT_EQ(e.notified, 1);
    }
}

TEST(ToneCurveEditor, ASeventeenthPointMovesTheNearerNeighbourOfTheGapInstead) {
    Points full;
    for (std::int32_t x = 0; x <= 224; x += 16) {
        full.emplace_back(x, x);
    }
    full.emplace_back(255, 255);
    ASSERT_EQ(full.size(), 16u);
    struct Case {
        std::int32_t x;
        std::int32_t moved;  // the index that gives way
    };
    // Input 24 is 8 away from both 16 and 32, and the tie goes to the left point, index 1. Input
    // 27 is 11 from 16 but 5 from 32, so index 2 moves; 38 is nearer to 32 and 41 nearer to 48.
    const Case cases[] = {{24, 1}, {27, 2}, {38, 2}, {41, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x);
        Editor e;
        ASSERT_EQ(e.set(0, full, 0), kSsplOk);
        // Five units above the line, so the moved output differs from the input. The clicks also
        // miss the squares: input 38 is view point 40, just past the square that starts at 32.
        e.down(c.x, c.x + 5);
        e.up(c.x, c.x + 5);
        Points expected = full;
        expected[c.moved] = {c.x, c.x + 5};
        EXPECT_EQ(e.shownPoints(), expected);
        EXPECT_EQ(e.selected(), c.moved);
    }
}

TEST(ToneCurveEditor, AClickAtInput0Or255AddsNothingAndTheDragMovesTheSelectedPoint) {
    for (const std::int32_t x : {0, 255}) {
        SCOPED_TRACE(x);
        Editor e;
        ASSERT_EQ(e.set(0, {{0, 0}, {128, 128}, {255, 255}}, 1), kSsplOk);
        // 12 units off the end point is within the band around the curve but outside the point's
        // square, so the click starts tracking without taking the end point. The selection stays
        // on the middle point.
        e.down(x, x == 0 ? 12 : 243);
        EXPECT_EQ(e.shownPoints(), (Points{{0, 0}, {128, 128}, {255, 255}}));
        e.drag(100, 90);
        e.up(110, 95);
        EXPECT_EQ(e.shownPoints(), (Points{{0, 0}, {110, 95}, {255, 255}}));
        EXPECT_EQ(e.notified, 1);
    }
}

// Removal goes with the gap the point came from: it returns only when the mouse is again between
// the same two neighbours. Until then the selection rests on the left neighbour, index 1 here.
TEST(ToneCurveEditor, AMiddlePointDraggedPastANeighbourIsRemovedUntilDraggedBack) {
    const Points line{{0, 0}, {64, 64}, {128, 128}, {192, 192}, {255, 255}};
    struct Case {
        const char* what;
        std::vector<std::pair<std::int32_t, std::int32_t>> drags;  // the last one is the release
        Points result;
        std::int32_t selected;
        // One call for the removal and one for the release. Coming back during a drag is not told
        // separately, so the first case also ends at 2.
        int notified;
    };
    const Case cases[] = {
        {"back between the same neighbours",
         {{200, 200}, {150, 140}, {100, 90}},
         {{0, 0}, {64, 64}, {100, 90}, {192, 192}, {255, 255}},
         2,
         2},
        {"past the left neighbour and back",
         {{40, 60}, {70, 80}},
         {{0, 0}, {64, 64}, {70, 80}, {192, 192}, {255, 255}},
         2,
         2},
        {"released while removed",
         {{200, 200}, {220, 210}},
         {{0, 0}, {64, 64}, {192, 192}, {255, 255}},
         1,
         2},
        {"released between other neighbours",
         {{200, 200}, {30, 30}},
         {{0, 0}, {64, 64}, {192, 192}, {255, 255}},
         1,
         2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Editor e;
        ASSERT_EQ(e.set(0, line, 0), kSsplOk);
        e.down(128, 128);  // on the third point's square
        EXPECT_EQ(e.selected(), 2);
        for (std::size_t i = 0; i + 1 < c.drags.size(); ++i) {
            e.drag(c.drags[i].first, c.drags[i].second);
        }
        e.up(c.drags.back().first, c.drags.back().second);
        EXPECT_EQ(e.shownPoints(), c.result);
        EXPECT_EQ(e.selected(), c.selected);
        EXPECT_EQ(e.notified, c.notified);
    }
}

// End points are held and never removed, unlike the middle points above. Dragging the last one to
// (100, 260) gives input 200 + 1 = 201 and output 255.
TEST(ToneCurveEditor, ADraggedFirstOrLastPointStaysInsideItsNeighbourAndTheSquare) {
    struct Case {
        std::int32_t grabbed;
        std::pair<std::int32_t, std::int32_t> to;
        std::pair<std::int32_t, std::int32_t> moved;
    };
    const Points points{{10, 20}, {50, 60}, {200, 180}, {240, 230}};
    const Case cases[] = {
        {0, {80, 30}, {49, 30}},    // one unit before the second point
        {0, {-20, -30}, {0, 0}},    //
        {0, {30, 300}, {30, 255}},  //
        {3, {100, 260}, {201, 255}}, {3, {300, -5}, {255, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.grabbed << " to " << c.to.first << "," << c.to.second);
        Editor e;
        // Selects a point that no case grabs, so the selection checked after the click must come
        // from the click.
        ASSERT_EQ(e.set(0, points, 1), kSsplOk);
        e.down(points[c.grabbed].first, points[c.grabbed].second);
        EXPECT_EQ(e.selected(), c.grabbed);
        e.drag(c.to.first, c.to.second);
        e.up(c.to.first, c.to.second);
        Points expected = points;
        expected[c.grabbed] = c.moved;
        EXPECT_EQ(e.shownPoints(), expected);
        EXPECT_EQ(e.notified, 1);
    }
}

// The counterpart of the test above: here the end point is moved because it was selected, not
// because its square was clicked. It is then not held inside the limits, and a refused position
// ends the gesture.
TEST(ToneCurveEditor, AnEndPointTheSplineRefusesEndsTheTrackingUntold) {
    struct Case {
        const char* what;
        std::pair<std::int32_t, std::int32_t> click;
        std::pair<std::int32_t, std::int32_t> to;
    };
    const Case cases[] = {
        {"the first point onto its neighbour's input", {0, 12}, {128, 100}},
        {"the first point above the square", {0, 12}, {10, 256}},
        {"the last point below the square", {255, 243}, {250, -1}},
        {"the last point onto its neighbour's input", {255, 243}, {128, 100}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Editor e;
        const Points points{{0, 0}, {128, 128}, {255, 255}};
        const std::int32_t end = c.click.first == 0 ? 0 : 2;
        // The end point has to be selected beforehand, since a click at input 0 or 255 leaves the
        // selection as it was and the drag moves whatever is selected.
        ASSERT_EQ(e.set(0, points, end), kSsplOk);
        e.down(c.click.first, c.click.second);  // adds nothing: the end point stays selected
        EXPECT_TRUE(e.editor.tracking());
        e.drag(c.to.first, c.to.second);
        EXPECT_FALSE(e.editor.tracking());
        // For the first point (60, 60) would be a legal place, so unchanged points show that the
        // tracking is really over.
        e.drag(60, 60);
        e.up(60, 60);
        EXPECT_EQ(e.shownPoints(), points);
        EXPECT_EQ(e.notified, 0);
    }
}

TEST(ToneCurveEditor, ANewPointDraggedPastItsNeighbourComesBackOnlyAtItsOwnIndex) {
    Editor e;
    ASSERT_EQ(e.set(0, {{0, 0}, {100, 100}, {255, 255}}, 0), kSsplOk);
    e.down(150, 150);  // adds the point at index 2
    EXPECT_EQ(e.shownPoints(), (Points{{0, 0}, {100, 100}, {150, 150}, {255, 255}}));
    e.drag(90, 90);  // past the left neighbour: removed
    EXPECT_EQ(e.shownPoints(), (Points{{0, 0}, {100, 100}, {255, 255}}));
    EXPECT_EQ(e.selected(), 1);
    EXPECT_EQ(e.notified, 1);
    // Input 80 lies between 0 and 100, where the point would get index 1. It was added at index 2,
    // so it stays out.
    e.drag(80, 80);  // still left of it: stays removed
    EXPECT_EQ(e.shownPoints(), (Points{{0, 0}, {100, 100}, {255, 255}}));
    e.up(120, 130);  // back between its neighbours
    EXPECT_EQ(e.shownPoints(), (Points{{0, 0}, {100, 100}, {120, 130}, {255, 255}}));
    EXPECT_EQ(e.selected(), 2);
    EXPECT_EQ(e.notified, 2);
}

TEST(ToneCurveEditor, EachChannelKeepsItsOwnPointsAndOnlyTheShownOneIsEdited) {
    Editor e;
    ASSERT_EQ(e.set(1, {{0, 0}, {128, 200}, {255, 255}}, 1), kSsplOk);
    e.editor.setChannel(1);
    e.down(128, 200);
    // A release without a drag before it still moves the taken point, here from output 200 to 180.
    e.up(128, 180);
    EXPECT_EQ(e.points(1), (Points{{0, 0}, {128, 180}, {255, 255}}));
    for (const std::int32_t other : {0, 2, 3, 4}) {
        EXPECT_EQ(e.points(other), (Points{{0, 0}, {255, 255}}));
    }
    // A channel number out of range is ignored, and the channel shown before stays.
    e.editor.setChannel(7);
    EXPECT_EQ(e.editor.getChannel(), 1);
}

}  // namespace
