// What the colour and the monochrome tabs of the print dialog share. Each adjusts values of the
// settings model, every value shown three times (a text field, a slider and a stepper holding the
// same integer); each opens the tone-curve dialog, restores the printer's default values and
// offers the test pattern where the printer prints one. The panels keep no values of their own:
// after every change they ask the preview to redraw ("kImageUpdateNotification", then
// "kGetPreviewErrorNotification").
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "common_data.h"
#include "dialogs/value_controls.h"
#include "panels/main_dialog_parts.h"
#include "settings/ui_save.h"

namespace panels {

class kAdjustSetupBase : public kBaseClass {
  public:
    static constexpr char kToneCurveButton[] = "toneCurveButton";
    static constexpr char kDefaultButton[] = "defaultButton";
    static constexpr char kPatternButton[] = "patternButton";

    /// The image modes of the host's two kinds of grey images.
    static constexpr std::uint16_t kGreyImageMode = 1;
    static constexpr std::uint16_t kGrey16ImageMode = 10;

    /// The first empty value field, in the panel's order, is reported with the critical alert
    /// "MESS_INVALID_VALUE_ALERT" and set to 0 with its slider and stepper (the model keeps its
    /// value) and its text selected: true. No empty field: false.
    bool checkValuesError() override;
    /// True, after the critical alert "MESS_PATTERN_IMAGE_SMALL", when the host's image is too
    /// small for a test pattern: its crop (when it has both a width and a height), else the
    /// whole image, must be at least as many pixels wide and high as its resolution.
    bool checkImageSize();

    /// One adjustment value: its field, slider and stepper, its place among the settings
    /// model's colour-adjustment values and its field in the printer's default settings.
    struct AdjustValue {
        const char* field;
        const char* slider;
        const char* stepper;
        std::int32_t ColorAdjustValues::*modelValue;
        std::int32_t UISave::*defaultValue;
    };

  protected:
    /// A panel of `layout` whose values are `values` (static), in the order in which empty
    /// fields are looked for.
    kAdjustSetupBase(const main_dialog::PartContext& context, const char* layout,
                     std::span<const AdjustValue> values);
    ~kAdjustSetupBase() override;

    /// Connects the three buttons and every value's controls; a value control the user changes
    /// runs sliderAndStepper.
    void connectCommonControls();
    /// Stores what the user changed in the value controls.
    virtual void sliderAndStepper() = 0;
    /// Takes the panel's values from the printer's default settings.
    virtual void takeDefaults(const UISave& defaults);
    /// The test-pattern dialog was closed: the model may hold a clicked cell's adjustments,
    /// which the controls still do not show. Nothing here.
    virtual void patternClosed();

    /// The model's value `index`, and the integer held by its slider.
    std::int32_t modelValue(std::size_t index) const;
    std::int32_t sliderValue(std::size_t index) const;
    /// Stores `value` as the model's value `index`.
    void storeModelValue(std::size_t index, std::int32_t value);
    /// Stores the slider's integer as the model's value `index` when they differ; true when it
    /// stored.
    bool storeSliderValue(std::size_t index);
    /// Shows `value` in the slider, stepper and field of value `index`.
    void showValue(std::size_t index, std::int32_t value);
    /// Shows the model's value `index`.
    void showModelValue(std::size_t index);
    /// Selects the text of the field of value `index`.
    void selectField(std::size_t index);
    /// Hides the test-pattern button unless the printer prints test patterns.
    void showPatternButtonBySupport();
    /// Asks the preview to redraw.
    static void postImageUpdate();

  private:
    struct ValueControls;

    /// Opens the tone-curve dialog on the model's curves; Cancel puts the curves back as they
    /// were. Either way the model holds the result and the preview redraws.
    void requestToneCurve();
    /// Takes the printer's default values, when it has any, and shows them.
    void requestDefault();
    /// Checks the image for a test pattern and opens the test-pattern dialog on one that passes;
    /// when the dialog closed, the controls show the model's values and the preview redraws.
    void requestPattern();
    void showCriticalAlert(const char* messageKey);

    const std::span<const AdjustValue> m_table;
    std::vector<std::unique_ptr<ValueControls>> m_values;
};

}  // namespace panels
