// The colour tab's colour panel through the scripted port on a real settings model, for shipped
// printers: its controls set from the model once the printer is known, every value stored from
// its slider, stepper or field with one redraw, a grey image's saturation held at 0, the printer's
// defaults, the test-pattern button and its image check, the check for empty fields and the
// tone-curve dialog's Cancel.
#include <gtest/gtest.h>

#include <algorithm>

#include "adjust_setup_fixture.h"
#include "panels/color_setup_panel.h"
#include "pattern/pattern_dialog.h"
#include "printer/printer_function.h"
#include "settings/ui_setting.h"
#include "subdialogs/sub_dialog_base.h"

namespace adjust_setup_test {
namespace {

using ColorPanel = panels::kColorSetupControl;
using basic_setup_test::kInkChangePrinter;
using basic_setup_test::kLaboPrinter;
using basic_setup_test::kLegacyPrinter;

// Given to the sliders and steppers of all seven values. Typed numbers are held to it as well, so
// 45 ends as 30.
constexpr ui::Range kBalanceRange{-30, 30};

/// One value of the panel: its controls and its place in the model.
struct Value {
    const char* field;
    const char* slider;
    const char* stepper;
    // A pointer to the member lets one loop read and write whichever value a row stands for, as in
    // expected.*value.member.
    std::int32_t ColorAdjustValues::*member;
};
// Each row ties a field, a slider and a stepper to the model value they must share, so the tests
// can run the same steps over all seven.
constexpr Value kValues[] = {
    {ColorPanel::kCyanEText, ColorPanel::kCyanSlider, ColorPanel::kCyanStepper,
     &ColorAdjustValues::cr},
    {ColorPanel::kMagentaEText, ColorPanel::kMagentaSlider, ColorPanel::kMagentaStepper,
     &ColorAdjustValues::mg},
    {ColorPanel::kYellowEText, ColorPanel::kYellowSlider, ColorPanel::kYellowStepper,
     &ColorAdjustValues::yb},
    {ColorPanel::kGrayEText, ColorPanel::kGraySlider, ColorPanel::kGrayStepper,
     &ColorAdjustValues::gray},
    {ColorPanel::kBrightnessEText, ColorPanel::kBrightnessSlider, ColorPanel::kBrightnessStepper,
     &ColorAdjustValues::brightness},
    {ColorPanel::kContrustEText, ColorPanel::kContrustSlider, ColorPanel::kContrustStepper,
     &ColorAdjustValues::contrast},
    {ColorPanel::kSaturationEText, ColorPanel::kSaturationSlider, ColorPanel::kSaturationStepper,
     &ColorAdjustValues::saturation},
};

/// Distinct values for the seven, and the five of the monochrome panel left alone.
ColorAdjustValues distinctValues() {
    // No two values are equal, so a control tied to the wrong member shows a wrong number. The
    // seven lie within -30 to 30 and are therefore shown unclamped; the others are there to reveal
    // a write that goes too far.
    ColorAdjustValues values;
    values.cr = -3;
    values.mg = 4;
    values.yb = -5;
    values.gray = 6;
    values.brightness = 7;
    values.contrast = -8;
    values.saturation = 9;
    values.grayX = 21;
    values.grayBrightness = 22;
    values.whiteFog = 23;
    return values;
}

// Runs the colour panel on a real model behind the scripted port. SetUp registers the ranges and
// the picture and makes the panel, then openWith makes the printer known, and only after that do
// the controls show the model. Tests then act as the user through the port and compare the whole
// set of adjustment values, so that a change to a neighbouring value is noticed too.
class ColorSetupPanel : public AdjustSetupTest<ColorPanel> {
  protected:
    // The base class is set up first, because the port is used right after it. The panel is made
    // last, once the ranges and the picture it needs are in place.
    void SetUp() override {
        AdjustSetupTest::SetUp();
        std::vector<RangedControl> ranged;
        for (const Value& value : kValues) {
            ranged.push_back({value.slider, kBalanceRange});
            ranged.push_back({value.stepper, kBalanceRange});
        }
        // Sixteen by sixteen pixels of four bytes give 1024 bytes. The width of 16 is what the
        // grey image test later finds on the icons.
        port.pictures[ColorPanel::kSaturationNotUsedPicture] =
            ui::RgbaImage{16, 16, std::vector<std::uint8_t>(16 * 16 * 4, 200)};
        makePanel(ranged);
    }
    /// Opens for the printer with the image mode `imageMode` and the model's values `values`.
    void openWith(const Printer& printer, const ColorAdjustValues& values,
                  std::uint16_t imageMode = 3) {
        // The values are set in the callback and not after openFor, so that the panel already
        // finds them when opening makes it read the model. The default image mode 3 is one that
        // keeps its saturation.
        openFor(printer, [&](Model& m) {
            m.setColorAdjustValues(values);
            m.setExportImageMode(imageMode);
        });
    }
};

TEST_F(ColorSetupPanel, ControlsAreFirstSetWhenThePrinterIsKnownThenShowTheModel) {
    // Made and woken, the panel has not read the model yet.
    model.setColorAdjustValues(distinctValues());
    // The model already holds values here, so the empty field proves that the panel waits for the
    // printer.
    EXPECT_EQ(text(ColorPanel::kCyanEText), "");
    openWith(kInkChangePrinter, distinctValues());
    const ColorAdjustValues expected = distinctValues();
    for (const Value& value : kValues) {
        SCOPED_TRACE(value.field);
        EXPECT_EQ(text(value.field), std::to_string(expected.*value.member));
        // The loop variable hides the fixture's helper of the same name, which is why this-> is
        // needed.
        EXPECT_EQ(this->value(value.slider), expected.*value.member);
        EXPECT_EQ(this->value(value.stepper), expected.*value.member);
    }
    EXPECT_GT(port.control(ColorPanel::kLayout, ColorPanel::kCyanEText).selections, 0);
    EXPECT_EQ(adjustsOf(model), expected);  // reading changes nothing
    EXPECT_TRUE(log.empty());
}

TEST_F(ColorSetupPanel, EachValueIsStoredFromItsSliderStepperOrFieldWithOneRedraw) {
    openWith(kInkChangePrinter, distinctValues());
    for (const Value& value : kValues) {
        SCOPED_TRACE(value.field);
        // Taken from the model anew for each row, so it includes the 30 stored for the rows
        // before. Comparing the whole set then shows that only the current row's member has
        // changed.
        ColorAdjustValues expected = adjustsOf(model);

        // Dragging moves the linked controls; the value is stored when the mouse is released.
        port.moveByUser(ColorPanel::kLayout, value.slider, 12);
        EXPECT_EQ(text(value.field), "12");
        EXPECT_EQ(this->value(value.stepper), 12);
        // While the slider is dragged the field already reads 12, but the model keeps the old
        // value; storing at each step would redraw the preview all the way.
        EXPECT_EQ(adjustsOf(model), expected);
        port.release(ColorPanel::kLayout, value.slider);
        expected.*value.member = 12;
        EXPECT_EQ(adjustsOf(model), expected);
        // One redraw is a fixed pair of log entries, so comparing the log whole also rules out a
        // second redraw.
        EXPECT_EQ(log, kRedrawn);
        log.clear();

        port.moveByUser(ColorPanel::kLayout, value.stepper, -13);
        port.release(ColorPanel::kLayout, value.stepper);
        expected.*value.member = -13;
        EXPECT_EQ(adjustsOf(model), expected);
        EXPECT_EQ(log, kRedrawn);
        log.clear();

        // Typing is kept within the range; the same value again stores nothing new.
        port.setTextByUser(ColorPanel::kLayout, value.field, "45");
        // 45 lies above the range and is replaced by its upper end, 30, both in the field and in
        // the model.
        EXPECT_EQ(text(value.field), "30");
        expected.*value.member = 30;
        EXPECT_EQ(adjustsOf(model), expected);
        EXPECT_EQ(log, kRedrawn);
        log.clear();
        // The slider is put where the typed text has already left the value, so nothing is stored
        // and nothing redrawn.
        drag(value.slider, 30);
        EXPECT_TRUE(log.empty());
    }
}

// Image modes 1 and 10 count as grey, 3 and 11 do not. For the grey ones the stored 9 becomes 0 in
// the model and in the field, while the others keep 9.
TEST_F(ColorSetupPanel, AGreyImageHasSaturationZeroAtEveryInitialisationAlsoAfterDefaults) {
    struct Case {
        std::uint16_t imageMode;
        bool grey;
    };
    for (const Case c : {Case{1, true}, Case{10, true}, Case{3, false}, Case{11, false}}) {
        SCOPED_TRACE(c.imageMode);
        openWith(kInkChangePrinter, distinctValues(), c.imageMode);
        EXPECT_EQ(model.getSaturation(), c.grey ? 0 : 9);
        EXPECT_EQ(text(ColorPanel::kSaturationEText), c.grey ? "0" : "9");
        if (!c.grey) {
            continue;
        }
        for (const char* control : {ColorPanel::kSaturationEText, ColorPanel::kSaturationSlider,
                                    ColorPanel::kSaturationStepper, ColorPanel::kSaturation1Icon,
                                    ColorPanel::kSaturation2Icon}) {
            // Fields, sliders, steppers and icons can be disabled, while the labels below are
            // checked for grey text instead.
            EXPECT_FALSE(port.isEnabled(ColorPanel::kLayout, control)) << control;
        }
        for (const char* label : {ColorPanel::kSaturationTitle, ColorPanel::kSaturationRange,
                                  ColorPanel::kSaturation1, ColorPanel::kSaturation2}) {
            EXPECT_TRUE(port.control(ColorPanel::kLayout, label).greyText) << label;
        }
        for (const char* icon : {ColorPanel::kSaturation1Icon, ColorPanel::kSaturation2Icon}) {
            // A width of 16 shows that the icon is marked with the picture registered in SetUp.
            EXPECT_EQ(port.control(ColorPanel::kLayout, icon).marker.width, 16) << icon;
        }
        // The printer's defaults are read again through the controls' initialisation.
        model.setSaturation(5);
        // The model holds 5 before the click. Whatever saturation the printer's defaults bring,
        // the initialisation that follows has to set it to 0 again.
        port.click(ColorPanel::kLayout, ColorPanel::kDefaultButton);
        EXPECT_EQ(model.getSaturation(), 0);
        EXPECT_EQ(text(ColorPanel::kSaturationEText), "0");
        panel->initControls();
        EXPECT_EQ(model.getSaturation(), 0);
    }
}

TEST_F(ColorSetupPanel, DefaultsTakeThePrintersSevenValuesAndLeaveTheOthers) {
    openWith(kLaboPrinter, distinctValues());
    // The smart pointer takes over the settings that GetUIDefault returns. The result is null for
    // a printer without defaults, so it is asserted before its fields are read.
    const UISavePtr defaults(GetUIDefault(kLaboPrinter.id));
    ASSERT_NE(defaults, nullptr);
    port.click(ColorPanel::kLayout, ColorPanel::kDefaultButton);
    // Starts from the values before the click and replaces only the seven, so the monochrome
    // panel's values must come through unchanged.
    ColorAdjustValues expected = distinctValues();
    expected.cr = defaults->Cyan;
    expected.mg = defaults->Magenta;
    expected.yb = defaults->Yellow;
    expected.gray = defaults->GrayTone;
    expected.brightness = defaults->Brightness;
    expected.contrast = defaults->Contrast;
    expected.saturation = defaults->Saturation;
    EXPECT_EQ(adjustsOf(model), expected);
    EXPECT_EQ(text(ColorPanel::kBrightnessEText), std::to_string(defaults->Brightness));
    EXPECT_EQ(log, kRedrawn);

    // A printer without default settings changes nothing.
    log.clear();
    // The distinct values are put back first; otherwise the model would still hold the other
    // printer's defaults, and an unwanted second change could go unnoticed.
    model.setColorAdjustValues(distinctValues());
    // Only the number in the model is changed, without opening the panel again, so the button has
    // to look the printer up at the click.
    model.setPrinterID(1);
    ASSERT_EQ(UISavePtr(GetUIDefault(1)), nullptr);
    port.click(ColorPanel::kLayout, ColorPanel::kDefaultButton);
    EXPECT_EQ(adjustsOf(model), distinctValues());
    EXPECT_TRUE(log.empty());
}

TEST_F(ColorSetupPanel, ThePatternButtonIsThereOnlyForPrintersThatPrintTestPatterns) {
    for (const Printer& printer : {kLaboPrinter, kLegacyPrinter}) {
        SCOPED_TRACE(printer.name);
        openWith(printer, distinctValues());
        EXPECT_EQ(port.control(ColorPanel::kLayout, ColorPanel::kPatternButton).hidden,
                  Check_SupportPatternPrint(printer.id) == 0);
    }
    // Pins the answers for both printers, so the loop above is sure to have seen one visible and
    // one hidden button.
    EXPECT_EQ(Check_SupportPatternPrint(kLaboPrinter.id), 1);
    EXPECT_EQ(Check_SupportPatternPrint(kLegacyPrinter.id), 0);
}

// Both sides must have at least as many pixels as the resolution. A crop with width and height
// takes the place of the image: 300 by 300.5 passes within a 100 by 100 image, while 299 by 400
// fails within 4000 by 4000. If either side of the crop is 0 the whole image counts, so {5, 5,
// 400, 0} on 299 by 300 fails by the image's width.
TEST_F(ColorSetupPanel, ThePatternNeedsAnImageAsLargeAsItsResolutionOrACropThatIs) {
    struct Case {
        const char* what;
        std::int32_t width, height, resolution;
        PlgRect crop;
        bool passes;
    };
    const Case cases[] = {
        {"exactly as large as the resolution", 300, 300, 300, {}, true},
        {"a pixel narrower", 299, 300, 300, {}, false},
        {"a pixel lower", 300, 299, 300, {}, false},
        {"a small image, its crop large enough", 100, 100, 300, {0, 0, 300, 300.5}, true},
        {"a large image, its crop a pixel narrower", 4000, 4000, 300, {0, 0, 299, 400}, false},
        {"a crop without width: the whole image", 300, 300, 300, {5, 5, 0, 50}, true},
        {"a crop without height: the whole image", 299, 300, 300, {5, 5, 400, 0}, false},
    };
    openWith(kLaboPrinter, distinctValues());
    port.layouts.insert(pattern::kPatternUILayout);
    // Plays the user while the modal dialog runs: it makes the dialog the key window and clicks
    // its OK button, which ends the run. It has to be set before the first click on the pattern
    // button.
    port.userDuringModalRun = [this] {
        port.key = pattern::kPatternUILayout;
        port.click(pattern::kPatternUILayout, subdialogs::kOkButton);
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ExportImageData image;
        image.width = c.width;
        image.height = c.height;
        image.imageHRes = c.resolution;
        image.imageVRes = c.resolution;
        image.selectBox = c.crop;
        model.setExportImageData(nullptr, image);
        log.clear();
        // The check returns true when the image is too small, hence the negation.
        EXPECT_EQ(panel->checkImageSize(), !c.passes);
        EXPECT_EQ(log, c.passes ? EventLog{} : EventLog{"alert:MESS_PATTERN_IMAGE_SMALL"});
        log.clear();
        // The port keeps its alerts and its own log apart from the test's event log. All three are
        // cleared, so that what follows belongs to this one click and not to the check above or
        // the case before.
        port.alerts.clear();
        port.log.clear();
        // A passing image goes on to the test-pattern dialog, which the user closes at once:
        // the tab shows the model's values again and the preview redraws.
        port.click(ColorPanel::kLayout, ColorPanel::kPatternButton);
        // The event log does not tell whether the dialog was opened; the port's log does, with one
        // entry for each modal run.
        const bool opened = std::ranges::count(port.log, "runModal PLPatternUI") == 1;
        EXPECT_EQ(opened, c.passes);
        if (c.passes) {
            EXPECT_EQ(log, kRedrawn);
        } else {
            EXPECT_EQ(log, EventLog{"alert:MESS_PATTERN_IMAGE_SMALL"});
            EXPECT_EQ(port.alerts.back().style, ui::AlertStyle::critical);
        }
    }
}

TEST_F(ColorSetupPanel, TheFirstEmptyFieldInTheCheckingOrderIsReportedAndSetToZero) {
    openWith(kInkChangePrinter, distinctValues());
    EXPECT_FALSE(panel->checkValuesError());
    EXPECT_TRUE(log.empty());

    // Emptied without the model hearing of it, magenta before a later saturation.
    port.control(ColorPanel::kLayout, ColorPanel::kSaturationEText).text.clear();
    // The text is cleared on the control itself and not typed, so no action runs and the model
    // keeps its 4 for magenta.
    port.control(ColorPanel::kLayout, ColorPanel::kMagentaEText).text.clear();
    // The field may have been selected before, so only the increase by one shows that the check
    // selected it for the user.
    const int selections = port.control(ColorPanel::kLayout, ColorPanel::kMagentaEText).selections;
    EXPECT_TRUE(panel->checkValuesError());
    EXPECT_EQ(log, EventLog{"alert:MESS_INVALID_VALUE_ALERT"});
    EXPECT_EQ(port.alerts.back().style, ui::AlertStyle::critical);
    EXPECT_EQ(text(ColorPanel::kMagentaEText), "0");
    EXPECT_EQ(value(ColorPanel::kMagentaSlider), 0);
    EXPECT_EQ(value(ColorPanel::kMagentaStepper), 0);
    EXPECT_EQ(port.control(ColorPanel::kLayout, ColorPanel::kMagentaEText).selections,
              selections + 1);
    // One call deals with one field: magenta is set to 0 and the later saturation stays empty
    // until the next call.
    EXPECT_EQ(text(ColorPanel::kSaturationEText), "");
    // The check repairs only the controls. Magenta now reads 0 on the panel while the model still
    // holds 4.
    EXPECT_EQ(adjustsOf(model), distinctValues());

    // The second call finds saturation, now the first empty field, and the third finds none and
    // returns false.
    EXPECT_TRUE(panel->checkValuesError());
    EXPECT_EQ(text(ColorPanel::kSaturationEText), "0");
    EXPECT_EQ(adjustsOf(model), distinctValues());
    EXPECT_FALSE(panel->checkValuesError());
}

// The model follows the curve while the dialog is open, so Cancel has to restore the curves from
// before, whereas OK has nothing left to store. Both answers run through the same edit to show the
// difference.
TEST_F(ColorSetupPanel, ToneCurvesEditedAndCancelledArePutBackOkKeepsThem) {
    using ui::MousePhase;
    struct Case {
        const char* button;
        bool kept;
    };
    for (const Case& c :
         {Case{subdialogs::kCancelButton, false}, Case{subdialogs::kOkButton, true}}) {
        SCOPED_TRACE(c.button);
        openWith(kInkChangePrinter, distinctValues());
        // Taken before the dialog opens, as this is the state that Cancel must bring back.
        const ToneCurveValues opened = modelCurves();
        ToneCurveValues duringEdit;
        openToneCurves([&] {
            // A point added on the master curve and dragged up; the model follows at once.
            mouseOnCurve(MousePhase::down, 100, 100);
            mouseOnCurve(MousePhase::dragged, 100, 140);
            mouseOnCurve(MousePhase::up, 100, 140);
            // Read while the dialog is still open, before the button is clicked; after a Cancel
            // the edited curves are gone from the model.
            duringEdit = modelCurves();
            port.click(subdialogs::kToneCurve::kLayout, c.button);
        });
        // Makes sure that the edit really happened, as otherwise Cancel would pass without
        // restoring anything. The new point lies between the two ends, so the count is 3 and its
        // index is 1, with the height 140 it was dragged to.
        ASSERT_EQ(duringEdit.pointCount[0], 3);
        EXPECT_EQ(duringEdit.y[0][1], 140);
        EXPECT_EQ(modelCurves(), c.kept ? duringEdit : opened);
        // Whatever the answer, the preview redraws from the model's curves last.
        ASSERT_GE(log.size(), 2u);
        // Only the last two entries are compared, because dragging the point may log redraws of
        // its own before them. The size check above keeps the iterator inside the log.
        EXPECT_EQ(EventLog(log.end() - 2, log.end()), kRedrawn);
        EXPECT_EQ(adjustsOf(model), distinctValues());
    }
}

}  // namespace
}  // namespace adjust_setup_test
