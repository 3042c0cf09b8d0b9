// The layout dialog's values through the scripted port: typed lengths checked against their limits
// in the unit shown, the record shown in the display unit with the table's decimal mark, the
// canvas-size and thickness menus, and the image's fit on the canvas.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "builder/layout_tools.h"
#include "layout_ui_fixture.h"

namespace layout::uitest {
namespace {

using Dialog = LayoutUI_v200;

// The record's lengths are whole pixels at the document's resolution.
constexpr double kOldThickness = 123.0;
constexpr double kOldBleed = 45.0;

TEST_F(LayoutDialogTest, ATypedThicknessIsCheckedAgainstItsLimitsInTheUnitShown) {
    struct Case {
        const char* name;
        double resolution;
        uint32_t unit;
        const char* typed;
        double pixels;     // stored afterwards
        const char* told;  // the limits the message shows, or none
    };
    const std::vector<Case> cases{
        {"upper limit in mm", 300, kDisplayMillimetres, "76.2", 900, nullptr},
        {"past the limit in mm", 300, kDisplayMillimetres, "76.3", 900, "0.0 and 76.2"},
        // At 72 ppi a length just past a limit rounds onto the limit's whole pixels.
        {"upper limit in mm at 72 ppi", 72, kDisplayMillimetres, "76.2", 216, nullptr},
        {"just past the limit in mm at 72 ppi", 72, kDisplayMillimetres, "76.3", 216,
         "0.0 and 76.2"},
        {"upper limit in inches at 72 ppi", 72, kDisplayInches, "3.00", 216, nullptr},
        {"just past the limit in inches at 72 ppi", 72, kDisplayInches, "3.006", 216,
         "0.00 and 3.00"},
        {"upper limit in pixels at 72 ppi", 72, kDisplayPixels, "216", 216, nullptr},
        {"zero", 300, kDisplayMillimetres, "0", 0, nullptr},
        {"no number", 300, kDisplayMillimetres, "deep", kOldThickness, "0.0 and 76.2"},
        {"negative", 300, kDisplayMillimetres, "-1", kOldThickness, "0.0 and 76.2"},
        {"empty", 300, kDisplayMillimetres, "", kOldThickness, "0.0 and 76.2"},
        {"upper limit in inches", 300, kDisplayInches, "3", 900, nullptr},
        {"past the limit in inches", 300, kDisplayInches, "3.01", 900, "0.00 and 3.00"},
        {"past the limit in pixels", 300, kDisplayPixels, "901", 900, "0 and 900"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        application.current()->resolution = c.resolution;
        Dialog& d = open();
        d.cvuiSet.unit = c.unit;
        d.cvuiSet.CANVAS_THICKNESS_LIST = kThicknessUserValue;
        d.SetUpdata();  // every field shown in the unit
        d.cvuiSet.CANVAS_THICKNESS_EDIT = kOldThickness;
        type(Dialog::kCanvasEdgeStr, c.typed);

        EXPECT_EQ(d.GetUpdata(), c.told != nullptr ? 1 : 0);
        EXPECT_DOUBLE_EQ(d.cvuiSet.CANVAS_THICKNESS_EDIT, c.pixels);
        const std::vector<std::string> alerts = port.takeAlertMessages();
        if (c.told == nullptr) {
            EXPECT_TRUE(alerts.empty());
        } else {
            ASSERT_EQ(alerts.size(), 1u);
            EXPECT_EQ(alerts[0],
                      std::string("The stretcher depth must lie between ") + c.told + ".");
            EXPECT_EQ(port.alerts.size(), 0u);
        }
    }
}

TEST_F(LayoutDialogTest, AnInvalidBleedIsRefusedAlsoWithItsBoxOffAndTheDialogStaysOpen) {
    struct Case {
        const char* name;
        double resolution;
        uint32_t unit;
        bool boxOn;
        const char* typed;
        double pixels;
        const char* told;  // the limits the message shows, or none
    };
    const std::vector<Case> cases{
        {"box off, no number", 300, kDisplayMillimetres, false, "wide", kOldBleed, "0.0 and 25.4"},
        {"box on, no number", 300, kDisplayMillimetres, true, "wide", kOldBleed, "0.0 and 25.4"},
        {"box off, past the limit", 300, kDisplayMillimetres, false, "25.5", 300, "0.0 and 25.4"},
        {"box on, upper limit", 300, kDisplayMillimetres, true, "25.4", 300, nullptr},
        {"box off, valid", 300, kDisplayMillimetres, false, "3", 35, nullptr},
        // At 72 ppi a bleed just past the limit rounds onto the limit's whole pixels.
        {"upper limit in mm at 72 ppi", 72, kDisplayMillimetres, true, "25.4", 72, nullptr},
        {"just past the limit in mm at 72 ppi", 72, kDisplayMillimetres, true, "25.5", 72,
         "0.0 and 25.4"},
        {"upper limit in inches at 72 ppi", 72, kDisplayInches, true, "1.00", 72, nullptr},
        {"just past the limit in inches at 72 ppi", 72, kDisplayInches, true, "1.006", 72,
         "0.00 and 1.00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        application.current()->resolution = c.resolution;
        Dialog& d = open();
        d.cvuiSet.unit = c.unit;
        d.SetUpdata();  // every field shown in the unit
        port.setChecked(Dialog::kWindow, Dialog::kCanvasBleedtBtn, c.boxOn);
        d.cvuiSet.CANVAS_BLEED_EDIT = kOldBleed;
        type(Dialog::kCanvasBleedStr, c.typed);

        EXPECT_EQ(d.GetUpdata(), c.told != nullptr ? 1 : 0);
        EXPECT_EQ(d.cvuiSet.CANVAS_BLEED_CHECK, c.boxOn);
        EXPECT_DOUBLE_EQ(d.cvuiSet.CANVAS_BLEED_EDIT, c.pixels);
        const std::vector<std::string> alerts = port.takeAlertMessages();
        EXPECT_EQ(alerts,
                  c.told != nullptr
                      ? std::vector<std::string>{std::string("The bleed must lie between ") +
                                                 c.told + "."}
                      : std::vector<std::string>{});
    }
}

TEST_F(LayoutDialogTest, AnInputErrorIsAWarningThatLeavesTheDialogOpen) {
    open();
    port.selectMenuIndex(Dialog::kWindow, Dialog::kCanvasEdgeList, kThicknessUserValue);
    type(Dialog::kCanvasEdgeStr, "80");
    type(Dialog::kCanvasBleedStr, "30");
    EXPECT_EQ(dialog->GetUpdata(), 2);
    ASSERT_EQ(port.alerts.size(), 2u);
    for (const ui::Alert& alert : port.alerts) {
        EXPECT_EQ(alert.style, ui::AlertStyle::warning);
        EXPECT_EQ(alert.buttons, std::vector<std::string>{"Cancel"});
    }
}

TEST_F(LayoutDialogTest, ThePresetThicknessesFillAndLockTheFieldAndTheOtherDepthFreesIt) {
    struct Case {
        int item;
        double pixels;
        const char* shown;
        bool editable;
    };
    const std::vector<Case> cases{
        {0, 225, "19.1", false},  // 0.75 in, 19.05 mm
        {1, 450, "38.1", false},
        {kThicknessUserValue, kOldThickness, "10.4", true},
        // No item chosen reads as the first, never as a thickness before the table.
        {-1, 225, "19.1", false},
    };
    Dialog& d = open();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item);
        d.cvuiSet.CANVAS_THICKNESS_LIST = c.item;
        d.cvuiSet.CANVAS_THICKNESS_EDIT = kOldThickness;
        d.cvuiSet.thicknessAsGiven = kOldThickness;
        d.SetUpdata();
        EXPECT_DOUBLE_EQ(d.cvuiSet.CANVAS_THICKNESS_EDIT, c.pixels);
        EXPECT_EQ(shown(Dialog::kCanvasEdgeStr), c.shown);
        EXPECT_EQ(port.isEnabled(Dialog::kWindow, Dialog::kCanvasEdgeStr), c.editable);
        EXPECT_EQ(port.selectedMenuIndex(Dialog::kWindow, Dialog::kCanvasEdgeList), c.item);
    }
}

TEST_F(LayoutDialogTest, OnlyTheColouredEdgeEnablesTheColourButton) {
    Dialog& d = open();
    for (int32_t edge = 0; edge < kEdgeTypeCount; ++edge) {
        SCOPED_TRACE(edge);
        d.cvuiSet.SELECT_LAYOUT_LIST = edge;
        d.SetUpdata();
        EXPECT_EQ(port.isEnabled(Dialog::kWindow, Dialog::kCanvasColorOfEdge),
                  edge == kEdgeSolidColor);
        EXPECT_EQ(port.selectedMenuIndex(Dialog::kWindow, Dialog::kCanvasTypeOfEdge), edge);
        EXPECT_TRUE(port.isEnabled(Dialog::kWindow, Dialog::kCanvasTypeOfEdge));
    }
}

TEST_F(LayoutDialogTest, SwitchingTheUnitShowsTheStoredPixelsInTheNewUnit) {
    Dialog& d = open();
    choose(Dialog::kCanvasSizeList, kCanvas20x30);
    choose(Dialog::kCanvasEdgeList, kThicknessUserValue);
    type(Dialog::kCanvasEdgeStr, "10");
    port.setChecked(Dialog::kWindow, Dialog::kCanvasBleedtBtn, true);
    type(Dialog::kCanvasBleedStr, "3");
    struct Step {
        int unit;
        const char* thickness;
        const char* bleed;
        const char* size;
        const char* unitText;
    };
    // Typed in millimetres, kept as whole pixels: 10 mm are 118 pixels, 3 mm 35.
    const std::vector<Step> steps{
        {kDisplayPixels, "118", "35", "6000 x 9000 pixels", "pixels"},
        {kDisplayInches, "0.39", "0.12", "20.00 x 30.00 in", "in"},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.unit);
        choose(Dialog::kUnitList, step.unit);
        EXPECT_EQ(d.cvuiSet.unit, static_cast<uint32_t>(step.unit));
        EXPECT_DOUBLE_EQ(d.cvuiSet.CANVAS_THICKNESS_EDIT, 118);
        EXPECT_DOUBLE_EQ(d.cvuiSet.CANVAS_BLEED_EDIT, 35);
        EXPECT_EQ(shown(Dialog::kCanvasEdgeStr), step.thickness);
        EXPECT_EQ(shown(Dialog::kCanvasBleedStr), step.bleed);
        EXPECT_EQ(shown(Dialog::kCanvasSizeStr), step.size);
        EXPECT_EQ(shown(Dialog::kCanvasEdgeUnit), step.unitText);
        EXPECT_EQ(shown(Dialog::kCanvasBleedUnit), step.unitText);
    }
    EXPECT_TRUE(port.alerts.empty());
}

// Every length a field or a size text shows is rounded to the decimals of its unit's format
// ("%.1f" mm, "%.2f" in, "%.0f" pixels), never cut: 94 pixels at 300 ppi are 7.9587 mm, "8.0".
TEST_F(LayoutDialogTest, EveryLengthShownIsRoundedToItsUnitsDecimals) {
    struct Case {
        uint32_t unit;
        double pixels;
        const char* shown;
    };
    const std::vector<Case> cases{
        {kDisplayMillimetres, 94, "8.0"},    // 7.9587 mm
        {kDisplayMillimetres, 95, "8.0"},    // 8.0433 mm
        {kDisplayMillimetres, 59, "5.0"},    // 4.9953 mm
        {kDisplayMillimetres, 299, "25.3"},  // 25.3153 mm
        {kDisplayInches, 59, "0.20"},        // 0.19667 in
        {kDisplayInches, 299, "1.00"},       // 0.99667 in
        {kDisplayPixels, 59, "59"},
    };
    Dialog& d = open();
    d.cvuiSet.CANVAS_THICKNESS_LIST = kThicknessUserValue;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.unit << " " << c.pixels);
        d.cvuiSet.unit = c.unit;
        d.cvuiSet.CANVAS_THICKNESS_EDIT = d.cvuiSet.thicknessAsGiven = c.pixels;
        d.cvuiSet.CANVAS_BLEED_EDIT = d.cvuiSet.bleedAsGiven = c.pixels;
        d.cvuiSet.CANVAS_SIZE_LIST = 0;
        d.SetUpdata();
        EXPECT_EQ(shown(Dialog::kCanvasEdgeStr), c.shown);
        EXPECT_EQ(shown(Dialog::kCanvasBleedStr), c.shown);
        EXPECT_EQ(d.toolDToString(c.pixels), c.shown);
    }
}

// A field shows its length rounded to its decimals; reading that text back would round the length
// itself, so a field the user has not edited is not read again. (Read back, a bleed of 5.0 mm
// became 0.20 in = 60 pixels on the way to pixels, and 5.1 mm on the way back.)
TEST_F(LayoutDialogTest, ALengthShownRoundedChangesOnlyWhenItsFieldIsEdited) {
    Dialog& d = open();
    choose(Dialog::kCanvasEdgeList, kThicknessUserValue);
    type(Dialog::kCanvasEdgeStr, "10.0");
    port.setChecked(Dialog::kWindow, Dialog::kCanvasBleedtBtn, true);
    type(Dialog::kCanvasBleedStr, "5.0");
    EXPECT_EQ(d.GetUpdata(), 0);
    d.SetUpdata();
    const double thickness = d.cvuiSet.thicknessAsGiven;
    const double bleed = d.cvuiSet.bleedAsGiven;
    struct Step {
        int unit;
        const char* thickness;
        const char* bleed;
    };
    const std::vector<Step> steps{
        {kDisplayInches, "0.39", "0.20"},
        {kDisplayPixels, "118", "59"},
        {kDisplayInches, "0.39", "0.20"},
        {kDisplayMillimetres, "10.0", "5.0"},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.unit);
        choose(Dialog::kUnitList, step.unit);
        EXPECT_EQ(shown(Dialog::kCanvasEdgeStr), step.thickness);
        EXPECT_EQ(shown(Dialog::kCanvasBleedStr), step.bleed);
        EXPECT_DOUBLE_EQ(d.cvuiSet.CANVAS_THICKNESS_EDIT, 118);
        EXPECT_DOUBLE_EQ(d.cvuiSet.CANVAS_BLEED_EDIT, 59);
        EXPECT_EQ(d.cvuiSet.thicknessAsGiven, thickness);
        EXPECT_EQ(d.cvuiSet.bleedAsGiven, bleed);
    }
    // An edit is read, in the unit shown; the upper limit typed as shown stays within it.
    choose(Dialog::kUnitList, kDisplayInches);
    type(Dialog::kCanvasBleedStr, "1.00");
    EXPECT_EQ(d.GetUpdata(), 0);
    EXPECT_DOUBLE_EQ(d.cvuiSet.CANVAS_BLEED_EDIT, 300);
    EXPECT_TRUE(port.alerts.empty());
}

// A stretcher depth and a bleed show as they were typed or chosen, in the unit shown, beside the
// whole pixels of the photograph that they become, on a photograph of any resolution; they are
// kept so from one photograph to the next. (At 72 ppi 10 mm became 28 pixels and showed as 9.9,
// 3 mm 9 pixels and 3.2, the default 5 mm 14 pixels and 4.9, 0.75 in 54 pixels and 19.0 mm.)
TEST_F(LayoutDialogTest, LengthsShowAsGivenBesideTheirWholePixelsOnEveryPhotograph) {
    // The whole pixels of each length on a photograph of that resolution.
    struct Pixels {
        double resolution;
        int depth;         // 10 mm
        int bleed;         // 3 mm
        int presetDepth;   // 0.75 in
        int defaultBleed;  // 5 mm
    };
    const std::vector<Pixels> photographs{
        {300, 118, 35, 225, 59},
        {72, 28, 9, 54, 14},
        {150, 59, 18, 113, 30},
        {8, 3, 1, 6, 2},
    };
    const auto beside = [](int pixels) {
        return pixels == 1 ? std::string("(1 pixel)") : "(" + std::to_string(pixels) + " pixels)";
    };
    const auto expectShown = [&](const std::string& depth, const std::string& depthPixels,
                                 const std::string& bleed, const std::string& bleedPixels) {
        EXPECT_EQ(shown(Dialog::kCanvasEdgeStr), depth);
        EXPECT_EQ(shown(Dialog::kCanvasEdgePixels), depthPixels);
        EXPECT_EQ(shown(Dialog::kCanvasBleedStr), bleed);
        EXPECT_EQ(shown(Dialog::kCanvasBleedPixels), bleedPixels);
    };
    // Typed on the first photograph, kept through the settings the dialog saves as it closes.
    for (const Pixels& photograph : photographs) {
        SCOPED_TRACE(photograph.resolution);
        application.current()->resolution = photograph.resolution;
        Dialog& d = open();
        if (photograph.resolution == photographs.front().resolution) {
            choose(Dialog::kCanvasEdgeList, kThicknessUserValue);
            type(Dialog::kCanvasEdgeStr, "10");
            port.click(Dialog::kWindow, Dialog::kCanvasEdgeStr);
            type(Dialog::kCanvasBleedStr, "3");
            port.click(Dialog::kWindow, Dialog::kCanvasBleedStr);
        }
        const std::string depth = beside(photograph.depth);
        const std::string bleed = beside(photograph.bleed);
        expectShown("10.0", depth, "3.0", bleed);
        EXPECT_EQ(d.cvuiSet.CANVAS_THICKNESS_EDIT, photograph.depth);
        EXPECT_EQ(d.cvuiSet.CANVAS_BLEED_EDIT, photograph.bleed);

        // Typed again as it shows, and the unit switched there and back.
        type(Dialog::kCanvasBleedStr, "3");
        port.click(Dialog::kWindow, Dialog::kCanvasBleedStr);
        choose(Dialog::kUnitList, kDisplayInches);
        expectShown("0.39", depth, "0.12", bleed);
        choose(Dialog::kUnitList, kDisplayPixels);
        // In pixels the field shows the whole pixels themselves.
        expectShown(std::to_string(photograph.depth), "", std::to_string(photograph.bleed), "");
        choose(Dialog::kUnitList, kDisplayMillimetres);
        expectShown("10.0", depth, "3.0", bleed);

        // The defaults: the first preset depth and a bleed of 5 mm, as chosen.
        port.click(Dialog::kWindow, Dialog::kDefaultBtn);
        const std::string presetDepth = beside(photograph.presetDepth);
        const std::string defaultBleed = beside(photograph.defaultBleed);
        expectShown("19.1", presetDepth, "5.0", defaultBleed);
        choose(Dialog::kUnitList, kDisplayInches);
        expectShown("0.75", presetDepth, "0.20", defaultBleed);
        choose(Dialog::kUnitList, kDisplayMillimetres);
        EXPECT_TRUE(port.takeAlertMessages().empty());

        // The next photograph opens with what the user typed.
        choose(Dialog::kCanvasEdgeList, kThicknessUserValue);
        type(Dialog::kCanvasEdgeStr, "10");
        port.click(Dialog::kWindow, Dialog::kCanvasEdgeStr);
        type(Dialog::kCanvasBleedStr, "3");
        port.click(Dialog::kWindow, Dialog::kCanvasBleedStr);
        port.click(Dialog::kWindow, Dialog::kCancelBtn);
    }
}

// Lengths given in pixels beside a 300-ppi photograph lie past the limits of a 72-ppi one; its OK
// tells so, naming them as the last photograph's with what they became, and puts the limits in
// their place.
TEST_F(LayoutDialogTest, ALengthKeptFromAnotherPhotographIsCheckedAgainstThisOnesLimits) {
    keepLengthsPastTheLimitsOfTheNextPhotograph();
    Dialog& d = open();
    EXPECT_EQ(shown(Dialog::kCanvasEdgeStr), "900");
    port.click(Dialog::kWindow, Dialog::kExecBtn);
    EXPECT_EQ(port.takeAlertMessages(), keptLengthsTold());
    EXPECT_EQ(d.cvuiSet.CANVAS_THICKNESS_EDIT, 216);
    EXPECT_EQ(d.cvuiSet.CANVAS_BLEED_EDIT, 72);
    EXPECT_EQ(shown(Dialog::kCanvasEdgeStr), "216");
    EXPECT_EQ(shown(Dialog::kCanvasBleedStr), "72");
}

// A kept length is checked as it was given, as a typed one: in millimetres and inches a length
// just past a limit, which at 72 ppi rounds onto the limit's whole pixels, is told and replaced.
TEST_F(LayoutDialogTest, AKeptLengthJustPastItsLimitIsToldWhereItRoundsOntoTheLimit) {
    constexpr double kLowResolution = 72;
    struct Case {
        uint32_t unit;
        double depth;
        double bleed;
        std::vector<std::string> told;
    };
    const std::vector<Case> cases{
        {kDisplayMillimetres, 76.2, 25.4, {}},
        {kDisplayMillimetres,
         76.3,
         25.5,
         {"The stretcher depth kept from the last photo, 76.3 mm, lies outside what this photo "
          "allows, 0.0 to 76.2 mm. It is now 76.2 mm.",
          "The bleed kept from the last photo, 25.5 mm, lies outside what this photo allows, 0.0 "
          "to 25.4 mm. It is now 25.4 mm."}},
        {kDisplayInches, 3.0, 1.0, {}},
        {kDisplayInches,
         3.006,
         1.006,
         {"The stretcher depth kept from the last photo, 3.01 in, lies outside what this photo "
          "allows, 0.00 to 3.00 in. It is now 3.00 in.",
          "The bleed kept from the last photo, 1.01 in, lies outside what this photo allows, "
          "0.00 to 1.00 in. It is now 1.00 in."}},
    };
    application.current()->resolution = kLowResolution;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.unit << " " << c.depth);
        keepLengths(c.unit, c.depth, c.bleed);
        Dialog& d = open();
        EXPECT_EQ(d.GetUpdata(), static_cast<int32_t>(c.told.size()));
        EXPECT_EQ(port.takeAlertMessages(), c.told);
        EXPECT_EQ(d.cvuiSet.CANVAS_THICKNESS_EDIT, 216);
        EXPECT_EQ(d.cvuiSet.CANVAS_BLEED_EDIT, 72);
    }
}

TEST_F(LayoutDialogTest, TheCanvasSizeMenuListsTheImageTheShippedAndTheUserSizes) {
    Dialog& d = open({userSize("My & <Gallery>", 300, 400), userSize("Square", 500, 500)});
    const auto title = [&](int index) {
        return port.menuItem(Dialog::kWindow, Dialog::kCanvasSizeList, {index})->title;
    };
    const int shipped = d.XMLRT.CanvasTempCount;
    ASSERT_EQ(port.menuItemCount(Dialog::kWindow, Dialog::kCanvasSizeList), 1 + shipped + 2);
    EXPECT_EQ(title(0), "Size of the image");
    EXPECT_EQ(title(kCanvas8x10), "8 × 10 in");
    EXPECT_EQ(title(kCanvas20x30), "20 × 30 in");
    EXPECT_EQ(title(shipped + 1), "My & <Gallery>");
    EXPECT_EQ(title(shipped + 2), "Square");

    struct Case {
        int selection;
        int selected;
        const char* size;
    };
    const std::vector<Case> cases{
        {0, 0, "50.8 x 33.9 mm"},  // the photograph, 600 x 400 pixels at 300 ppi
        {kCanvas8x10, kCanvas8x10, "203.2 x 254.0 mm"},
        {shipped + 2, shipped + 2, "500.0 x 500.0 mm"},
        {shipped + 3, 0, "50.8 x 33.9 mm"},  // past the menu: the image
        {-1, 0, "50.8 x 33.9 mm"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.selection);
        d.CreateCanvasList(c.selection);
        EXPECT_EQ(port.selectedMenuIndex(Dialog::kWindow, Dialog::kCanvasSizeList), c.selected);
        d.GetUpdata();
        d.SetUpdata();
        EXPECT_EQ(shown(Dialog::kCanvasSizeStr), c.size);
    }
}

TEST_F(LayoutDialogTest, NumbersAreShownAndReadWithTheDecimalMarkOfTheStringTable) {
    strings.decimalMark = ",";
    Dialog& d = open();
    const auto item = [&](int index) {
        return port.menuItem(Dialog::kWindow, Dialog::kCanvasEdgeList, {index})->title;
    };
    EXPECT_EQ(item(0), "0,75 in");
    EXPECT_EQ(item(1), "1,50 in");
    EXPECT_EQ(item(2), "Other depth");
    EXPECT_EQ(d.toolDToString(450), "38,1");

    choose(Dialog::kCanvasEdgeList, kThicknessUserValue);
    type(Dialog::kCanvasEdgeStr, "10,5");
    EXPECT_EQ(d.GetUpdata(), 0);
    EXPECT_DOUBLE_EQ(d.cvuiSet.CANVAS_THICKNESS_EDIT, 124);
    type(Dialog::kCanvasEdgeStr, "80,5");
    EXPECT_EQ(d.GetUpdata(), 1);
    EXPECT_EQ(port.takeAlertMessages(),
              std::vector<std::string>{"The stretcher depth must lie between 0,0 and 76,2."});
}

TEST_F(LayoutDialogTest, TheImageCoversTheTargetCentredOnTheAxisThatOverflows) {
    // The photograph is 600 x 400 pixels; the 8 x 10 in canvas is 2400 x 3000 pixels, the 1.5 in
    // stretcher 450 pixels and the bleed of 5 mm 59 pixels.
    struct Case {
        const char* name;
        int canvas;
        int32_t edge;
        bool bleed;
        double percent;
        int32_t took;
        double horizontal;
        double vertical;
    };
    const std::vector<Case> cases{
        // The front face alone: 3000 / 400 = 750 % covers, 4500 pixels wide centred on 2400.
        {"mirror wrap", kCanvas8x10, kEdgeMirrorWrap, true, 750, kFitTookHeight, -1050.0025, 0},
        {"black edge", kCanvas8x10, kEdgeBlack, false, 750, kFitTookHeight, -1050.0025, 0},
        // The image wraps the sides and the bleed too: 3000 + 2 x 450 + 2 x 59 = 4018.
        {"image wrap with bleed", kCanvas8x10, kEdgeGalleryWrap, true, 1004.5, kFitTookHeight,
         -1304.5025, 0},
        // Without the bleed: 3900 / 400 = 975 %.
        {"blurred image wrap", kCanvas8x10, kEdgeGalleryWrapBlur, false, 975, kFitTookHeight,
         -1275.0025, 0},
        // The image's own size fits itself exactly.
        {"image size", 0, kEdgeMirrorWrap, false, 100, kFitTookHeight, -0.0025, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Dialog& d = open();
        d.cvuiSet.CANVAS_SIZE_LIST = c.canvas;
        d.cvuiSet.SELECT_LAYOUT_LIST = c.edge;
        d.cvuiSet.CANVAS_THICKNESS_LIST = 1;
        d.cvuiSet.CANVAS_BLEED_CHECK = c.bleed;
        d.cvuiSet.CANVAS_BLEED_EDIT = 59;
        d.SetUpdata();
        EXPECT_NEAR(d.cvuiSet.IMAGEOFFSET_PERSENT, c.percent, 1e-9);
        EXPECT_EQ(d.cvuiSet.IMAGEOFFSET_WH, c.took);
        EXPECT_NEAR(d.cvuiSet.IMAGEOFFSETH_EDIT, c.horizontal, 1e-9);
        EXPECT_NEAR(d.cvuiSet.IMAGEOFFSETV_EDIT, c.vertical, 1e-9);
    }
}

TEST_F(LayoutDialogTest, AWideImageOverflowsDownwardsAndIsCentredVertically) {
    // A 600 x 100 strip on the 8 x 10 in canvas: 2400 / 600 = 400 % against 3000 / 100 = 3000 %.
    application.open("Strip.png", 600, 100,
                     std::vector<layouthost::Rgba>(600 * 100, layouthost::Rgba{}));
    application.current()->resolution = kPhotoResolution;
    Dialog& d = open();
    d.cvuiSet.CANVAS_SIZE_LIST = kCanvas8x10;
    d.cvuiSet.SELECT_LAYOUT_LIST = kEdgeWhite;
    d.SetUpdata();
    EXPECT_NEAR(d.cvuiSet.IMAGEOFFSET_PERSENT, 3000, 1e-9);
    EXPECT_EQ(d.cvuiSet.IMAGEOFFSET_WH, kFitTookHeight);
    EXPECT_NEAR(d.cvuiSet.IMAGEOFFSETH_EDIT, -(18000.005 - 2400) / 2, 1e-9);
}

TEST_F(LayoutDialogTest, TheControlsAreReadIntoTheRecordWithTheUnitLast) {
    Dialog& d = open();
    choose(Dialog::kCanvasSizeList, kCanvas20x30);
    choose(Dialog::kCanvasTypeOfEdge, kEdgeMirrorWrapBlur);
    choose(Dialog::kCanvasEdgeList, 0);
    port.setChecked(Dialog::kWindow, Dialog::kCanvasRegistrationMark, true);
    port.setChecked(Dialog::kWindow, Dialog::kCanvasBleedtBtn, false);
    EXPECT_EQ(d.GetUpdata(), 0);
    EXPECT_EQ(d.cvuiSet.CANVAS_SIZE_LIST, kCanvas20x30);
    EXPECT_EQ(d.cvuiSet.SELECT_LAYOUT_LIST, kEdgeMirrorWrapBlur);
    EXPECT_EQ(d.cvuiSet.CANVAS_THICKNESS_LIST, 0);
    EXPECT_TRUE(d.cvuiSet.REGISTRATION_MARK_CHECK);
    EXPECT_FALSE(d.cvuiSet.CANVAS_BLEED_CHECK);
    EXPECT_DOUBLE_EQ(d.cvuiSet.RESOLUTION_EDIT, kPhotoResolution);
    EXPECT_DOUBLE_EQ(d.cvuiSet.CANVAS_SIZEH_EDIT, 6000);
    EXPECT_DOUBLE_EQ(d.cvuiSet.CANVAS_SIZEV_EDIT, 9000);
}

}  // namespace
}  // namespace layout::uitest
