// The registration marks the canvas builder draws: the canvas grows by the marks' margin and the
// sixteen lines lie where an exact-fraction reference in Python puts them.
#include <fstream>
#include <sstream>

#include "builder/registration_marks.h"
#include "canvas_builder_fixture.h"
#include "support/python_oracle.h"
#include "support/temporary_folder.h"

namespace layout::testing_builder {
namespace {

TEST(RegistrationMarkSpacing, TenAndFiveMillimetresInWholePixels) {
    const struct {
        double resolution, markLength, gap;
    } cases[] = {
        {300, 118, 59},  // 118.11 and 59.06
        {72, 28, 14},    // 28.35 and 14.17
        {150, 59, 30},   // 59.06 and 29.53
        {1200, 472, 236},
    };
    for (const auto& c : cases) {
        const RegistrationMarkSpacing spacing = registrationMarkSpacing(c.resolution);
        EXPECT_EQ(spacing.markLength, c.markLength) << c.resolution;
        EXPECT_EQ(spacing.gap, c.gap) << c.resolution;
    }
}

struct MarksCase {
    const char* name;
    double resolution;
    double frontWidthMM, frontHeightMM, thicknessMM, bleedMM;
};

class RegistrationMarks : public CanvasBuilderTest, public testing::WithParamInterface<MarksCase> {
  protected:
    struct Drawn {
        std::vector<std::pair<double, double>> canvasSizes;
        std::vector<PELineToolStr> lines;
    };

    // The canvas sizes and the lines the builder played.
    static Drawn drawn(const KeepingExecutor& executor) {
        Drawn d;
        for (const Descriptor& size : executor.playsOf(fourCC("CnvS"))) {
            d.canvasSizes.emplace_back(size.unitFloat(fourCC("Wdth"))->value,
                                       size.unitFloat(fourCC("Hght"))->value);
        }
        for (const Descriptor& make : executor.playsOf(fourCC("Mk  "))) {
            // Only the lines have a shape; the side layer and the history snapshot have none.
            const auto* layer = make.object(fourCC("Usng"));
            if (layer == nullptr || layer->descriptor.object(fourCC("Shp ")) == nullptr) {
                continue;
            }
            const Descriptor& shape = layer->descriptor.object(fourCC("Shp "))->descriptor;
            const Descriptor& start = shape.object(fourCC("Strt"))->descriptor;
            const Descriptor& end = shape.object(fourCC("End "))->descriptor;
            for (const Descriptor* point : {&start, &end}) {
                EXPECT_EQ(point->unitFloat(fourCC("Hrzn"))->unit, kUnitRulerPoints);
                EXPECT_EQ(point->unitFloat(fourCC("Vrtc"))->unit, kUnitRulerPoints);
            }
            EXPECT_EQ(*shape.unitFloat(fourCC("Wdth")), (layouthost::UnitFloat{kUnitPixels, 2}));
            d.lines.push_back(PELineToolStr{start.unitFloat(fourCC("Hrzn"))->value,
                                            start.unitFloat(fourCC("Vrtc"))->value,
                                            end.unitFloat(fourCC("Hrzn"))->value,
                                            end.unitFloat(fourCC("Vrtc"))->value, 2, 0, 0, 0});
        }
        return d;
    }
};

TEST_P(RegistrationMarks, GrowTheCanvasAndLieWhereTheReferencePutsThem) {
    const MarksCase& c = GetParam();
    CanvasChoice choice;
    choice.unit = kUnitMillimetres;
    choice.resolution = c.resolution;
    choice.frontWidth = c.frontWidthMM;
    choice.frontHeight = c.frontHeightMM;
    choice.thickness = c.thicknessMM;
    choice.bleed = c.bleedMM;
    choice.marks = true;
    const auto px = [&](double mm) {
        return UnitConversion(kUnitMillimetres, mm, c.resolution, kUnitPixels);
    };
    // Where the host has the front face once the canvas grew by the sides.
    const double depth = px(c.thicknessMM) + px(c.bleedMM);
    const Bounds front{depth, depth, depth + px(c.frontHeightMM), depth + px(c.frontWidthMM)};
    KeepingExecutor executor;
    ASSERT_EQ(buildKeepingEvents(executor, EdgeType::Black, choice, front), 0);
    const Drawn d = drawn(executor);
    ASSERT_EQ(d.canvasSizes.size(), 2u);
    ASSERT_EQ(d.lines.size(), 16u);

    testsupport::TemporaryFolder folder;
    const std::string answer = (folder / "marks.txt").string();
    std::vector<std::string> arguments;
    for (double v : {c.resolution, c.frontWidthMM, c.frontHeightMM, c.thicknessMM, c.bleedMM,
                     front.top, front.left, front.bottom, front.right}) {
        std::ostringstream text;
        text.precision(17);
        text << v;
        arguments.push_back(text.str());
    }
    arguments.push_back(answer);
    ASSERT_EQ(testsupport::runPython(REGISTRATION_MARKS_ORACLE, arguments), 0);

    std::ifstream in(answer);
    for (const auto& [width, height] : d.canvasSizes) {
        double w = 0, h = 0;
        in >> w >> h;
        EXPECT_EQ(width, w);
        EXPECT_EQ(height, h);
    }
    for (std::size_t i = 0; i < d.lines.size(); ++i) {
        double expected[4];
        in >> expected[0] >> expected[1] >> expected[2] >> expected[3];
        const PELineToolStr& line = d.lines[i];
        const double got[4] = {line.startX, line.startY, line.endX, line.endY};
        for (int k = 0; k < 4; ++k) {
            EXPECT_NEAR(got[k], expected[k], 1e-6) << "line " << i + 1 << " value " << k;
        }
    }
    ASSERT_TRUE(in.good());
}

INSTANTIATE_TEST_SUITE_P(
    Canvases, RegistrationMarks,
    testing::Values(MarksCase{"At300ppi", 300, 300, 200, 19.05, 5},
                    MarksCase{"At300ppiWithoutBleed", 300, 300, 200, 19.05, 0},
                    MarksCase{"At150ppiThickStretcher", 150, 406.4, 508, 38.1, 3},
                    MarksCase{"At72ppi", 72, 254, 203.2, 19.05, 5}),
    [](const testing::TestParamInfo<MarksCase>& info) { return std::string(info.param.name); });

// At 300 ppi the marks are 118 pixels long with a gap of 59: the canvas grows by 2 × 177 = 354
// pixels each way, and the left marks start 59 pixels outside the bleed.
TEST_F(CanvasBuilderTest, MarksAt300ppiGrowTheCanvasBy354Pixels) {
    CanvasChoice choice;
    choice.marks = true;
    KeepingExecutor executor;
    ASSERT_EQ(buildKeepingEvents(executor, EdgeType::SolidColour, choice), 0);

    const auto sizes = executor.playsOf(fourCC("CnvS"));
    ASSERT_EQ(sizes.size(), 2u);
    for (const char* key : {"Wdth", "Hght"}) {
        EXPECT_EQ(sizes[1].unitFloat(fourCC(key))->value - sizes[0].unitFloat(fourCC(key))->value,
                  354);
    }
    // The first left mark: the face's left edge is 284 + 177 pixels in, the bleed ends 284 pixels
    // to its left, the mark starts 59 pixels further out.
    const PELineToolStr first =
        registrationMarkLines(PEGetImgLangeStr{461, 461, 861, 1061, kUnitPixels}, choice.thickness,
                              choice.bleed, registrationMarkSpacing(300), 300)[0];
    EXPECT_DOUBLE_EQ(first.startX, (461 - 284 - 59) * 72.0 / 300);
    EXPECT_DOUBLE_EQ(first.endX, (461 - 284 - 59 - 118) * 72.0 / 300);
}

}  // namespace
}  // namespace layout::testing_builder
