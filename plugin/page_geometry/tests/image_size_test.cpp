/*
 * Checks the available dots, the output and input sizes, the roll length limit and the place of a
 * fitted image. Nearly all cases start from one A4 setup and change only the settings they are
 * about, so an expected number can be traced from that setup. The size results feed the later
 * tests: the length check sets its limits right at the borderless and roll-fitted lengths, and the
 * placement test centres the A4 sizes on the sheet.
 */
#include "page_geometry/image_size.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>

#include "page_geometry/fitted_place.h"

namespace page_geometry {
namespace {

constexpr std::int32_t kA4Width = 2100;  // tenths of a millimetre
constexpr std::int32_t kA4Height = 2970;
// The margins the foundation gives when the model-information bundle cannot answer.
constexpr Margins kFallbackMargins{30, 30, 30, 30};
// Negative margins add to the roll's width: 6100 becomes 6160.
constexpr Margins kBorderlessMargins{-30, -30, -30, -30};

// A 3000 x 2000 pixel image at 300 ppi, fitted to A4 at 300 dpi, in millimetres.
PageSettings a4Fit() {
    // Magnification stays at its default of 0 and the print direction at 0, so a case that selects
    // the magnification fit has to set a percentage to get a size.
    PageSettings settings;
    settings.unit = kUnitMillimetre;
    settings.inputResolution = 1;
    settings.expansionReduction = true;
    settings.fitType = kFitToPaper;
    settings.paperWidth = kA4Width;
    settings.paperHeight = kA4Height;
    // Not used by the paper fit, but set so that a case can switch to borderless or to the roll
    // fit by changing a flag alone.
    settings.rollPaperWidth = 6100;
    settings.printerMargins = kFallbackMargins;
    settings.borderlessMargins = kBorderlessMargins;
    settings.image = {3000, 2000, 300, 300, false, 0, 0};
    return settings;
}

TEST(AvailableDots, BorderlessMarginsWidenTheRollAndPaperSidesBecomeWholeDotsFirst) {
    EXPECT_EQ(rollAvailableDots(6100, -30, -30, 300), 7275);  // 6160 x 300 / 254 = 7275.6
    EXPECT_EQ(rollAvailableDots(6100, 30, 30, 600), 14267);   // 6040 x 600 / 254 = 14267.7
    // 2100 x 300 / 254 = 2480 whole dots, less 70.87 dots of margins: 2409.1.
    EXPECT_EQ(paperAvailableDots(kA4Width, kA4Height, kFallbackMargins, 300),
              (ImageSize{2409, 3436}));
    // A top margin smaller than the bottom one counts as the bottom one: 3507 - 2 x 230 x 300 /
    // 254.
    EXPECT_EQ(paperAvailableDots(kA4Width, kA4Height, {30, 30, 230, 30}, 300),
              (ImageSize{2409, 2963}));
    // Here the top margin is the larger and counts as itself: 3507 less 260 x 300 / 254 = 307.09
    // dots leaves 3199. Its mirror image above loses 2 x 230 and gets 2963.
    EXPECT_EQ(paperAvailableDots(kA4Width, kA4Height, {230, 30, 30, 30}, 300),
              (ImageSize{2409, 3199}));
    EXPECT_EQ(outputResolution(2), 600);
    EXPECT_EQ(outputResolution(1), 300);
    EXPECT_EQ(outputResolution(7), 300) << "an unknown code is 300 dpi";
}

struct SizeCase {
    const char* what;
    PageSettings settings;
    ImageSize expected;
};

// Takes the settings by value, so the change touches a copy and the base can be reused for further
// cases.
PageSettings with(PageSettings settings, auto change) {
    change(settings);
    return settings;
}

TEST(OutputImageSize, EachWayOfSizingGivesTheSizeOnPaper) {
    // The base case scales 3000 pixels to 2409 dots, or 24090 tenths of a pixel, which at 300 ppi
    // is 203.96 mm. Sideways, the room is 3436 x 2409 dots and 3436 x 2000 < 2409 x 3000, so the
    // width again decides and becomes 290.91 mm. At 600 dpi the room is 4818 dots, exactly twice
    // 2409, so the size does not change.
    const SizeCase cases[] = {
        {"fit to paper: the horizontal scale 2409 / 3000 is the smaller", a4Fit(), {20396, 13597}},
        {"in inches", with(a4Fit(), [](PageSettings& s) { s.unit = kUnitInch; }), {8030, 5353}},
        {"another unit keeps tenths of image pixels",
         with(a4Fit(), [](PageSettings& s) { s.unit = 3; }),
         {24090, 16060}},
        {"sideways exchanges the available sides, not the image's: 3436 across",
         with(a4Fit(), [](PageSettings& s) { s.printDirection = kPrintSideways; }),
         {29091, 19394}},
        {"equal scales (3436 / 3436 = 2409 / 2409) give the image the whole sheet",
         with(a4Fit(), [](PageSettings& s) { s.image = {2409, 3436, 300, 300, false, 0, 0}; }),
         {20396, 29091}},
        {"the vertical scale is the smaller for a tall image",
         with(a4Fit(), [](PageSettings& s) { s.image = {1000, 4000, 300, 300, false, 0, 0}; }),
         {7273, 29091}},
        {"600 dpi: twice the dots across, each half as wide",
         with(a4Fit(), [](PageSettings& s) { s.inputResolution = 2; }),
         {20396, 13597}},
        {"borderless fits the width to the roll and its borderless margins",
         with(a4Fit(), [](PageSettings& s) { s.noFrame = true; }),
         {61595, 41063}},
        {"borderless sideways fits the height",
         with(a4Fit(),
              [](PageSettings& s) {
                  // The 2000 pixel height now fills the 7275 dots, so the width grows to 10912.5
                  // pixels, or 92393.
                  s.noFrame = true;
                  s.printDirection = kPrintSideways;
              }),
         {92393, 61595}},
        {"borderless ignores the enlargement switch",
         with(a4Fit(),
              [](PageSettings& s) {
                  // The base turns enlargement on, so it has to be switched off here to show that
                  // the result stays that of the plain borderless case.
                  s.noFrame = true;
                  s.expansionReduction = false;
              }),
         {61595, 41063}},
        {"fit to the roll width with the printer's margins",
         with(a4Fit(), [](PageSettings& s) { s.fitType = kFitToRollWidth; }),
         {60393, 40262}},
        {"magnification 80 %",
         with(a4Fit(),
              [](PageSettings& s) {
                  // 3000 x 8000 / 1000 is 24000 tenths of a pixel, which is 8 inches at 300 ppi,
                  // or 20320.
                  s.fitType = kFitToMagnification;
                  s.magnification = 8000;
              }),
         {20320, 13547}},
        {"magnification 33.33 % truncates tenths of pixels: 9999 and 6666",
         with(a4Fit(),
              [](PageSettings& s) {
                  s.fitType = kFitToMagnification;
                  s.magnification = 3333;
              }),
         {8466, 5644}},
        {"without enlargement the image keeps its size",
         with(a4Fit(), [](PageSettings& s) { s.expansionReduction = false; }),
         {25400, 16933}},
        {"each axis at its own density",
         with(a4Fit(),
              [](PageSettings& s) {
                  // Halving only the vertical density doubles the height, 16933 to 33867, and
                  // leaves the width alone.
                  s.expansionReduction = false;
                  s.image.imageVRes = 150;
              }),
         {25400, 33867}},
        {"an unknown fit type", with(a4Fit(), [](PageSettings& s) { s.fitType = 3; }), {0, 0}},
        {"a crop's size truncated to whole pixels stands for the image",
         with(a4Fit(),
              [](PageSettings& s) {
                  // Enlargement is off, so the numbers show the crop alone: 1500 pixels at 300 ppi
                  // are 5 inches, or 12700.
                  s.expansionReduction = false;
                  s.image.selRangePrint = true;
                  s.image.cropWidth = 1500.9;
                  s.image.cropHeight = 1000.99;
              }),
         {12700, 8467}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(calcOutputImageSize(c.settings), c.expected) << c.what;
    }
}

TEST(OutputImageSize, NothingToScaleOrNoRoomGivesNoSize) {
    constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
    constexpr double kInfinity = std::numeric_limits<double>::infinity();
    // These images are unusable in themselves, so the loop below expects an empty size from every
    // route and not just from the paper fit.
    const SizeCase noImage[] = {
        {"no width", with(a4Fit(), [](PageSettings& s) { s.image.width = 0; }), {}},
        {"a negative height", with(a4Fit(), [](PageSettings& s) { s.image.height = -5; }), {}},
        {"no horizontal density",
         with(a4Fit(), [](PageSettings& s) { s.image.imageHRes = 0; }),
         {}},
        {"a negative vertical density",
         with(a4Fit(), [](PageSettings& s) { s.image.imageVRes = -300; }),
         {}},
        {"a crop narrower than a pixel",
         with(a4Fit(),
              [](PageSettings& s) {
                  // One side below a pixel is enough: the height of 100 is valid, yet the whole
                  // size comes back empty.
                  s.image.selRangePrint = true;
                  s.image.cropWidth = 0.4;
                  s.image.cropHeight = 100;
              }),
         {}},
        {"a crop that is no number",
         with(a4Fit(),
              [](PageSettings& s) {
                  s.image.selRangePrint = true;
                  // NaN passes a plain "less than 1" test, and infinity would otherwise be capped
                  // to a huge side, so both depend on the finiteness test.
                  s.image.cropWidth = kNaN;
                  s.image.cropHeight = kInfinity;
              }),
         {}},
    };
    for (const auto& c : noImage) {
        EXPECT_EQ(calcOutputImageSize(c.settings), c.expected) << c.what;
        EXPECT_EQ(calcInputImageSize(c.settings.image, kUnitMillimetre), c.expected) << c.what;
        const PageSettings borderless = with(c.settings, [](PageSettings& s) { s.noFrame = true; });
        EXPECT_EQ(calcOutputImageSize(borderless), c.expected) << c.what;
        // With a limit of 0 even the smallest positive length would be refused, so a result of 0
        // shows that the length is 0 too.
        EXPECT_EQ(checkIamgeSize(borderless, 0), 0) << c.what;
    }
    // Here the image is valid and only the room or the scale is missing, so only the output size
    // is checked.
    const SizeCase noRoom[] = {
        {"margins wider than the paper",
         with(a4Fit(),
              [](PageSettings& s) {
                  // Side margins of 2200 in all exceed the 2100 wide sheet: 2480 dots less 2598.4
                  // leaves -118, while the height still has room.
                  s.printerMargins = {30, 1100, 30, 1100};
              }),
         {}},
        {"a roll narrower than its borderless margins",
         with(a4Fit(),
              [](PageSettings& s) {
                  s.noFrame = true;
                  // The borderless margins add 60, so the width has to be below -60 to leave no
                  // room: -70 gives -10 tenths, or -11 dots.
                  s.rollPaperWidth = -70;
              }),
         {}},
        {"no magnification",
         with(a4Fit(), [](PageSettings& s) { s.fitType = kFitToMagnification; }),
         {}},
    };
    for (const auto& c : noRoom) {
        EXPECT_EQ(calcOutputImageSize(c.settings), c.expected) << c.what;
    }
}

TEST(OutputImageSize, HugeValuesStopAtTheLargestSize) {
    // The available dots already reach the 32-bit maximum, and ten times that times the density no
    // longer fits 64 bits, so this also exercises the wide product. Both axes are clamped in
    // tenths of a pixel. The width is then divided by an equally huge density and stays small,
    // while the height at 1 ppi is clamped once more.
    PageSettings settings = with(a4Fit(), [](PageSettings& s) {
        s.noFrame = true;
        s.rollPaperWidth = std::numeric_limits<std::int32_t>::max();
        s.image = {1, 1, std::numeric_limits<std::int32_t>::max(), 1, false, 0, 0};
    });
    const ImageSize size = calcOutputImageSize(settings);
    EXPECT_GT(size.width, 0);
    EXPECT_EQ(size.height, std::numeric_limits<std::int32_t>::max());
}

TEST(InputImageSize, TheImageOrItsTruncatedCropInTheUnit) {
    // The crop sides are filled in while the crop is switched off, so the first three checks also
    // show that they are ignored until the flag is set.
    const ImageDescription image{3000, 2000, 300, 150, false, 1500.9, 1000.99};
    EXPECT_EQ(calcInputImageSize(image, kUnitMillimetre), (ImageSize{25400, 33867}));
    EXPECT_EQ(calcInputImageSize(image, kUnitInch), (ImageSize{10000, 13333}));
    // A unit that is neither millimetres nor inches gives tenths of pixels, untouched by the two
    // densities.
    EXPECT_EQ(calcInputImageSize(image, 0), (ImageSize{30000, 20000}));
    ImageDescription crop = image;
    crop.selRangePrint = true;
    EXPECT_EQ(calcInputImageSize(crop, kUnitMillimetre), (ImageSize{12700, 16933}));
    // A missing density empties the size even though the crop itself is valid.
    crop.imageHRes = 0;
    EXPECT_EQ(calcInputImageSize(crop, kUnitMillimetre), (ImageSize{}));
}

struct LengthCheckCase {
    const char* what;
    PageSettings settings;
    std::uint32_t maximumLength;  // hundredths of a millimetre
    std::int32_t expected;
};

TEST(ImageLengthCheck, OnlyRollFittedImagesLongerThanTheRollAreRefused) {
    // Borderless on the 6100 roll the image is 41063 long (61595 wide), in inches 16167 (24250);
    // sideways it is 92393 long.
    const PageSettings borderless = with(a4Fit(), [](PageSettings& s) { s.noFrame = true; });
    const PageSettings inches = with(borderless, [](PageSettings& s) { s.unit = kUnitInch; });
    const PageSettings rollFit =
        with(a4Fit(), [](PageSettings& s) { s.fitType = kFitToRollWidth; });  // 40262 long
    // Most limits come in pairs one unit apart, which pins the strict comparison: a length equal
    // to the limit gives 0 and one hundredth more gives the code. The limit of 1 in the last cases
    // is far below the image's length, so a 0 there means the check did not apply.
    const LengthCheckCase cases[] = {
        {"borderless, as long as the limit", borderless, 41063, 0},
        {"borderless, one hundredth longer", borderless, 41062, kImageHeightOver},
        {"sideways the width is the length",
         with(borderless, [](PageSettings& s) { s.printDirection = kPrintSideways; }), 92393, 0},
        {"sideways, longer",
         with(borderless, [](PageSettings& s) { s.printDirection = kPrintSideways; }), 92392,
         kImageHeightOver},
        // 16167 thousandths of an inch are 41064 hundredths of a millimetre (41064.18).
        {"inches are compared in millimetres", inches, 41064, 0},
        {"inches, longer", inches, 41063, kImageHeightOver},
        {"fit to the roll width", rollFit, 40261, kImageHeightOver},
        {"fit to the roll width within the limit", rollFit, 40262, 0},
        {"fit to paper is never refused", a4Fit(), 1, 0},
        {"magnification is never refused",
         with(a4Fit(),
              [](PageSettings& s) {
                  // At 600 % the image is about a metre long, yet the answer is 0 because this fit
                  // is not tied to the roll's width.
                  s.fitType = kFitToMagnification;
                  s.magnification = 60000;
              }),
         1, 0},
        {"roll fit without enlargement is never refused",
         with(rollFit, [](PageSettings& s) { s.expansionReduction = false; }), 1, 0},
        {"another unit is never refused", with(borderless, [](PageSettings& s) { s.unit = 3; }), 1,
         0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(checkIamgeSize(c.settings, c.maximumLength), c.expected) << c.what;
    }
}

TEST(FittedPlace, AFitPlacesTheImageWhereThePrintPutsItElseTheUsersPositionHolds) {
    // An empty optional is an expected answer here, meaning that the user's position stands, so it
    // is stored like any other result.
    struct Case {
        const char* what;
        PageSettings settings;
        std::optional<FittedPlace> expected;
    } cases[] = {
        // 203.96 x 135.97 mm centred on 210 x 297 mm.
        {"fitted to the paper", a4Fit(), FittedPlace{8051, 302, 21000}},
        {"in inches the place is in millimetres all the same",
         with(a4Fit(), [](PageSettings& s) { s.unit = kUnitInch; }), FittedPlace{8051, 302, 21000}},
        // Turned, the image's 290.93 mm width runs down the sheet and its 193.94 mm height across.
        {"fitted to the paper sideways",
         with(a4Fit(), [](PageSettings& s) { s.printDirection = kPrintSideways; }),
         FittedPlace{304, 803, 21000}},
        {"fitted to the roll's width",
         with(a4Fit(),
              [](PageSettings& s) {
                  // The top and left margins differ on purpose of telling them apart: exchanged,
                  // the expected 300 and 400 would not match.
                  s.fitType = kFitToRollWidth;
                  s.printerMargins = {30, 40, 30, 30};
              }),
         FittedPlace{300, 400, 61000}},
        {"magnified", with(a4Fit(), [](PageSettings& s) { s.fitType = kFitToMagnification; }),
         std::nullopt},
        {"not enlarged", with(a4Fit(), [](PageSettings& s) { s.expansionReduction = false; }),
         std::nullopt},
        {"borderless", with(a4Fit(), [](PageSettings& s) { s.noFrame = true; }), std::nullopt},
    };
    for (const Case& c : cases) {
        // Adds the case's label to any failure in this pass of the loop, including those of the
        // checks without a message.
        SCOPED_TRACE(c.what);
        const std::optional<FittedPlace> place = fittedPlace(c.settings);
        // This has to stop the test on a mismatch, because the lines below dereference the
        // expected place whenever a place was returned.
        ASSERT_EQ(place.has_value(), c.expected.has_value());
        if (place) {
            EXPECT_EQ(place->top, c.expected->top);
            EXPECT_EQ(place->left, c.expected->left);
            EXPECT_EQ(place->sheetWidth, c.expected->sheetWidth);
        }
    }
}

}  // namespace
}  // namespace page_geometry
