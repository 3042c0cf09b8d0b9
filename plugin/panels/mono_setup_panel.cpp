/*
 * Runs the monochrome colour tab by keeping three views of one grey point in step: the settings
 * model, the X and Y controls, and the picker. A named preset sets the point from a small table,
 * while a move by slider or picker first switches the menu to the user's own preset and then
 * stores the new point. After a change of the point the four swatches are sampled again from the
 * picker at the model's coordinates, so the model has to be written before they are drawn. The
 * base class handles the numeric values through the table of controls and model fields, which the
 * methods here address by index.
 */
#include "panels/mono_setup_panel.h"

#include <algorithm>
#include <iterator>

#include "helpers/pop_menu.h"
#include "panels/panels_internal.h"

namespace panels {
namespace {

using MonoPanel = kMonoSetupControl;

/// The values in the order in which empty fields are looked for.
constexpr kAdjustSetupBase::AdjustValue kMonoAdjustValues[] = {
    {MonoPanel::kXEText, MonoPanel::kXSlider, MonoPanel::kXStepper, &ColorAdjustValues::grayX,
     &UISave::Point_X},
    {MonoPanel::kYEText, MonoPanel::kYSlider, MonoPanel::kYStepper, &ColorAdjustValues::grayY,
     &UISave::Point_Y},
    {MonoPanel::kBrightnessEText, MonoPanel::kBrightnessSlider, MonoPanel::kBrightnessStepper,
     &ColorAdjustValues::grayBrightness, &UISave::Mono_Brightness},
    {MonoPanel::kContrustEText, MonoPanel::kContrustSlider, MonoPanel::kContrustStepper,
     &ColorAdjustValues::grayContrast, &UISave::Mono_Contrast},
    {MonoPanel::kHighlightEText, MonoPanel::kHighlightSlider, MonoPanel::kHighlightStepper,
     &ColorAdjustValues::grayHighlight, &UISave::Mono_Highlight},
    {MonoPanel::kShadowEText, MonoPanel::kShadowSlider, MonoPanel::kShadowStepper,
     &ColorAdjustValues::grayShadow, &UISave::Mono_Shadow},
    {MonoPanel::kWhiteFogEText, MonoPanel::kWhiteFogSlider, MonoPanel::kWhiteFogStepper,
     &ColorAdjustValues::whiteFog, &UISave::Mono_WhiteFog},
};
// These indices are positions in kMonoAdjustValues, so reordering that table means renumbering
// them; otherwise a slider would be stored into another value's field.
constexpr std::size_t kX = 0;
constexpr std::size_t kY = 1;
constexpr std::size_t kBrightness = 2;
constexpr std::size_t kContrast = 3;
constexpr std::size_t kHighlight = 4;
constexpr std::size_t kShadow = 5;
constexpr std::size_t kWhiteFog = 6;

// The words at the two ends of the sliders are shared: dark and bright serve brightness, highlight
// and shadow, weak and strong serve contrast and white fog. The keys are looked up exactly as
// spelled here.
constexpr char kDarkKey[] = "STEXT_MPH_DARK";
constexpr char kBrightKey[] = "STEXT_MPH_BLIGHT";
constexpr char kWeakKey[] = "STEXT_MPH_WEEK";
constexpr char kStrongKey[] = "STEXT_MPH_STRONG";

constexpr ControlText kMonoControlTexts[] = {
    {MonoPanel::kToneCurveButton, "STEXT_TONECURVE_BUTTON"},
    {MonoPanel::kDefaultButton, "STEXT_DEFAULT_BUTTON"},
    {MonoPanel::kPatternButton, "STEXT_PATTERN_BUTTON"},
    {MonoPanel::kGradationTitle, "STEXT_MPH_GRADATION_TONE"},
    {MonoPanel::kWhiteFogTitle, "STEXT_MPH_WHITEFOG"},
    {MonoPanel::kWhiteFogRange, "STEXT_WHITEFOG_RANGE"},
    {MonoPanel::kColorAdjustTitle, "STEXT_MPH_GRAY_PRESET"},
    {MonoPanel::kXTitle, "STEXT_MPH_GRAY_X"},
    {MonoPanel::kYTitle, "STEXT_MPH_GRAY_Y"},
    {MonoPanel::kBrightnessTitle, "STEXT_MPH_BLIGHTNESS"},
    {MonoPanel::kContrustTitle, "STEXT_MPH_CONTRAST"},
    {MonoPanel::kHighlightTitle, "STEXT_MPH_HIGHLIGHT"},
    {MonoPanel::kShadowTitle, "STEXT_MPH_SHADOW"},
    {MonoPanel::kBrightness1, kDarkKey},
    {MonoPanel::kBrightness2, kBrightKey},
    {MonoPanel::kContrust1, kWeakKey},
    {MonoPanel::kContrust2, kStrongKey},
    {MonoPanel::kHighlight1, kDarkKey},
    {MonoPanel::kHighlight2, kBrightKey},
    {MonoPanel::kShadow1, kDarkKey},
    {MonoPanel::kShadow2, kBrightKey},
    {MonoPanel::kWhiteFog1, kWeakKey},
    {MonoPanel::kWhiteFog2, kStrongKey},
    {MonoPanel::kBrightnessRange, kRangeKey},
    {MonoPanel::kContrustRange, kRangeKey},
    {MonoPanel::kHighlightRange, kRangeKey},
    {MonoPanel::kShadowRange, kRangeKey},
};

/// The tone menu's keys, and the grey-tone presets' keys without and with the user's own.
constexpr dialogs::MenuKeyRange kToneKeys{1, 5};
// Without a point of the user's own the menu ends at key 3; with one it also offers key 4,
// kUserPreset.
constexpr dialogs::MenuKeyRange kNamedPresetKeys{1, 3};
constexpr dialogs::MenuKeyRange kAllPresetKeys{1, MonoPanel::kUserPreset};

/// The grey points of the named presets: cool, neutral and warm.
struct PresetPoint {
    std::int32_t preset;
    std::int32_t x;
    std::int32_t y;
};
// The named presets differ in X alone: preset 1 gives (-36, 0), preset 3 gives (36, 0). Preset 4
// has no entry, which is why choosing it leaves the point as it is.
constexpr PresetPoint kPresetPoints[] = {{1, -36, 0}, {2, 0, 0}, {3, 36, 0}};

/// The swatches in the order of their colours: top, bottom, left, right.
constexpr const char* kSwatches[] = {MonoPanel::kGrayTop, MonoPanel::kGrayBottom,
                                     MonoPanel::kGrayLeft, MonoPanel::kGrayRight};
/// The picker's row and column next to its edges that the swatches show.
constexpr std::int32_t kNearEdge = 1;
/// The largest colour component.
constexpr double kFullComponent = 255.0;

}  // namespace

kMonoSetupControl::kMonoSetupControl(const main_dialog::PartContext& context)
    : kAdjustSetupBase(context, kLayout, kMonoAdjustValues) {
    // The callback captures this panel, so the observer must be gone before the panel is;
    // terminate resets it.
    m_cursorObserver = cf::NotificationCenter::defaultCenter().addObserver(
        MyMonoImageView::kCursorChangeNotification, nullptr,
        [this](const cf::Notification&) { changeMonoCursor(); });
}

// The owner may already have called terminate, so everything in it has to bear a second call.
kMonoSetupControl::~kMonoSetupControl() {
    terminate();
}

void kMonoSetupControl::setControlString() {
    for (const ControlText& text : kMonoControlTexts) {
        m_port.setText(m_panel, text.control, m_nsBundle.text(text.key));
    }
    connectCommonControls();
    m_grayView.awakeFromNib([this] { requestMonoPhoto(MonoPhotoSender::picker); });
    m_port.onAction(m_panel, kGrayPop, [this] { requestMonoPhoto(MonoPhotoSender::presetPopup); });
    m_port.onAction(m_panel, kGradationPop, [this] { requestGrayGradation(); });
}

void kMonoSetupControl::initControls() {
    // Must be set before makeMono_GrayPop, which reads it to decide whether the menu has the
    // fourth item that is selected next.
    m_userset = cData->getGrayPreset() == kUserPreset ? 1 : 0;
    makeMono_GradationPop();
    selectModelTag(kGradationPop, cData->getGrayGradation());
    makeMono_GrayPop();
    selectModelTag(kGrayPop, cData->getGrayPreset());
    m_grayView.setValue(cData->getGrayX(), cData->getGrayY());
    for (std::size_t index = 0; index < std::size(kMonoAdjustValues); ++index) {
        showModelValue(index);
    }
    selectField(kX);
    drawColorPickerPicts();
    showPatternButtonBySupport();
}

void kMonoSetupControl::terminate() {
    m_cursorObserver.reset();
    m_grayView.terminate();
    kAdjustSetupBase::terminate();
}

void kMonoSetupControl::sliderAndStepper() {
    bool stored = false;
    // The three groups are tried in turn, and a changed point ends the search. With preset 2 at
    // (0, 0) and the X slider moved to 10, the menu switches to preset 4, the model takes (10, 0),
    // and the picker and swatches follow.
    if (modelValue(kX) != sliderValue(kX) || modelValue(kY) != sliderValue(kY)) {
        becomeUserSet();
        storeSliderValue(kX);
        storeSliderValue(kY);
        m_grayView.setValue(cData->getGrayX(), cData->getGrayY());
        drawColorPickerPicts();
        stored = true;
    } else if (storeSliderValue(kWhiteFog)) {
        stored = true;
    } else {
        for (const std::size_t index : {kContrast, kBrightness, kHighlight, kShadow}) {
            // The call stands on the left of the || so that it runs for each of the four values;
            // the other way round, the first stored value would keep the rest from being stored.
            stored = storeSliderValue(index) || stored;
        }
    }
    if (stored) {
        postImageUpdate();
    }
}

void kMonoSetupControl::takeDefaults(const UISave& defaults) {
    kAdjustSetupBase::takeDefaults(defaults);
    // The defaults keep the grey-tone preset in their ColorBalance field. Preset and gradation are
    // menu choices without an entry in kMonoAdjustValues, so they are taken here.
    cData->setGrayPreset(defaults.ColorBalance);
    cData->setGrayGradation(defaults.Gradation);
}

void kMonoSetupControl::makeMono_GradationPop() {
    makeTableMenu(kGradationPop, TONE_MENU, sizeof(TONE_MENU), kToneKeys);
}

void kMonoSetupControl::makeMono_GrayPop() {
    makeTableMenu(kGrayPop, GRAYPRESET_MENU, sizeof(GRAYPRESET_MENU),
                  m_userset != 0 ? kAllPresetKeys : kNamedPresetKeys);
}

void kMonoSetupControl::loadMonoPreset() {
    for (const PresetPoint& point : kPresetPoints) {
        if (point.preset == cData->getGrayPreset()) {
            cData->setGrayX(point.x);
            cData->setGrayY(point.y);
        }
    }
}

void kMonoSetupControl::drawColorPickerPicts() {
    const ui::Size size = m_port.viewSize(m_panel, kGrayView);
    const auto width = static_cast<std::int32_t>(size.width);
    const auto height = static_cast<std::int32_t>(size.height);
    // The point is measured from the picker's centre, with Y growing upwards while rows grow
    // downwards, hence the subtraction. For (36, 0) the top and bottom swatches sample 36 columns
    // right of the centre, and the left and right ones sample the centre row.
    const std::int32_t column = cData->getGrayX() + MyMonoImageView::kCentreX;
    const std::int32_t row = MyMonoImageView::kCentreY - cData->getGrayY();
    const std::int32_t samples[std::size(kSwatches)][2] = {
        {column, kNearEdge}, {column, height - 1}, {kNearEdge, row}, {width - 1, row}};
    // A swatch that cannot be sampled below keeps zeros here, and its view is not repainted.
    for (auto& color : m_rgb) {
        std::fill(std::begin(color), std::end(color), 0);
    }
    for (std::size_t swatch = 0; swatch < std::size(kSwatches); ++swatch) {
        std::int32_t packed = 0;
        if (m_grayView.getPixelRGB(samples[swatch][0], samples[swatch][1], width, height,
                                   &packed) != 0) {
            continue;  // the picker has no picture to sample
        }
        std::int16_t red = 0;
        std::int16_t green = 0;
        std::int16_t blue = 0;
        MyMonoImageView::getRGB(packed, &red, &green, &blue);
        std::uint16_t* color = m_rgb[swatch];
        color[0] = static_cast<std::uint16_t>(red);
        color[1] = static_cast<std::uint16_t>(green);
        color[2] = static_cast<std::uint16_t>(blue);
        drawColorImage(kSwatches[swatch], color[0], color[1], color[2]);
    }
}

void kMonoSetupControl::drawColorImage(const char* swatch, std::uint16_t red, std::uint16_t green,
                                       std::uint16_t blue) {
    // The port takes components as fractions: 255 becomes 1.0 and 51 becomes 0.2.
    m_port.setSwatchColor(m_panel, swatch, red / kFullComponent, green / kFullComponent,
                          blue / kFullComponent);
}

void kMonoSetupControl::changeMonoCursor() {
    std::int32_t x = 0;
    std::int32_t y = 0;
    m_grayView.getValue(&x, &y);
    // Without a difference from the controls nothing is touched, so a named preset stays chosen
    // when the picker reports the point already shown.
    if (x == sliderValue(kX) && y == sliderValue(kY)) {
        return;
    }
    becomeUserSet();
    // No image update is posted for these moves; that is left to requestMonoPhoto, the picker's
    // own callback.
    takePickerPoint();
}

void kMonoSetupControl::requestMonoPhoto(MonoPhotoSender sender) {
    if (sender == MonoPhotoSender::picker) {
        becomeUserSet();
        takePickerPoint();
        postImageUpdate();
        return;
    }
    const std::optional<int> preset = m_port.selectedMenuTag(m_panel, kGrayPop);
    if (!preset) {
        return;
    }
    // Comes before loadMonoPreset, which looks up the point by the model's preset.
    cData->setGrayPreset(*preset);
    if (*preset != kUserPreset) {
        // Leaving the user's own preset drops the fourth item. The menu is rebuilt for that, so
        // the choice has to be selected again.
        m_userset = 0;
        makeMono_GrayPop();
        m_port.selectMenuTag(m_panel, kGrayPop, *preset);
    }
    loadMonoPreset();
    showModelPoint();
    drawColorPickerPicts();
    postImageUpdate();
}

void kMonoSetupControl::requestGrayGradation() {
    const std::optional<int> gradation = m_port.selectedMenuTag(m_panel, kGradationPop);
    if (!gradation) {
        return;
    }
    cData->setGrayGradation(*gradation);
    postImageUpdate();
}

void kMonoSetupControl::patternClosed() {
    // Compares the model with the controls, so it can notice a new point only while the controls
    // still show the old one.
    if (cData->getGrayX() != sliderValue(kX) || cData->getGrayY() != sliderValue(kY)) {
        becomeUserSet();
    }
}

void kMonoSetupControl::becomeUserSet() {
    // Repeated moves during a drag end here, so the menu is rebuilt only on the first one.
    if (m_userset != 0) {
        return;
    }
    m_userset = 1;
    // The flag is set first so that the rebuilt menu contains the fourth item, which can then be
    // selected.
    makeMono_GrayPop();
    cData->setGrayPreset(kUserPreset);
    m_port.selectMenuTag(m_panel, kGrayPop, kUserPreset);
}

void kMonoSetupControl::takePickerPoint() {
    std::int32_t x = 0;
    std::int32_t y = 0;
    m_grayView.getValue(&x, &y);
    // The controls are filled before storing because storeSliderValue takes its value from them,
    // and the swatches come last because they read the model.
    showValue(kX, x);
    showValue(kY, y);
    storeSliderValue(kX);
    storeSliderValue(kY);
    drawColorPickerPicts();
}

void kMonoSetupControl::showModelPoint() {
    showModelValue(kX);
    showModelValue(kY);
    m_grayView.setValue(cData->getGrayX(), cData->getGrayY());
}

}  // namespace panels
