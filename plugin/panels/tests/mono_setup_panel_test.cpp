// The colour tab's monochrome panel through the scripted port on a real settings model, for a
// shipped printer, with a picker picture whose pixels tell their place: the menus and the point
// set from the model, the named presets and the user's own, the picker's drag that is announced
// only on release, the edge swatches, the values' own rules, the printer's defaults and the check
// for empty fields.
#include <gtest/gtest.h>

#include "adjust_setup_fixture.h"
#include "panels/mono_setup_panel.h"
#include "settings/ui_setting.h"
#include "subdialogs/sub_dialog_base.h"

namespace adjust_setup_test {
namespace {

using MonoPanel = panels::kMonoSetupControl;
using basic_setup_test::kLaboPrinter;

// One pixel stands for one step of the point: 201 columns cover X from -100 to 100 and 81 rows
// cover Y from -40 to 40, the ranges in kRanges. The largest column, 200, and the largest row, 80,
// also fit into a byte, so the picture can hold them as colours without wrapping.
constexpr int kPickerWidth = 201;
constexpr int kPickerHeight = 81;
/// The blue of every pixel of the test's picker picture; red and green are its column and row.
constexpr std::uint8_t kPictureBlue = 9;

// A slider and its stepper share one range, since shownPoint expects them to agree. White fog
// alone starts at 0, and its upper end of 60 is what a typed 75 is cut down to.
const std::vector<RangedControl> kRanges{
    {MonoPanel::kXSlider, {-100, 100}},        {MonoPanel::kXStepper, {-100, 100}},
    {MonoPanel::kYSlider, {-40, 40}},          {MonoPanel::kYStepper, {-40, 40}},
    {MonoPanel::kBrightnessSlider, {-30, 30}}, {MonoPanel::kBrightnessStepper, {-30, 30}},
    {MonoPanel::kContrustSlider, {-30, 30}},   {MonoPanel::kContrustStepper, {-30, 30}},
    {MonoPanel::kHighlightSlider, {-30, 30}},  {MonoPanel::kHighlightStepper, {-30, 30}},
    {MonoPanel::kShadowSlider, {-30, 30}},     {MonoPanel::kShadowStepper, {-30, 30}},
    {MonoPanel::kWhiteFogSlider, {0, 60}},     {MonoPanel::kWhiteFogStepper, {0, 60}},
};

/// A user's own point with distinct tone values, and colour values left alone.
ColorAdjustValues userPoint() {
    ColorAdjustValues values;
    values.grayX = 10;
    values.grayY = 5;
    // The preset has to be the user's own here, because 10, 5 is not the point of a named preset
    // and the menu lists its fourth item only for this one.
    values.grayPreset = MonoPanel::kUserPreset;
    values.grayGradation = 3;
    values.grayBrightness = 1;
    values.grayContrast = 2;
    values.grayHighlight = 3;
    values.grayShadow = 4;
    values.whiteFog = 6;
    // These two colour values are not zero so that comparing the whole structure also shows when
    // the monochrome panel overwrites something outside its own values.
    values.cr = 7;
    values.saturation = 8;
    return values;
}

// Works on its own copy and replaces only the preset and the point. Nothing ties the two together
// here, so the caller passes the point that belongs to the preset, such as 36, 0 for preset 3.
ColorAdjustValues withPreset(ColorAdjustValues values, std::int32_t preset, std::int32_t x,
                             std::int32_t y) {
    values.grayPreset = preset;
    values.grayX = x;
    values.grayY = y;
    return values;
}

class MonoSetupPanel : public AdjustSetupTest<MonoPanel> {
  protected:
    // The pictures and the view's size are put into the port before makePanel, so that they are
    // already there for whatever the panel reads while it is being made.
    void SetUp() override {
        AdjustSetupTest::SetUp();
        ui::RgbaImage tones{kPickerWidth, kPickerHeight, {}};
        for (int y = 0; y < kPickerHeight; ++y) {
            for (int x = 0; x < kPickerWidth; ++x) {
                // Pixels are appended row by row from the top, four bytes each, so the loop over y
                // must stay the outer one. The pixel in column 110 of row 35 becomes 110, 35, 9,
                // 255, which lets a swatch's colour tell where it was taken.
                tones.pixels.insert(tones.pixels.end(),
                                    {static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y),
                                     kPictureBlue, 255});
            }
        }
        port.pictures[MyMonoImageView::kTonePicture] = tones;
        // An odd width gives the marker a middle pixel, 5 from either side; pickerPoint adds that
        // 5, so the two must change together.
        port.pictures[MyMonoImageView::kMarkerPicture] =
            ui::RgbaImage{11, 11, std::vector<std::uint8_t>(11 * 11 * 4, 255)};
        port.control(MonoPanel::kLayout, MonoPanel::kGrayView).size = {kPickerWidth, kPickerHeight};
        makePanel(kRanges);
    }
    void openWith(const ColorAdjustValues& values) {
        openFor(kLaboPrinter, [&](Model& m) {
            m.setColorMode(2);
            m.setColorAdjustValues(values);
        });
    }
    // Keeps the menu's order. Whether tag 4 is present tells whether the user's own item is
    // listed.
    std::vector<int> presetTags() {
        std::vector<int> tags;
        for (const ui::MenuItem& item :
             port.control(MonoPanel::kLayout, MonoPanel::kGrayPop).menu) {
            tags.push_back(item.tag);
        }
        return tags;
    }
    // An optional without a value equals no tag, so comparing it with a preset also fails when
    // nothing is selected.
    std::optional<int> selectedPreset() {
        return port.selectedMenuTag(MonoPanel::kLayout, MonoPanel::kGrayPop);
    }
    /// The X and Y shown by the fields, sliders and steppers, each pair checked to agree.
    std::pair<int, int> shownPoint() {
        // These are expectations rather than assertions because a fatal assertion cannot be used
        // in a function that returns a value. After a mismatch the sliders' values are still
        // returned.
        EXPECT_EQ(value(MonoPanel::kXSlider), value(MonoPanel::kXStepper));
        EXPECT_EQ(value(MonoPanel::kYSlider), value(MonoPanel::kYStepper));
        EXPECT_EQ(text(MonoPanel::kXEText),
                  std::to_string(static_cast<int>(value(MonoPanel::kXSlider))));
        EXPECT_EQ(text(MonoPanel::kYEText),
                  std::to_string(static_cast<int>(value(MonoPanel::kYSlider))));
        return {static_cast<int>(value(MonoPanel::kXSlider)),
                static_cast<int>(value(MonoPanel::kYSlider))};
    }
    /// The picker's point from where its marker is drawn (11 points wide, centred on it).
    std::pair<int, int> pickerPoint() {
        const ui::Point origin =
            port.control(MonoPanel::kLayout, MonoPanel::kGrayView).markerOrigin;
        // Undoes the drawing: with X at 36 the marker's origin lies at kCentreX + 31, and adding 5
        // and taking off kCentreX gives 36 again. Y keeps its sign because the view's coordinates
        // grow upwards, unlike the picture's rows, which count from the top.
        return {static_cast<int>(origin.x) + 5 - MyMonoImageView::kCentreX,
                static_cast<int>(origin.y) + 5 - MyMonoImageView::kCentreY};
    }
    /// A swatch's colour in whole components.
    std::vector<int> swatch(const char* name) {
        // Components run from 0 to 1. Adding a half before the cast rounds to the nearest whole
        // number; without it 136 could come back as 135 when the division by 255 is not exact.
        const double* rgb = port.control(MonoPanel::kLayout, name).swatch;
        return {static_cast<int>(rgb[0] * 255 + 0.5), static_cast<int>(rgb[1] * 255 + 0.5),
                static_cast<int>(rgb[2] * 255 + 0.5)};
    }
    // Takes the position as a point relative to the picker's centre, so tests can pass the X and Y
    // they expect in the model: 20, -10 lands 20 right of the centre and 10 below it.
    void mouse(ui::MousePhase phase, int x, int y) {
        port.mouse(MonoPanel::kLayout, MonoPanel::kGrayView, phase,
                   {static_cast<double>(x + MyMonoImageView::kCentreX),
                    static_cast<double>(y + MyMonoImageView::kCentreY)});
    }
};

TEST_F(MonoSetupPanel, ControlsMenusPointAndSwatchesFollowTheModel) {
    struct Case {
        ColorAdjustValues values;
        std::vector<int> presetTags;
    };
    const Case cases[] = {
        {userPoint(), {1, 2, 3, 4}},
        {withPreset(userPoint(), 3, 36, 0), {1, 2, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.values.grayPreset);
        openWith(c.values);
        EXPECT_EQ(presetTags(), c.presetTags);
        EXPECT_EQ(selectedPreset(), c.values.grayPreset);
        EXPECT_EQ(port.control(MonoPanel::kLayout, MonoPanel::kGradationPop).menu.size(), 5u);
        EXPECT_EQ(port.selectedMenuTag(MonoPanel::kLayout, MonoPanel::kGradationPop),
                  c.values.grayGradation);
        EXPECT_EQ(shownPoint(), std::pair(c.values.grayX, c.values.grayY));
        EXPECT_EQ(pickerPoint(), std::pair(c.values.grayX, c.values.grayY));
        EXPECT_EQ(text(MonoPanel::kWhiteFogEText), std::to_string(c.values.whiteFog));
        EXPECT_EQ(text(MonoPanel::kShadowEText), std::to_string(c.values.grayShadow));
        EXPECT_GT(port.control(MonoPanel::kLayout, MonoPanel::kXEText).selections, 0);
        // Showing the values must not write any of them back changed.
        EXPECT_EQ(adjustsOf(model), c.values);
        // The swatches show the picture next to its edges, in line with the point: column X + 100,
        // row 40 - Y counted from the top.
        const int column = c.values.grayX + 100;
        const int row = 40 - c.values.grayY;
        // For the user's point 10, 5 the column is 110 and the row 35, so the top swatch is 110,
        // 1, 9 and the left one 1, 35, 9. The samples are not symmetrical: they use row 1 and
        // column 1, but the very last row, 80, and the very last column, 200.
        EXPECT_EQ(swatch(MonoPanel::kGrayTop), (std::vector<int>{column, 1, kPictureBlue}));
        EXPECT_EQ(swatch(MonoPanel::kGrayBottom), (std::vector<int>{column, 80, kPictureBlue}));
        EXPECT_EQ(swatch(MonoPanel::kGrayLeft), (std::vector<int>{1, row, kPictureBlue}));
        EXPECT_EQ(swatch(MonoPanel::kGrayRight), (std::vector<int>{200, row, kPictureBlue}));
    }
}

TEST_F(MonoSetupPanel, ANamedPresetSetsItsPointDropsTheUsersItemAndRedrawsOnce) {
    struct Case {
        int preset;
        std::pair<int, int> point;
    };
    for (const Case& c : {Case{1, {-36, 0}}, Case{2, {0, 0}}, Case{3, {36, 0}}}) {
        SCOPED_TRACE(c.preset);
        // Starting again from the user's point puts the fourth item back into the menu, so that
        // each named preset has to remove it.
        openWith(userPoint());
        ASSERT_TRUE(port.chooseMenuItem(MonoPanel::kLayout, MonoPanel::kGrayPop, {c.preset}));
        EXPECT_EQ(model.getGrayPreset(), c.preset);
        EXPECT_EQ(std::pair(model.getGrayX(), model.getGrayY()), c.point);
        EXPECT_EQ(presetTags(), (std::vector<int>{1, 2, 3}));
        EXPECT_EQ(selectedPreset(), c.preset);
        EXPECT_EQ(shownPoint(), c.point);
        EXPECT_EQ(pickerPoint(), c.point);
        // Red is the column, so preset 1 at X -36 must give 64.
        EXPECT_EQ(swatch(MonoPanel::kGrayTop)[0], c.point.first + 100);
        // The whole log is compared, so a second redraw caused by updating the fields, sliders or
        // picker would fail here.
        EXPECT_EQ(log, kRedrawn);
    }
    // The user's own preset chosen again keeps its point, and still redraws.
    openWith(userPoint());
    ASSERT_TRUE(
        port.chooseMenuItem(MonoPanel::kLayout, MonoPanel::kGrayPop, {MonoPanel::kUserPreset}));
    EXPECT_EQ(adjustsOf(model), userPoint());
    EXPECT_EQ(presetTags(), (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(log, kRedrawn);
}

TEST_F(MonoSetupPanel, DraggingThePickerMakesThePointTheUsersAndRedrawsOnlyOnRelease) {
    // Opens on a named preset, so the press itself has to bring in the user's item and select it.
    openWith(withPreset(userPoint(), 2, 0, 0));
    ASSERT_EQ(presetTags(), (std::vector<int>{1, 2, 3}));
    mouse(ui::MousePhase::down, 20, -10);
    EXPECT_EQ(presetTags(), (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(selectedPreset(), MonoPanel::kUserPreset);
    EXPECT_EQ(model.getGrayPreset(), MonoPanel::kUserPreset);
    EXPECT_EQ(std::pair(model.getGrayX(), model.getGrayY()), std::pair(20, -10));
    mouse(ui::MousePhase::dragged, 60, 30);
    EXPECT_EQ(std::pair(model.getGrayX(), model.getGrayY()), std::pair(60, 30));
    EXPECT_EQ(shownPoint(), std::pair(60, 30));
    // Green is the row, here 10 from the top.
    EXPECT_EQ(swatch(MonoPanel::kGrayLeft)[1], 40 - 30);
    EXPECT_TRUE(log.empty());
    // The release lies one step away from the last drag, which shows that its own position is
    // stored and not merely the one before it.
    mouse(ui::MousePhase::up, 61, 31);
    EXPECT_EQ(std::pair(model.getGrayX(), model.getGrayY()), std::pair(61, 31));
    EXPECT_EQ(shownPoint(), std::pair(61, 31));
    EXPECT_EQ(presetTags(), (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(log, kRedrawn);

    // A release where the point already is still redraws; a press there stores nothing.
    log.clear();
    mouse(ui::MousePhase::down, 61, 31);
    EXPECT_TRUE(log.empty());
    mouse(ui::MousePhase::up, 61, 31);
    EXPECT_EQ(log, kRedrawn);
}

TEST_F(MonoSetupPanel, XOrYFromTheirControlsMakeThePointTheUsersOtherValuesOnlyThemselves) {
    // Only Y is moved afterwards, so X must stay at -36 although the preset it came from is given
    // up.
    openWith(withPreset(userPoint(), 1, -36, 0));
    drag(MonoPanel::kYSlider, 12);
    EXPECT_EQ(model.getGrayPreset(), MonoPanel::kUserPreset);
    EXPECT_EQ(selectedPreset(), MonoPanel::kUserPreset);
    EXPECT_EQ(std::pair(model.getGrayX(), model.getGrayY()), std::pair(-36, 12));
    EXPECT_EQ(pickerPoint(), std::pair(-36, 12));
    EXPECT_EQ(swatch(MonoPanel::kGrayRight)[1], 40 - 12);
    EXPECT_EQ(log, kRedrawn);

    struct Case {
        const char* slider;
        std::int32_t ColorAdjustValues::*member;
        int to;
    };
    const Case cases[] = {
        {MonoPanel::kBrightnessSlider, &ColorAdjustValues::grayBrightness, -20},
        {MonoPanel::kContrustSlider, &ColorAdjustValues::grayContrast, 21},
        {MonoPanel::kHighlightSlider, &ColorAdjustValues::grayHighlight, -22},
        {MonoPanel::kShadowSlider, &ColorAdjustValues::grayShadow, 23},
        {MonoPanel::kWhiteFogSlider, &ColorAdjustValues::whiteFog, 50},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.slider);
        // All cases run on the one opened panel, so the redraw of the previous step has to be
        // removed first.
        log.clear();
        // Read from the model just before the drag, because the earlier cases' changes stay in it;
        // only the one member may differ afterwards.
        ColorAdjustValues expected = adjustsOf(model);
        expected.*c.member = c.to;
        drag(c.slider, c.to);
        EXPECT_EQ(adjustsOf(model), expected);
        EXPECT_EQ(log, kRedrawn);
    }
    // Typed into the field, kept within the white fog's range.
    log.clear();
    port.setTextByUser(MonoPanel::kLayout, MonoPanel::kWhiteFogEText, "75");
    EXPECT_EQ(model.getWhiteFog(), 60);
    EXPECT_EQ(log, kRedrawn);
}

TEST_F(MonoSetupPanel, TheToneMenuStoresItsChoice) {
    openWith(userPoint());
    ASSERT_TRUE(port.chooseMenuItem(MonoPanel::kLayout, MonoPanel::kGradationPop, {5}));
    EXPECT_EQ(model.getGrayGradation(), 5);
    EXPECT_EQ(log, kRedrawn);
}

TEST_F(MonoSetupPanel, DefaultsTakeThePrintersNineValuesAndShowThem) {
    openWith(userPoint());
    const UISavePtr defaults(GetUIDefault(kLaboPrinter.id));
    ASSERT_NE(defaults, nullptr);
    port.click(MonoPanel::kLayout, MonoPanel::kDefaultButton);
    // Starts from the user's point so that the values outside the nine, such as cr 7 and
    // saturation 8, are expected to survive.
    ColorAdjustValues expected = userPoint();
    expected.grayX = defaults->Point_X;
    expected.grayY = defaults->Point_Y;
    expected.grayBrightness = defaults->Mono_Brightness;
    expected.grayContrast = defaults->Mono_Contrast;
    expected.grayHighlight = defaults->Mono_Highlight;
    expected.grayShadow = defaults->Mono_Shadow;
    expected.grayPreset = defaults->ColorBalance;
    expected.grayGradation = defaults->Gradation;
    expected.whiteFog = defaults->Mono_WhiteFog;
    EXPECT_EQ(adjustsOf(model), expected);
    EXPECT_EQ(shownPoint(), std::pair(defaults->Point_X, defaults->Point_Y));
    EXPECT_EQ(log, kRedrawn);
}

TEST_F(MonoSetupPanel, TheFirstEmptyFieldInTheCheckingOrderIsReported) {
    openWith(userPoint());
    // The texts are emptied directly in the controls, not typed by the user. Shadow is cleared
    // before Y, yet Y is reported first, so the panel's order decides and not the order of
    // clearing.
    port.control(MonoPanel::kLayout, MonoPanel::kShadowEText).text.clear();
    port.control(MonoPanel::kLayout, MonoPanel::kYEText).text.clear();
    EXPECT_TRUE(panel->checkValuesError());
    EXPECT_EQ(log, EventLog{"alert:MESS_INVALID_VALUE_ALERT"});
    EXPECT_EQ(text(MonoPanel::kYEText), "0");
    // The reported field and its slider go to 0 while the model keeps the user's Y of 5. Each call
    // deals with one field, so the second reaches shadow and the third finds nothing empty.
    EXPECT_EQ(value(MonoPanel::kYSlider), 0);
    EXPECT_EQ(text(MonoPanel::kShadowEText), "");
    EXPECT_EQ(adjustsOf(model), userPoint());
    EXPECT_TRUE(panel->checkValuesError());
    EXPECT_EQ(text(MonoPanel::kShadowEText), "0");
    EXPECT_FALSE(panel->checkValuesError());
}

TEST_F(MonoSetupPanel, TheToneCurveDialogOpensOnTheGreyCurveAlone) {
    openWith(userPoint());
    std::optional<int> channel;
    // Starts as true, and the channel without a value, so the checks below fail if the dialog's
    // steps are never run.
    bool channelChoice = true;
    openToneCurves([&] {
        const char* dialog = subdialogs::kToneCurve::kLayout;
        channel = port.selectedMenuTag(dialog, subdialogs::kToneCurve::kChannelPopup);
        channelChoice = port.control(dialog, subdialogs::kToneCurve::kChannelPopup).enabled;
        port.click(dialog, subdialogs::kCancelButton);
    });
    EXPECT_EQ(channel, 4);
    EXPECT_FALSE(channelChoice);
    // The redraw is expected even though the dialog was left with Cancel.
    EXPECT_EQ(log, kRedrawn);
}

}  // namespace
}  // namespace adjust_setup_test
