// The canvas builder's event sequences on the recording host, pinned by golden dumps: each of the
// seven edge types with and without registration marks.
#include <filesystem>

#include "canvas_builder_fixture.h"
#include "golden_dump.h"

namespace layout::testing_builder {
namespace {

struct GoldenCase {
    EdgeType type;
    bool marks;
};

std::string caseName(const GoldenCase& c) {
    return std::string(edgeTypeName(c.type)) + (c.marks ? "_marks" : "_no_marks");
}

// The wait-window turns the builder gives: one after every checked host step.
int expectedTurns(EdgeType type, bool marks) {
    constexpr int kCommonSteps =
        9;  // copy, flatten, scale, front, move, crop, sides, bounds, select
    constexpr int kMirrorStrips = 4 * 5;
    constexpr int kBlur = 3;
    constexpr int kMarks = 1 + 16;
    int turns = kCommonSteps + (marks ? kMarks : 0);
    switch (type) {
        case EdgeType::ImageWrap:
            return turns + 2;
        case EdgeType::ImageWrapBlurred:
            return turns + 2 + kBlur;
        case EdgeType::MirrorWrap:
            return turns + kMirrorStrips + 2;
        case EdgeType::MirrorWrapBlurred:
            return turns + kMirrorStrips + 2 + kBlur;
        case EdgeType::White:
            return turns;
        case EdgeType::Black:
        case EdgeType::SolidColour:
            return turns + 3;
    }
    return -1;
}

class CanvasBuilderGolden : public CanvasBuilderTest,
                            public testing::WithParamInterface<GoldenCase> {};

TEST_P(CanvasBuilderGolden, PlaysThePinnedEventSequence) {
    const GoldenCase& c = GetParam();
    CanvasChoice choice;
    choice.marks = c.marks;
    answerReads(imageLayerBounds(c.type, choice));
    int32_t cancel = 0;
    ScriptedSession session(cancel, 0);

    EXPECT_EQ(CreateCanvasImage(canvasLayout(c.type, choice), &cancel, &session), 0);
    EXPECT_EQ(session.turns, expectedTurns(c.type, c.marks));

    golden::expectMatchesGolden(
        host.dump(), std::filesystem::path(LAYOUT_GOLDEN_DIR) / ("canvas_" + caseName(c) + ".txt"));
}

std::vector<GoldenCase> goldenCases() {
    std::vector<GoldenCase> cases;
    for (EdgeType type : kEdgeTypes) {
        cases.push_back({type, false});
        cases.push_back({type, true});
    }
    return cases;
}

INSTANTIATE_TEST_SUITE_P(EdgeTypes, CanvasBuilderGolden, testing::ValuesIn(goldenCases()),
                         [](const testing::TestParamInfo<GoldenCase>& info) {
                             return caseName(info.param);
                         });

}  // namespace
}  // namespace layout::testing_builder
