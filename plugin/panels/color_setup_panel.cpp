/*
 * Ties the colour tab's controls to the settings model through constant tables: one row for each
 * adjustable value, one for each text and one for each end icon. Texts, pictures and handlers are
 * set first, then the model's values are shown, and from there on slider moves flow back into the
 * model and end in one image update. The position of a row in the value table is the index the
 * base class calls take, so the table and the loops over it must stay in step. With a grey image
 * the saturation is cleared before its value is shown.
 */
#include "panels/color_setup_panel.h"

#include <iterator>

#include "panels/panels_internal.h"
#include "subdialogs/dialog_icon.h"

namespace panels {
namespace {

using Panel = kColorSetupControl;

/// The values in the order in which empty fields are looked for.
constexpr kAdjustSetupBase::AdjustValue kValues[] = {
    {Panel::kCyanEText, Panel::kCyanSlider, Panel::kCyanStepper, &ColorAdjustValues::cr,
     &UISave::Cyan},
    {Panel::kMagentaEText, Panel::kMagentaSlider, Panel::kMagentaStepper, &ColorAdjustValues::mg,
     &UISave::Magenta},
    {Panel::kYellowEText, Panel::kYellowSlider, Panel::kYellowStepper, &ColorAdjustValues::yb,
     &UISave::Yellow},
    {Panel::kGrayEText, Panel::kGraySlider, Panel::kGrayStepper, &ColorAdjustValues::gray,
     &UISave::GrayTone},
    {Panel::kBrightnessEText, Panel::kBrightnessSlider, Panel::kBrightnessStepper,
     &ColorAdjustValues::brightness, &UISave::Brightness},
    {Panel::kContrustEText, Panel::kContrustSlider, Panel::kContrustStepper,
     &ColorAdjustValues::contrast, &UISave::Contrast},
    {Panel::kSaturationEText, Panel::kSaturationSlider, Panel::kSaturationStepper,
     &ColorAdjustValues::saturation, &UISave::Saturation},
};
// Index of the cyan row in kValues, to be changed with it if the rows are reordered.
constexpr std::size_t kCyan = 0;

// Pairs each control with the key of its text. Keys may repeat: the weak and strong ends of
// contrast and saturation share theirs, and every range label uses kRangeKey.
constexpr ControlText kControlTexts[] = {
    {Panel::kToneCurveButton, "STEXT_TONECURVE_BUTTON"},
    {Panel::kDefaultButton, "STEXT_DEFAULT_BUTTON"},
    {Panel::kPatternButton, "STEXT_PATTERN_BUTTON"},
    {Panel::kCyanTitle, "STEXT_CYAN"},
    {Panel::kMagentaTitle, "STEXT_MAGENTA"},
    {Panel::kYellowTitle, "STEXT_YELLOW"},
    {Panel::kBrightnessTitle, "STEXT_BLIGHTNESS"},
    {Panel::kContrustTitle, "STEXT_CONTRAST"},
    {Panel::kSaturationTitle, "STEXT_VIVID"},
    {Panel::kGrayTitle, "STEXT_GRAY"},
    {Panel::kCr1, "STEXT_ST_RED"},
    {Panel::kCr2, "STEXT_ST_CYAN"},
    {Panel::kMg1, "STEXT_ST_GREEN"},
    {Panel::kMg2, "STEXT_ST_MAGENTA"},
    {Panel::kYb1, "STEXT_ST_BLUE"},
    {Panel::kYb2, "STEXT_ST_YELLOW"},
    {Panel::kContrust1, "STEXT_WEEK"},
    {Panel::kContrust2, "STEXT_STRONG"},
    {Panel::kGray1, "STEXT_COOL"},
    {Panel::kGray2, "STEXT_WARM"},
    {Panel::kSaturation1, "STEXT_WEEK"},
    {Panel::kSaturation2, "STEXT_STRONG"},
    {Panel::kBrightness1, "STEXT_DARK"},
    {Panel::kBrightness2, "STEXT_BLIGHT"},
    {Panel::kCrRange, kRangeKey},
    {Panel::kGmRange, kRangeKey},
    {Panel::kByRange, kRangeKey},
    {Panel::kBrightnessRange, kRangeKey},
    {Panel::kContrustRange, kRangeKey},
    {Panel::kSaturationRange, kRangeKey},
    {Panel::kGrayRange, kRangeKey},
};

/// The end icons and their pictures.
constexpr ControlText kIcons[] = {
    {Panel::kRedIcon, "color_red.png"},          {Panel::kCyanIcon, "color_cyan.png"},
    {Panel::kGreenIcon, "color_green.png"},      {Panel::kMagentaIcon, "color_magenta.png"},
    {Panel::kBlueIcon, "color_blue.png"},        {Panel::kYellowIcon, "color_yellow.png"},
    {Panel::kBrightness1Icon, "color_dark.png"}, {Panel::kBrightness2Icon, "color_bright.png"},
    {Panel::kContrust1Icon, "color_weak.png"},   {Panel::kContrust2Icon, "color_strong.png"},
    {Panel::kSaturation1Icon, "color_pale.png"}, {Panel::kSaturation2Icon, "color_vivid.png"},
    {Panel::kGray1Icon, "color_cool.png"},       {Panel::kGray2Icon, "color_warm.png"},
};

}  // namespace

// kValues has static storage, so it outlives the panel however the base class holds on to it.
kColorSetupControl::kColorSetupControl(const main_dialog::PartContext& context)
    : kAdjustSetupBase(context, kLayout, kValues) {}

kColorSetupControl::~kColorSetupControl() = default;

void kColorSetupControl::setControlString() {
    for (const ControlText& text : kControlTexts) {
        m_port.setText(m_panel, text.control, m_nsBundle.text(text.key));
    }
    // Sets the normal picture of every end icon, the two for saturation included. It has to run
    // before initControls, or it would cover the pictures a grey image puts there.
    showIcons();
    connectCommonControls();
}

void kColorSetupControl::initControls() {
    const std::uint16_t imageMode = cData->getExportImageMode();
    // Must come before the loop below: the model's saturation is then already 0 when its row is
    // shown.
    if (imageMode == kGreyImageMode || imageMode == kGrey16ImageMode) {
        disableSaturation();
    }
    for (std::size_t index = 0; index < std::size(kValues); ++index) {
        showModelValue(index);
    }
    selectField(kCyan);
    showPatternButtonBySupport();
}

// Does not know which control moved, so it goes through every row of kValues.
void kColorSetupControl::sliderAndStepper() {
    bool stored = false;
    for (std::size_t index = 0; index < std::size(kValues); ++index) {
        // The call stands left of || so that it runs for every row. The other way round, a stored
        // magenta (index 1) would make the operator skip indexes 2 to 6.
        stored = storeSliderValue(index) || stored;
    }
    // One update covers the whole pass, however many values were stored, and none is sent when
    // nothing was.
    if (stored) {
        postImageUpdate();
    }
}

void kColorSetupControl::disableSaturation() {
    for (const char* text : {kSaturationTitle, kSaturationRange, kSaturation1, kSaturation2}) {
        m_port.setGreyText(m_panel, text, true);
    }
    for (const char* control : {kSaturationEText, kSaturationSlider, kSaturationStepper,
                                kSaturation1Icon, kSaturation2Icon}) {
        m_port.setEnabled(m_panel, control, false);
    }
    for (const char* icon : {kSaturation1Icon, kSaturation2Icon}) {
        subdialogs::showDialogIcon(m_port, m_panel, icon, kSaturationNotUsedPicture);
    }
    // Disabling the controls does not touch the model, so a saturation set earlier would otherwise
    // remain in it.
    cData->setSaturation(0);
}

void kColorSetupControl::showIcons() {
    for (const ControlText& icon : kIcons) {
        subdialogs::showDialogIcon(m_port, m_panel, icon.control, icon.key);
    }
}

}  // namespace panels
