// The colour tab's two panels on real widgets, offscreen, in the main window's colour tab with the
// plug-in's English texts and pictures: every control whole and inside the panel at the window's
// default and smallest size with the titles in one right-aligned column, a value typed into a
// field reaching the model and its slider, a click on the grey-tone picker moving the point, its
// fields and the swatches, and the grey-tone preset drawn only as the model holds it.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QSlider>
#include <QTest>
#include <functional>
#include <optional>

#include "color_setup_qt_fixture.h"
#include "ui/picture_view.h"
#include "ui/popup_button.h"

namespace color_setup_qt_test {
namespace {

using Colour = panels::kColorSetupControl;
using Mono = panels::kMonoSetupControl;
using Model = kCommonDataClass_ZORVEX_common_V600_PS;

constexpr int kUsablePopUpWidth = 84;  // the longest tone and preset names

constexpr const char* kColourControls[] = {
    Colour::kCyanTitle,
    Colour::kCyanEText,
    Colour::kCyanStepper,
    Colour::kCrRange,
    Colour::kRedIcon,
    Colour::kCr1,
    Colour::kCyanSlider,
    Colour::kCr2,
    Colour::kCyanIcon,
    Colour::kMagentaTitle,
    Colour::kMagentaEText,
    Colour::kMg1,
    Colour::kMagentaSlider,
    Colour::kMg2,
    Colour::kMagentaIcon,
    Colour::kYellowTitle,
    Colour::kYellowEText,
    Colour::kYb1,
    Colour::kYellowSlider,
    Colour::kYb2,
    Colour::kGrayTitle,
    Colour::kGrayEText,
    Colour::kGray1,
    Colour::kGraySlider,
    Colour::kGray2,
    Colour::kGray2Icon,
    Colour::kBrightnessTitle,
    Colour::kBrightnessEText,
    Colour::kBrightnessRange,
    Colour::kBrightness1,
    Colour::kBrightnessSlider,
    Colour::kBrightness2,
    Colour::kContrustTitle,
    Colour::kContrustEText,
    Colour::kContrust1,
    Colour::kContrustSlider,
    Colour::kContrust2,
    Colour::kSaturationTitle,
    Colour::kSaturationEText,
    Colour::kSaturationStepper,
    Colour::kSaturationRange,
    Colour::kSaturation1Icon,
    Colour::kSaturation1,
    Colour::kSaturationSlider,
    Colour::kSaturation2,
    Colour::kSaturation2Icon,
    Colour::kToneCurveButton,
    Colour::kPatternButton,
    Colour::kDefaultButton,
};
constexpr const char* kColourTitles[] = {
    Colour::kCyanTitle,       Colour::kMagentaTitle,  Colour::kYellowTitle,     Colour::kGrayTitle,
    Colour::kBrightnessTitle, Colour::kContrustTitle, Colour::kSaturationTitle, Colour::kCr1,
    Colour::kBrightness1,
};

constexpr const char* kMonoControls[] = {
    Mono::kGradationTitle,  Mono::kGradationPop,    Mono::kColorAdjustTitle, Mono::kGrayPop,
    Mono::kGrayTop,         Mono::kGrayLeft,        Mono::kGrayFrameView,    Mono::kGrayView,
    Mono::kGrayRight,       Mono::kGrayBottom,      Mono::kXSlider,          Mono::kYSlider,
    Mono::kXTitle,          Mono::kXEText,          Mono::kXStepper,         Mono::kYTitle,
    Mono::kYEText,          Mono::kYStepper,        Mono::kBrightnessTitle,  Mono::kBrightnessEText,
    Mono::kBrightnessRange, Mono::kBrightness1,     Mono::kBrightnessSlider, Mono::kBrightness2,
    Mono::kContrustTitle,   Mono::kContrustEText,   Mono::kContrust1,        Mono::kContrustSlider,
    Mono::kContrust2,       Mono::kHighlightTitle,  Mono::kHighlightEText,   Mono::kHighlight1,
    Mono::kHighlightSlider, Mono::kHighlight2,      Mono::kShadowTitle,      Mono::kShadowEText,
    Mono::kShadow1,         Mono::kShadowSlider,    Mono::kShadow2,          Mono::kWhiteFogTitle,
    Mono::kWhiteFogEText,   Mono::kWhiteFogStepper, Mono::kWhiteFogRange,    Mono::kWhiteFog1,
    Mono::kWhiteFogSlider,  Mono::kWhiteFog2,       Mono::kToneCurveButton,  Mono::kPatternButton,
    Mono::kDefaultButton,
};
constexpr const char* kMonoTitles[] = {
    Mono::kGradationTitle, Mono::kBrightnessTitle, Mono::kContrustTitle, Mono::kHighlightTitle,
    Mono::kShadowTitle,    Mono::kWhiteFogTitle,   Mono::kBrightness1,
};

void colourMode(Model& model) {
    model.setColorMode(1);
}

void monochromeMode(Model& model) {
    model.setColorMode(2);
    model.setGrayPreset(2);
    model.setGrayGradation(4);
}

template <class Panel>
QString shownText(QtAdjustSetup<Panel>& s, const char* control) {
    if (auto* field = qobject_cast<QLineEdit*>(s.widget(control))) {
        return field->text();
    }
    return qobject_cast<QLabel*>(s.widget(control))->text();
}

TEST(QtColourPanel, ShowsItsTextsAndCutsNothingAtTheWindowsSizes) {
    QtAdjustSetup<Colour> s;
    ASSERT_TRUE(s.machine.ready());
    ASSERT_TRUE(s.open(colourMode));
    s.showMainWindow();
    EXPECT_EQ(shownText(s, Colour::kSaturationTitle), "Saturation:");
    EXPECT_EQ(shownText(s, Colour::kCr2), "Cyan");
    EXPECT_EQ(shownText(s, Colour::kGrayRange), QString::fromUtf8("(\u221230 to 30)"));
    panels_qt_test::expectNothingCutAtTheWindowsSizes(
        s, {kColourControls, kColourTitles, kUsablePopUpWidth});
    s.d.port.closeWindow(kMainWindow);
}

TEST(QtColourPanel, ATypedBrightnessMovesItsSliderAndReachesTheModel) {
    QtAdjustSetup<Colour> s;
    ASSERT_TRUE(s.machine.ready());
    ASSERT_TRUE(s.open(colourMode));
    s.showMainWindow();
    auto* field = qobject_cast<QLineEdit*>(s.widget(Colour::kBrightnessEText));
    field->selectAll();
    QTest::keyClicks(field, "12");
    EXPECT_EQ(s.model.getBrightness(), 12);
    EXPECT_EQ(qobject_cast<QSlider*>(s.widget(Colour::kBrightnessSlider))->value(), 12);
    s.d.port.closeWindow(kMainWindow);
}

TEST(QtMonochromePanel, ShowsItsTextsAndCutsNothingAtTheWindowsSizes) {
    QtAdjustSetup<Mono> s;
    ASSERT_TRUE(s.machine.ready());
    ASSERT_TRUE(s.open(monochromeMode));
    s.showMainWindow();
    EXPECT_EQ(shownText(s, Mono::kWhiteFogTitle), "White fog:");
    EXPECT_EQ(shownText(s, Mono::kWhiteFogRange), "(0 to 60)");
    EXPECT_EQ(s.widget(Mono::kGrayView)->size(), QSize(201, 81));
    panels_qt_test::expectNothingCutAtTheWindowsSizes(
        s, {kMonoControls, kMonoTitles, kUsablePopUpWidth});
    s.d.port.closeWindow(kMainWindow);
}

TEST(QtMonochromePanel, AClickOnThePickerMovesThePointItsFieldsAndTheSwatches) {
    QtAdjustSetup<Mono> s;
    ASSERT_TRUE(s.machine.ready());
    ASSERT_TRUE(s.open(monochromeMode));
    s.showMainWindow();
    const QColor leftBefore = static_cast<ui::SwatchView*>(s.widget(Mono::kGrayLeft))->color();
    QWidget* picker = s.widget(Mono::kGrayView);
    const QPoint point(100 - 60, 40 - 30);  // X -60, Y 30: rows count from the top
    QTest::mouseClick(picker, Qt::LeftButton, {}, point);
    EXPECT_EQ(s.model.getGrayX(), -60);
    EXPECT_EQ(s.model.getGrayY(), 30);
    EXPECT_EQ(s.model.getGrayPreset(), Mono::kUserPreset);
    EXPECT_EQ(shownText(s, Mono::kXEText), "-60");
    EXPECT_EQ(shownText(s, Mono::kYEText), "30");
    // Higher up the picker is lighter: the left swatch, in line with the point, is too.
    const QColor leftAfter = static_cast<ui::SwatchView*>(s.widget(Mono::kGrayLeft))->color();
    EXPECT_GT(leftAfter.lightness(), leftBefore.lightness());
    s.d.port.closeWindow(kMainWindow);
}

// What the grey-tone preset pop-up draws: its pixels with the model's preset, and with the item
// at `position` selected by hand (-1: none).
QImage presetPopUpPixels(QtAdjustSetup<Mono>& s) {
    return s.widget(Mono::kGrayPop)->grab().toImage();
}
QImage presetPopUpPixelsWith(QtAdjustSetup<Mono>& s, int position) {
    auto* button = static_cast<ui::PopUpButton*>(s.widget(Mono::kGrayPop));
    const int shown = button->selected();
    button->select(position);
    QImage pixels = presetPopUpPixels(s);
    button->select(shown);
    return pixels;
}

// A preset the model does not hold in the menu (0, as settings saved with it hold) shows no item:
// never "Cool" beside the neutral point, which is what the toolkit's first item would say. The
// shipped defaults hold the neutral preset of their neutral point.
TEST(QtMonochromePanel, TheGreyTonePresetShowsThePresetTheModelHoldsOrNone) {
    const struct {
        const char* name;
        std::function<void(Model&)> prepare;
        std::optional<int> tag;
        const char* title;
    } cases[] = {
        {"no preset at the neutral point",
         [](Model& model) {
             monochromeMode(model);
             model.setGrayPreset(0);
             model.setGrayX(0);
             model.setGrayY(0);
         },
         std::nullopt, nullptr},
        {"warm",
         [](Model& model) {
             monochromeMode(model);
             model.setGrayPreset(3);
         },
         3, "Warm"},
        {"the printer's defaults",
         [](Model& model) {
             ASSERT_EQ(model.loadUIDefaultToCommonData(), 0u);
             model.setColorMode(2);
             EXPECT_EQ(model.getGrayX(), 0);  // the neutral point
             EXPECT_EQ(model.getGrayY(), 0);
         },
         2, "Neutral"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QtAdjustSetup<Mono> s;
        ASSERT_TRUE(s.machine.ready());
        ASSERT_TRUE(s.open(c.prepare));
        s.showMainWindow();
        EXPECT_EQ(s.d.port.selectedMenuTag(Mono::kLayout, Mono::kGrayPop), c.tag);
        const auto* button = static_cast<ui::PopUpButton*>(s.widget(Mono::kGrayPop));
        const int firstItem = 0;
        if (c.title == nullptr) {
            EXPECT_EQ(button->selected(), -1);
            EXPECT_EQ(presetPopUpPixels(s), presetPopUpPixelsWith(s, -1)) << "an empty pop-up";
            EXPECT_NE(presetPopUpPixels(s), presetPopUpPixelsWith(s, firstItem)) << "not Cool";
        } else {
            ASSERT_GE(button->selected(), 0);
            EXPECT_EQ(button->items()[button->selected()].title, c.title);
        }
        s.d.port.closeWindow(kMainWindow);
    }
}

}  // namespace
}  // namespace color_setup_qt_test
