// The preview's source image: grey and four-channel pixels brought into RGB by the print core,
// mirrored and sharpened as the print will be (probed pixel by pixel), and reduced to the cell
// size without ever being enlarged.
#include <gtest/gtest.h>

#include <memory>

#include "pattern/pattern_view.h"
#include "pattern_view_fixture.h"
#include "scripted_port.h"
#include "support/temporary_folder.h"
#include "test_profiles.h"

namespace {

using pattern::PatternView;
using pattern::RgbPixels;
using pattern_test::kPatternWindow;
using pattern_test::PatternModel;

// The host type under which the strength given to setVPXSharpness takes effect; the sharpening
// cases set it against host type 1, where the same strength changes nothing.
constexpr std::uint8_t kPhotoApplication = 2;

// Gives the offset of a pixel's first byte, with three bytes a pixel and no padding between rows:
// in a picture 9 wide, x 2 and y 1 give (9 + 2) * 3 = 33. Widening y first keeps the arithmetic in
// size_t.
std::size_t at(const RgbPixels& p, std::uint32_t x, std::uint32_t y) {
    return (std::size_t{y} * p.width + x) * 3;
}

// Writes the profiles once for a whole suite, while each test gets its own port, strings and
// environment. PatternReductionTest inherits the static hooks, so the folder is made and deleted
// again for that suite.
class PatternSourceTest : public testing::Test {
  protected:
    static void SetUpTestSuite() {
        // The folder has to exist before the next two calls, since grey() and cmyk() dereference
        // folder_.
        folder_ = new testsupport::TemporaryFolder;
        color_test::writeGreyProfile(grey(), "Grey 2.2");
        color_test::writeCmykPrinterProfile(cmyk(), "CMYK printer");
    }
    static void TearDownTestSuite() { delete folder_; }
    static std::filesystem::path grey() { return *folder_ / "grey.icc"; }
    static std::filesystem::path cmyk() { return *folder_ / "cmyk.icc"; }

    void SetUp() override { ASSERT_TRUE(env.ready()); }

    /// The base image a view makes of `bytes` over `host`'s model.
    RgbPixels baseOf(PatternModel& host, const std::vector<std::uint8_t>& bytes, std::int32_t width,
                     std::int32_t height) {
        // The view lives only for this call, so the picture is returned by value. Tests set mode,
        // mirror and sharpness on the host's model before calling, because the base image is made
        // here.
        PatternView view{port, kPatternWindow};
        view.setCData(&host.model);
        view.setBaseImage(&strings, bytes.data(), bytes.size(), width, height);
        // Kept in the fixture so that a test can still check the code once the view is gone.
        errCode = view.m_errCode();
        return view.baseImage();
    }

    pattern_test::PrivateTemporaryFolder temporary;
    main_dialog_test::DialogEnvironment env;
    dialogs_test::ScriptedPort port;
    dialogs_test::TableStrings strings;
    std::uint64_t errCode = 0;
    static testsupport::TemporaryFolder* folder_;
};
testsupport::TemporaryFolder* PatternSourceTest::folder_ = nullptr;

TEST_F(PatternSourceTest, GreyPixelsBecomeNeutralRgbThroughTheCore) {
    PatternModel host(pattern_test::kModeGrey, grey());
    std::vector<std::uint8_t> ramp;
    // Levels run from 0 to 252 in steps of 4, so row 0 holds 0 to 60 and the last pixel of row 3
    // holds 63 * 4 = 252.
    for (int i = 0; i < 64; ++i) {
        ramp.push_back(static_cast<std::uint8_t>(i * 4));
    }
    // 64 bytes for 16 × 4 pixels make one byte a pixel; the result must hold three.
    const RgbPixels base = baseOf(host, ramp, 16, 4);
    EXPECT_EQ(errCode, 0u);
    ASSERT_EQ(base.bytes.size(), 64u * 3);
    int previous = 0;
    for (std::uint32_t x = 0; x < 16; ++x) {
        const std::size_t i = at(base, x, 0);
        EXPECT_NEAR(base.bytes[i], base.bytes[i + 1], 1) << x;
        EXPECT_NEAR(base.bytes[i + 1], base.bytes[i + 2], 1) << x;
        // Equal neighbours are allowed, as two close dark levels may round to the same value; only
        // a step downward fails.
        EXPECT_GE(base.bytes[i], previous) << x;
        previous = base.bytes[i];
    }
    EXPECT_LT(base.bytes[at(base, 0, 0)], 10);
    EXPECT_GT(base.bytes[at(base, 15, 0)], base.bytes[at(base, 8, 0)]);
    EXPECT_GT(base.bytes[at(base, 15, 3)], 230);
}

TEST_F(PatternSourceTest, FourChannelPixelsBecomeRgbThroughTheCore) {
    PatternModel host(pattern_test::kModeCmyk, cmyk());
    // Paper white, then full black ink.
    const std::vector<std::uint8_t> cmykPixels = {0, 0, 0, 0, 0, 0, 0, 255};
    const RgbPixels base = baseOf(host, cmykPixels, 2, 1);
    EXPECT_EQ(errCode, 0u);
    ASSERT_EQ(base.bytes.size(), 6u);
    // The first three bytes are the paper pixel and the next three the ink pixel. The bounds are
    // loose because the values come out of a profile conversion, not a fixed formula.
    for (int c = 0; c < 3; ++c) {
        EXPECT_GT(base.bytes[c], 200) << c;
        EXPECT_LT(base.bytes[3 + c], 80) << c;
    }
}

TEST_F(PatternSourceTest, MirroredAsPrinted) {
    PatternModel host;
    host.model.setMirror(1);
    const RgbPixels picture = pattern_test::photo(9, 5);
    const RgbPixels base = baseOf(host, picture.bytes, 9, 5);
    for (std::uint32_t y = 0; y < 5; ++y) {
        for (std::uint32_t x = 0; x < 9; ++x) {
            for (int c = 0; c < 3; ++c) {
                // Only columns swap: x 0 takes column 8, and the middle column 4 stays in place.
                // Exact equality also shows that RGB input is otherwise unchanged with this model.
                EXPECT_EQ(base.bytes[at(base, x, y) + c], picture.bytes[at(picture, 8 - x, y) + c]);
            }
        }
    }
}

TEST_F(PatternSourceTest, SharpenedWithTheModelsAndThePhotoApplicationsStrength) {
    // A dark field with a bright square in its middle: sharpening darkens the dark side of the
    // edge and brightens the bright side, and leaves the flat corners alone.
    RgbPixels square{std::vector<std::uint8_t>(20 * 20 * 3, 60), 20, 20};
    for (std::uint32_t y = 6; y < 14; ++y) {
        for (std::uint32_t x = 6; x < 14; ++x) {
            // The bright square covers columns and rows 6 to 13, so along row 10 the edge lies
            // between x 5 (dark) and x 6 (bright), the two pixels probed below.
            std::fill_n(square.bytes.begin() + static_cast<std::ptrdiff_t>(at(square, x, y)), 3,
                        190);
        }
    }
    struct Case {
        const char* name;
        std::int32_t sharpness;
        std::int32_t photoApplicationSharpness;
        std::uint8_t hostType;
        bool sharpened;
    };
    const Case cases[] = {
        {"no strength", 0, 0, 1, false},
        {"the model's strength", 3, 0, 1, true},
        {"the photo application's strength counts on its host", 0, 3, kPhotoApplication, true},
        {"and not on another", 0, 3, 1, false},
    };
    for (const Case& c : cases) {
        // A new model for each case keeps one case's strength from carrying over into the next.
        PatternModel host;
        host.model.setSharpness(c.sharpness);
        host.model.setVPXSharpness(c.photoApplicationSharpness);
        host.model.setCallApplicationType(c.hostType);
        const RgbPixels base = baseOf(host, square.bytes, 20, 20);
        ASSERT_EQ(base.bytes.size(), square.bytes.size()) << c.name;
        // Both probes lie at least four pixels from the nearest pixel of the other level, so they
        // keep their values only while the sharpening reaches less far than that.
        EXPECT_EQ(base.bytes[at(base, 1, 1)], 60) << c.name;
        EXPECT_EQ(base.bytes[at(base, 10, 10)], 190) << c.name;
        if (c.sharpened) {
            EXPECT_LT(base.bytes[at(base, 5, 10)], 60) << c.name;
            EXPECT_GT(base.bytes[at(base, 6, 10)], 190) << c.name;
        } else {
            EXPECT_EQ(base.bytes, square.bytes) << c.name;
        }
    }
}

TEST(PatternResize, ReducesAndStopsAtTheSourcesLastRow) {
    RgbPixels flat{std::vector<std::uint8_t>(101 * 77 * 3, 0), 101, 77};
    // Three distinct channel values make swapped channels show, and on a flat picture a read past
    // the last row or uneven weights would shift the result.
    for (std::size_t i = 0; i < flat.bytes.size(); i += 3) {
        flat.bytes[i] = 10;
        flat.bytes[i + 1] = 120;
        flat.bytes[i + 2] = 240;
    }
    // The sizes cover an uneven reduction both ways, the unchanged size, a reduction across only,
    // and the whole picture gathered into one pixel.
    for (const auto& [width, height] : {std::pair{10u, 8u}, {101u, 77u}, {50u, 77u}, {1u, 1u}}) {
        // Width and height state the wanted size; resizeImage fills the empty bytes to match.
        RgbPixels reduced{{}, width, height};
        ASSERT_EQ(pattern::resizeImage(flat, reduced), 0) << width << " x " << height;
        ASSERT_EQ(reduced.bytes.size(), std::size_t{width} * height * 3);
        for (std::size_t i = 0; i < reduced.bytes.size(); i += 3) {
            EXPECT_NEAR(reduced.bytes[i], 10, 1);
            EXPECT_NEAR(reduced.bytes[i + 1], 120, 1);
            EXPECT_NEAR(reduced.bytes[i + 2], 240, 1);
        }
    }
    RgbPixels none{{}, 0, 5};
    // An empty target and, below, an empty source are both refused with -1.
    EXPECT_EQ(pattern::resizeImage(flat, none), -1);
    RgbPixels some{{}, 4, 4};
    EXPECT_EQ(pattern::resizeImage(RgbPixels{}, some), -1);
}

class PatternReductionTest : public PatternSourceTest {
  protected:
    /// Builds a 2 × 2 sheet of `picture` with `rotate`; the first cell's size in points.
    ui::Size build(const RgbPixels& picture, std::int32_t rotate) {
        port.control(kPatternWindow, pattern::kPatternPreviewView).size = ui::Size{600, 500};
        // Delivers what the workers post while makeImageArray turns the events.
        port.userDuringProcessEvents = [this] { port.runPosted(); };
        view.setCData(&host.model);
        view.awakeFromNib();
        PatternUISettings settings = pattern_test::sheetSettings(2, 2);
        settings.patternRotate = rotate;
        view.setPatternUISettings(settings);
        view.setBaseImage(&strings, picture.bytes.data(), picture.bytes.size(),
                          static_cast<std::int32_t>(picture.width),
                          static_cast<std::int32_t>(picture.height));
        // Comes last because the build draws on the model, the settings and the base image set
        // above; with no base image there would be no cells.
        view.makeImageArray();
        EXPECT_EQ(view.m_errCode(), 0u);
        return {view.cells()[0]->m_rect.width, view.cells()[0]->m_rect.height};
    }
    // Members are destroyed in reverse order, so the view goes before this model and before the
    // base class's port, both of which it was given.
    PatternModel host;
    PatternView view{port, kPatternWindow};
};

TEST_F(PatternReductionTest, TheImageIsReducedToTheCellSizeAndTurnedWithTheCells) {
    const ui::Size cell = build(pattern_test::photo(1500, 1000), 0);
    // The cast drops the fraction of a point: a cell 148.7 wide would need an image 148 wide.
    EXPECT_EQ(view.resizedImage().width, static_cast<std::uint32_t>(cell.width));
    EXPECT_EQ(view.resizedImage().height, static_cast<std::uint32_t>(cell.height));
    // The cell image is the reduced image as it is.
    EXPECT_EQ(view.cells()[0]->m_image->width, static_cast<int>(view.resizedImage().width));

    // Turned: the image is reduced to the cell's size across, then turned into the cell.
    const ui::Size turned = build(pattern_test::photo(1500, 1000), 1);
    // The sides swap: for a turned cell of 100 × 150 the image is reduced to 150 × 100, and the
    // turn makes it 100 × 150 again.
    EXPECT_EQ(view.resizedImage().width, static_cast<std::uint32_t>(turned.height));
    EXPECT_EQ(view.resizedImage().height, static_cast<std::uint32_t>(turned.width));
    EXPECT_EQ(view.cells()[0]->m_image->width, static_cast<int>(view.resizedImage().height));
    EXPECT_EQ(view.cells()[0]->m_image->height, static_cast<int>(view.resizedImage().width));
}

TEST_F(PatternReductionTest, ABaseImageSmallerThanACellIsNotEnlarged) {
    build(pattern_test::photo(30, 20), 0);
    EXPECT_EQ(view.resizedImage().width, 30u);
    EXPECT_EQ(view.resizedImage().height, 20u);
    // Equal bytes show that the small picture is passed on unresampled, not merely kept at its
    // size.
    EXPECT_EQ(view.resizedImage().bytes, view.baseImage().bytes);
}

}  // namespace
