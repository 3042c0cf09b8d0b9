// The canvas builder's decisions on the recording host: when it scales and crops, how it scales,
// what a cancel and a host error leave behind, and what it does when the image layer has no
// bounds.
#include <algorithm>

#include "canvas_builder_fixture.h"
#include "layouthost/host_codes.h"
#include "suites/layout_codes.h"

namespace layout::testing_builder {
namespace {

using Events = std::vector<std::string>;

bool plays(const Events& events, const std::string& event) {
    return std::find(events.begin(), events.end(), event) != events.end();
}

TEST_F(CanvasBuilderTest, MirrorWrapWithoutFitNeitherScalesNorCrops) {
    CanvasChoice choice;
    choice.fit = false;
    // The moved image layer, not the front face: the strips follow these bounds.
    const Bounds moved{260, 270, 1160, 1470};
    KeepingExecutor executor;
    ASSERT_EQ(buildKeepingEvents(executor, EdgeType::MirrorWrap, choice, moved), 0);

    const Events events = playedEvents(host.dump());
    EXPECT_FALSE(plays(events, "ImgS"));
    EXPECT_FALSE(plays(events, "Crop"));
    // The first strip is the top one, taken at the moved layer's top, as deep as the sides.
    const auto selections = executor.playsOf(fourCC("setd"));
    const Descriptor* firstStrip = nullptr;
    for (const Descriptor& d : selections) {
        if (const auto* to = d.object(fourCC("T   ")); to && to->classID == fourCC("Rctn")) {
            firstStrip = &to->descriptor;
            break;
        }
    }
    ASSERT_NE(firstStrip, nullptr);
    EXPECT_EQ(firstStrip->unitFloat(fourCC("Top "))->value, 260);
    EXPECT_EQ(firstStrip->unitFloat(fourCC("Btom"))->value, 260 + sideDepth(choice));
    EXPECT_EQ(firstStrip->unitFloat(fourCC("Rght"))->value,
              choice.frontWidth + 2 * sideDepth(choice));
}

TEST_F(CanvasBuilderTest, ImageWrapScalesAndCropsEvenWithoutFit) {
    CanvasChoice choice;
    choice.fit = false;
    KeepingExecutor executor;
    ASSERT_EQ(buildKeepingEvents(executor, EdgeType::ImageWrap, choice), 0);

    // The front face and two side depths each way: 1168 × 968 from a 1200 × 900 source, whose
    // height ratio is the larger.
    const auto sizes = executor.playsOf(fourCC("ImgS"));
    ASSERT_EQ(sizes.size(), 1u);
    EXPECT_EQ(sizes[0].unitFloat(fourCC("Hght"))->value, 968);
    EXPECT_FALSE(sizes[0].has(fourCC("Wdth")));
    const auto crops = executor.playsOf(fourCC("Crop"));
    EXPECT_EQ(crops.size(), 1u);
}

// The dimension whose target-to-source ratio is the larger is set; a tie goes to the height.
TEST_F(CanvasBuilderTest, ScalesByTheDimensionThatMustCover) {
    const struct {
        double sourceWidth, sourceHeight;
        const char* key;
        double value;
    } cases[] = {
        {1200, 900, "Wdth", 600},   // 600 / 1200 > 400 / 900
        {1200, 600, "Hght", 400},   // 600 / 1200 < 400 / 600
        {300, 100, "Hght", 400},    // 600 / 300 < 400 / 100: enlarged
        {1500, 1000, "Hght", 400},  // 600 / 1500 = 400 / 1000
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.sourceWidth) + " x " + std::to_string(c.sourceHeight));
        CanvasChoice choice;
        choice.sourceWidth = c.sourceWidth;
        choice.sourceHeight = c.sourceHeight;
        KeepingExecutor executor;
        ASSERT_EQ(buildKeepingEvents(executor, EdgeType::MirrorWrap, choice), 0);
        const auto sizes = executor.playsOf(fourCC("ImgS"));
        ASSERT_EQ(sizes.size(), 1u);
        const Descriptor& size = sizes[0];
        ASSERT_NE(size.unitFloat(fourCC(c.key)), nullptr);
        EXPECT_EQ(size.unitFloat(fourCC(c.key))->value, c.value);
        EXPECT_EQ(size.unitFloat(fourCC(c.key))->unit, kUnitPixels);
        EXPECT_EQ(size.entries().size(), 5u) << "resolution, one size, constrain, styles, method";
        EXPECT_EQ(*size.enumerated(fourCC("Intr")),
                  (layouthost::Enumerated{fourCC("Intp"), fourCC("Bcbc")}));
        host.setExecutor(nullptr);
    }
}

TEST_F(CanvasBuilderTest, CancelRightAfterTheCopyClosesItAndRestoresTheTabs) {
    answerReads(imageLayerBounds(EdgeType::MirrorWrap, CanvasChoice{}));
    int32_t cancel = 0;
    ScriptedSession session(cancel, 1);

    EXPECT_EQ(
        CreateCanvasImage(canvasLayout(EdgeType::MirrorWrap, CanvasChoice{}), &cancel, &session),
        kLayoutUserCancelled);

    EXPECT_EQ(session.turns, 1);
    EXPECT_EQ(playedEvents(host.dump()), (Events{"setd", "Dplc", "setd", "Cls "}));
    // The preference was switched off for the copy and put back to what was read.
    const std::string dump = host.dump();
    const std::size_t off = dump.find("\"openNewDocsAsTabs\" boolean false");
    const std::size_t back = dump.find("\"openNewDocsAsTabs\" boolean true");
    ASSERT_NE(off, std::string::npos);
    ASSERT_NE(back, std::string::npos);
    EXPECT_LT(off, dump.find("play 'Dplc'"));
    EXPECT_GT(back, dump.find("play 'Dplc'"));
}

TEST_F(CanvasBuilderTest, UnreadableTabsPreferenceIsLeftAlone) {
    answerReads(imageLayerBounds(EdgeType::White, CanvasChoice{}));
    host.setObject(fourCC("capp"), Descriptor{});

    EXPECT_EQ(CreateCanvasImage(canvasLayout(EdgeType::White, CanvasChoice{}), nullptr, nullptr),
              0);
    EXPECT_EQ(countLines(host.dump(), "openNewDocsAsTabs"), 0);
}

TEST_F(CanvasBuilderTest, OutOfMemoryWhileScalingClosesTheCopyAndStops) {
    answerReads(imageLayerBounds(EdgeType::ImageWrap, CanvasChoice{}));
    host.failEvent(fourCC("ImgS"), kLayoutOutOfMemory);

    EXPECT_EQ(
        CreateCanvasImage(canvasLayout(EdgeType::ImageWrap, CanvasChoice{}), nullptr, nullptr),
        kLayoutOutOfMemory);
    EXPECT_EQ(playedEvents(host.dump()), (Events{"setd", "Dplc", "setd", "FltI", "ImgS", "Cls "}));
}

// A cancel noticed at any turn ends the build there: the copy is closed and nothing else plays.
TEST_F(CanvasBuilderTest, CancelAtAnyTurnClosesTheCopy) {
    CanvasChoice choice;
    choice.marks = true;
    const CRE_CanvasLayoutStr layout = canvasLayout(EdgeType::MirrorWrapBlurred, choice);
    answerReads(imageLayerBounds(EdgeType::MirrorWrapBlurred, choice));
    int32_t cancel = 0;
    ScriptedSession full(cancel, 0);
    ASSERT_EQ(CreateCanvasImage(layout, &cancel, &full), 0);

    for (int turn : {2, 10, 30, full.turns}) {
        SCOPED_TRACE("cancel at turn " + std::to_string(turn));
        host.clearDump();
        ScriptedSession session(cancel, turn);
        EXPECT_EQ(CreateCanvasImage(layout, &cancel, &session), kLayoutUserCancelled);
        EXPECT_EQ(session.turns, turn);
        const Events events = playedEvents(host.dump());
        ASSERT_FALSE(events.empty());
        EXPECT_EQ(events.back(), "Cls ");
        EXPECT_EQ(std::count(events.begin(), events.end(), "Cls "), 1);
    }
}

// A host error at any checked step ends the build with that error, unchanged: nothing plays after
// it but the close of the copy (before the copy exists, the tabs preference put back; after a
// refused line, its colour put back).
TEST_F(CanvasBuilderTest, HostErrorAtAnyStepStopsAndClosesTheCopy) {
    constexpr HostError kRefused = -1708;
    const struct {
        const char* event;
        std::size_t occurrence;
        HostError error;
        Events tail;
    } cases[] = {
        {"Dplc", 1, kLayoutOutOfMemory, {"Dplc", "setd"}},
        {"FltI", 1, kRefused, {"FltI", "Cls "}},
        {"ImgS", 1, kLayoutOutOfMemory, {"ImgS", "Cls "}},
        {"move", 1, kRefused, {"move", "Cls "}},
        {"Crop", 1, kRefused, {"Crop", "Cls "}},
        {"CnvS", 1, kLayoutOutOfMemory, {"CnvS", "Cls "}},
        {"CpTL", 3, kRefused, {"CpTL", "Cls "}},
        {"Flip", 2, kRefused, {"Flip", "Cls "}},
        {"Mrg2", 4, kRefused, {"Mrg2", "Cls "}},
        {"GsnB", 1, kLayoutOutOfMemory, {"GsnB", "Cls "}},
        {"Invs", 2, kRefused, {"Invs", "Cls "}},
        {"CnvS", 2, kLayoutOutOfMemory, {"CnvS", "Cls "}},
        {"Mk  ", 16, kRefused, {"Mk  ", "setd", "Cls "}},
    };
    CanvasChoice choice;
    choice.marks = true;
    const CRE_CanvasLayoutStr layout = canvasLayout(EdgeType::MirrorWrapBlurred, choice);
    answerReads(imageLayerBounds(EdgeType::MirrorWrapBlurred, choice));
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.event) + " #" + std::to_string(c.occurrence));
        host.clearDump();
        host.failEvent(fourCC(c.event), c.error, c.occurrence);

        EXPECT_EQ(CreateCanvasImage(layout, nullptr, nullptr), c.error);

        const Events events = playedEvents(host.dump());
        ASSERT_GE(events.size(), c.tail.size());
        EXPECT_EQ(Events(events.end() - c.tail.size(), events.end()), c.tail);
        EXPECT_EQ(std::count(events.begin(), events.end(), c.event),
                  static_cast<long>(c.occurrence));
    }
}

// A layer without bounds gives no rectangle to work from: the build stops and the copy goes.
TEST_F(CanvasBuilderTest, ImageLayerWithoutBoundsStopsTheBuild) {
    answerReads(imageLayerBounds(EdgeType::MirrorWrap, CanvasChoice{}));
    host.setObject(fourCC("Lyr "), Descriptor{});

    const int32_t result =
        CreateCanvasImage(canvasLayout(EdgeType::MirrorWrap, CanvasChoice{}), nullptr, nullptr);

    EXPECT_EQ(result, layouthost::kHostErrorNoSuchKey);
    const Events events = playedEvents(host.dump());
    EXPECT_EQ(events.back(), "Cls ");
    EXPECT_FALSE(plays(events, "CpTL"));
}

TEST_F(CanvasBuilderTest, WhiteEdgeOnlyGrowsTheCanvas) {
    answerReads(imageLayerBounds(EdgeType::White, CanvasChoice{}));

    ASSERT_EQ(CreateCanvasImage(canvasLayout(EdgeType::White, CanvasChoice{}), nullptr, nullptr),
              0);

    const std::string dump = host.dump();
    EXPECT_EQ(countLines(dump, "\"Side\""), 0);
    EXPECT_EQ(countLines(dump, "'Nm  ' string \"Front\""), 1);
}

// The history is trimmed with the snapshot names the builder gives; a name that fills its whole
// field without a terminator is read only to the field's end.
TEST_F(CanvasBuilderTest, HistorySnapshotsUseTheDocumentName) {
    answerReads(imageLayerBounds(EdgeType::White, CanvasChoice{}));
    CRE_CanvasLayoutStr layout = canvasLayout(EdgeType::White, CanvasChoice{});
    std::memset(layout.newDocInfo.newDocName, 'n', sizeof layout.newDocInfo.newDocName);
    const std::string name(sizeof layout.newDocInfo.newDocName, 'n');

    ASSERT_EQ(CreateCanvasImage(layout, nullptr, nullptr), 0);

    const std::string dump = host.dump();
    EXPECT_EQ(countLines(dump, "\"" + name + " Data\""), 1);
    EXPECT_EQ(countLines(dump, "\"" + name + "\""), 2) << "the copy and the snapshot chosen";
}

TEST(DeleateCanvasLayout, ReleasesAHeapRecord) {
    DeleateCanvasLayout(new CRE_CanvasLayoutStr{});
    DeleateCanvasLayout(nullptr);
}

}  // namespace
}  // namespace layout::testing_builder
