// The colour tab of the print dialog for colour printing: the cyan–red, magenta–green and
// yellow–blue balance, brightness, contrast, saturation and grey tone of the print. A grey image
// has no saturation to adjust: the saturation is then 0 and its controls are disabled.
#pragma once

#include "panels/adjust_setup_panel.h"

namespace panels {

class kColorSetupControl final : public kAdjustSetupBase {
  public:
    /// The panel's layout and its controls' object names.
    static constexpr char kLayout[] = "PLColorSetup";
    static constexpr char kCyanEText[] = "color_CyanEText";
    static constexpr char kCyanSlider[] = "color_CyanSlider";
    static constexpr char kCyanStepper[] = "color_CyanStepper";
    static constexpr char kMagentaEText[] = "color_MagentaEText";
    static constexpr char kMagentaSlider[] = "color_MagentaSlider";
    static constexpr char kMagentaStepper[] = "color_MagentaStepper";
    static constexpr char kYellowEText[] = "color_YellowEText";
    static constexpr char kYellowSlider[] = "color_YellowSlider";
    static constexpr char kYellowStepper[] = "color_YellowStepper";
    static constexpr char kGrayEText[] = "color_GrayEText";
    static constexpr char kGraySlider[] = "color_GraySlider";
    static constexpr char kGrayStepper[] = "color_GrayStepper";
    static constexpr char kBrightnessEText[] = "color_BrightnessEText";
    static constexpr char kBrightnessSlider[] = "color_BrightnessSlider";
    static constexpr char kBrightnessStepper[] = "color_BrightnessStepper";
    static constexpr char kContrustEText[] = "color_ContrustEText";
    static constexpr char kContrustSlider[] = "color_ContrustSlider";
    static constexpr char kContrustStepper[] = "color_ContrustStepper";
    static constexpr char kSaturationEText[] = "color_SaturationEText";
    static constexpr char kSaturationSlider[] = "color_SaturationSlider";
    static constexpr char kSaturationStepper[] = "color_SaturationStepper";
    static constexpr char kCyanTitle[] = "color_cyanTitle";
    static constexpr char kMagentaTitle[] = "color_magentaTitle";
    static constexpr char kYellowTitle[] = "color_yellowTitle";
    static constexpr char kBrightnessTitle[] = "color_brightnessTitle";
    static constexpr char kContrustTitle[] = "color_contrustTitle";
    static constexpr char kSaturationTitle[] = "color_saturationTitle";
    static constexpr char kGrayTitle[] = "color_grayTitle";
    static constexpr char kCrRange[] = "color_cr_range";
    static constexpr char kGmRange[] = "color_gm_range";
    static constexpr char kByRange[] = "color_by_range";
    static constexpr char kBrightnessRange[] = "color_Brightness_range";
    static constexpr char kContrustRange[] = "color_contrust_range";
    static constexpr char kSaturationRange[] = "color_saturation_range";
    static constexpr char kGrayRange[] = "color_gray_range";
    static constexpr char kCr1[] = "color_cr1";
    static constexpr char kCr2[] = "color_cr2";
    static constexpr char kMg1[] = "color_mg1";
    static constexpr char kMg2[] = "color_mg2";
    static constexpr char kYb1[] = "color_yb1";
    static constexpr char kYb2[] = "color_yb2";
    static constexpr char kBrightness1[] = "color_brightness1";
    static constexpr char kBrightness2[] = "color_brightness2";
    static constexpr char kContrust1[] = "color_contrust1";
    static constexpr char kContrust2[] = "color_contrust2";
    static constexpr char kSaturation1[] = "color_saturation1";
    static constexpr char kSaturation2[] = "color_saturation2";
    static constexpr char kGray1[] = "color_gray1";
    static constexpr char kGray2[] = "color_gray2";
    static constexpr char kRedIcon[] = "color_red_Icon";
    static constexpr char kCyanIcon[] = "color_cyan_Icon";
    static constexpr char kGreenIcon[] = "color_green_Icon";
    static constexpr char kMagentaIcon[] = "color_magenta_Icon";
    static constexpr char kBlueIcon[] = "color_blue_Icon";
    static constexpr char kYellowIcon[] = "color_yellow_Icon";
    static constexpr char kBrightness1Icon[] = "color_brightness1_Icon";
    static constexpr char kBrightness2Icon[] = "color_brightness2_Icon";
    static constexpr char kContrust1Icon[] = "color_contrust1_Icon";
    static constexpr char kContrust2Icon[] = "color_contrust2_Icon";
    static constexpr char kSaturation1Icon[] = "color_saturation1_Icon";
    static constexpr char kSaturation2Icon[] = "color_saturation2_Icon";
    static constexpr char kGray1Icon[] = "color_gray1_Icon";
    static constexpr char kGray2Icon[] = "color_gray2_Icon";
    /// What both saturation icons show when the image is grey.
    static constexpr char kSaturationNotUsedPicture[] = "notuse_sat.png";

    /// A panel of the layout kLayout. Its controls are set first when it gets the printer.
    explicit kColorSetupControl(const main_dialog::PartContext& context);
    ~kColorSetupControl() override;

    void setControlString() override;
    /// Sets every control from the settings model; with a grey image the saturation becomes 0
    /// and its controls are disabled.
    void initControls() override;

  private:
    void sliderAndStepper() override;
    /// Disables the saturation's controls and sets the model's saturation to 0.
    void disableSaturation();
    /// Shows the end icons' pictures.
    void showIcons();
};

}  // namespace panels
