// The colour tab of the print dialog for monochrome photo printing: the tone (gradation), the grey
// tone as a named preset or a point of the grey-tone picker with its X and Y values, brightness,
// contrast, highlight, shadow and white fog. Four swatches around the picker show the picker's
// colours at its edges in line with the point. Moving the point by hand turns the preset into the
// user's own (a fourth preset item, there only while it is chosen).
#pragma once

#include <cstdint>

#include "cf/notification_center.h"
#include "dialogs/small_views.h"
#include "panels/adjust_setup_panel.h"

namespace panels {

class kMonoSetupControl final : public kAdjustSetupBase {
  public:
    /// The panel's layout and its controls' object names.
    static constexpr char kLayout[] = "PLMonoSetup";
    static constexpr char kXEText[] = "mono_X_EText";
    static constexpr char kXSlider[] = "mono_X_Slider";
    static constexpr char kXStepper[] = "mono_X_Stepper";
    static constexpr char kYEText[] = "mono_Y_EText";
    static constexpr char kYSlider[] = "mono_Y_Slider";
    static constexpr char kYStepper[] = "mono_Y_Stepper";
    static constexpr char kBrightnessEText[] = "mono_BrightnessEText";
    static constexpr char kBrightnessSlider[] = "mono_BrightnessSlider";
    static constexpr char kBrightnessStepper[] = "mono_BrightnessStepper";
    static constexpr char kContrustEText[] = "mono_ContrustEText";
    static constexpr char kContrustSlider[] = "mono_ContrustSlider";
    static constexpr char kContrustStepper[] = "mono_ContrustStepper";
    static constexpr char kHighlightEText[] = "mono_HighlightEText";
    static constexpr char kHighlightSlider[] = "mono_HighlightSlider";
    static constexpr char kHighlightStepper[] = "mono_HighlightStepper";
    static constexpr char kShadowEText[] = "mono_ShadowEText";
    static constexpr char kShadowSlider[] = "mono_ShadowSlider";
    static constexpr char kShadowStepper[] = "mono_ShadowStepper";
    static constexpr char kWhiteFogEText[] = "mono_whiteFog_EText";
    static constexpr char kWhiteFogSlider[] = "mono_whiteFog_Slider";
    static constexpr char kWhiteFogStepper[] = "mono_whiteFog_Stepper";
    static constexpr char kGradationPop[] = "mono_GradationPop";
    static constexpr char kGrayPop[] = "mono_GrayPop";
    static constexpr char kGrayView[] = "mono_GrayView";
    static constexpr char kGrayFrameView[] = "mono_GrayFrameView";
    static constexpr char kGrayTop[] = "mono_GrayTop";
    static constexpr char kGrayBottom[] = "mono_GrayBottom";
    static constexpr char kGrayLeft[] = "mono_GrayLeft";
    static constexpr char kGrayRight[] = "mono_GrayRight";
    static constexpr char kGradationTitle[] = "mono_Gradation_Title";
    static constexpr char kWhiteFogTitle[] = "mono_whiteFog_Title";
    static constexpr char kWhiteFogRange[] = "mono_whiteFog_range";
    static constexpr char kColorAdjustTitle[] = "mono_ColorAdjust_Title";
    static constexpr char kXTitle[] = "mono_X_Title";
    static constexpr char kYTitle[] = "mono_Y_Title";
    static constexpr char kBrightnessTitle[] = "mono_brightnessTitle";
    static constexpr char kContrustTitle[] = "mono_contrustTitle";
    static constexpr char kHighlightTitle[] = "mono_highlightTitle";
    static constexpr char kShadowTitle[] = "mono_shadowTitle";
    static constexpr char kBrightness1[] = "mono_brightness1";
    static constexpr char kBrightness2[] = "mono_brightness2";
    static constexpr char kContrust1[] = "mono_contrust1";
    static constexpr char kContrust2[] = "mono_contrust2";
    static constexpr char kHighlight1[] = "mono_highlight1";
    static constexpr char kHighlight2[] = "mono_highlight2";
    static constexpr char kShadow1[] = "mono_shadow1";
    static constexpr char kShadow2[] = "mono_shadow2";
    static constexpr char kWhiteFog1[] = "mono_whiteFog1";
    static constexpr char kWhiteFog2[] = "mono_whiteFog2";
    static constexpr char kBrightnessRange[] = "mono_brightness_range";
    static constexpr char kContrustRange[] = "mono_contrust_range";
    static constexpr char kHighlightRange[] = "mono_highlight_range";
    static constexpr char kShadowRange[] = "mono_shadow_range";

    /// The grey-tone preset that stands for the user's own point.
    static constexpr std::int32_t kUserPreset = 4;

    /// A panel of the layout kLayout, hearing of the picker's moves until terminate.
    explicit kMonoSetupControl(const main_dialog::PartContext& context);
    ~kMonoSetupControl() override;

    void setControlString() override;
    void initControls() override;
    void terminate() override;

  private:
    /// Who asked for requestMonoPhoto.
    enum class MonoPhotoSender { presetPopup, picker };

    void sliderAndStepper() override;
    void takeDefaults(const UISave& defaults) override;
    /// A cell whose tone point differs from the controls' makes the point the user's own.
    void patternClosed() override;

    void makeMono_GradationPop();
    void makeMono_GrayPop();
    /// Puts the model's preset point (presets 1 to 3) into the model; others keep the point.
    void loadMonoPreset();
    /// Samples the picker at its edges in line with the point and paints the four swatches.
    void drawColorPickerPicts();
    /// Paints `swatch` with the colour of three components from 0 to 255.
    void drawColorImage(const char* swatch, std::uint16_t red, std::uint16_t green,
                        std::uint16_t blue);
    /// The picker moved the point (mouse down or dragging): the values follow, unannounced.
    void changeMonoCursor();
    void requestMonoPhoto(MonoPhotoSender sender);
    void requestGrayGradation();
    /// Makes the point the user's own unless it is already: the fourth preset, chosen.
    void becomeUserSet();
    /// Shows the picker's point in the X and Y controls and stores them.
    void takePickerPoint();
    /// Shows the model's point in the X and Y controls and the picker.
    void showModelPoint();

    MyMonoImageView m_grayView{m_port, m_panel, kGrayView};
    std::uint8_t m_userset = 0;
    /// The swatch colours last sampled: top, bottom, left, right; red, green, blue 0 to 255.
    std::uint16_t m_rgb[4][3] = {};
    cf::NotificationCenter::Observer m_cursorObserver;
};

}  // namespace panels
