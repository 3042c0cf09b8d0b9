/*
 * Implements the behaviour shared by panels that adjust model values through linked controls. A
 * table of member pointers ties each row of controls to its model value and its default, so the
 * methods work by index instead of by name. User changes reach the derived panel through
 * sliderAndStepper, while the button handlers change the model first, then refresh the controls
 * where needed, and finally post the preview notifications.
 */
#include "panels/adjust_setup_panel.h"

#include "cf/notification_center.h"
#include "dialogs/alert.h"
#include "dialogs/dialog_notifications.h"
#include "panels/panels_internal.h"
#include "pattern/pattern_dialog.h"
#include "printer/printer_function.h"
#include "settings/ui_setting.h"
#include "subdialogs/tone_curve_dialog.h"

namespace panels {
namespace {

constexpr char kInvalidValueMessage[] = "MESS_INVALID_VALUE_ALERT";
constexpr char kImageTooSmallMessage[] = "MESS_PATTERN_IMAGE_SMALL";
/// What the test-pattern dialog answers when it ended through its close.
constexpr std::uint8_t kPatternClosed = 1;

}  // namespace

/// One value's field, slider and stepper, linked so that each shows what the user set in another.
struct kAdjustSetupBase::ValueControls {
    // Each control receives the addresses of its two siblings, some of which are not constructed
    // yet at that point, so a control's constructor must not use them beyond keeping the pointer.
    ValueControls(ui::Port& port, const std::string& panel, const ui::Strings& strings,
                  const AdjustValue& value)
        : field(port, panel, value.field, strings, &slider, &stepper),
          slider(port, panel, value.slider, &field, &stepper),
          stepper(port, panel, value.stepper, &field, &slider) {}

    myTextField field;
    mySlider slider;
    myStepper stepper;
};

kAdjustSetupBase::kAdjustSetupBase(const main_dialog::PartContext& context, const char* layout,
                                   std::span<const AdjustValue> values)
    : kBaseClass(context.port, layout, context.cData, context.strings, context.bundle),
      m_table(values) {
    for (const AdjustValue& value : values) {
        // Held by pointer because the controls know each other's addresses, which must stay the
        // same when the vector grows. Entries follow the table's order, so one index serves both.
        m_values.push_back(std::make_unique<ValueControls>(m_port, m_panel, m_nsBundle, value));
    }
}

// Defined here because destroying the vector needs the complete ValueControls, which the header
// just declares.
kAdjustSetupBase::~kAdjustSetupBase() = default;

void kAdjustSetupBase::connectCommonControls() {
    for (const auto& value : m_values) {
        // The same callback serves all controls and does not tell which value changed, so
        // sliderAndStepper has to find that out, for instance with storeSliderValue for each
        // index.
        const auto changed = [this] { sliderAndStepper(); };
        value->field.awakeFromNib(changed);
        value->slider.awakeFromNib(changed);
        value->stepper.awakeFromNib(changed);
    }
    m_port.onAction(m_panel, kToneCurveButton, [this] { requestToneCurve(); });
    m_port.onAction(m_panel, kDefaultButton, [this] { requestDefault(); });
    m_port.onAction(m_panel, kPatternButton, [this] { requestPattern(); });
}

bool kAdjustSetupBase::checkValuesError() {
    for (std::size_t index = 0; index < m_values.size(); ++index) {
        // Looks at the text itself, since an empty field has to be told apart from one that holds
        // 0.
        if (!m_port.text(m_panel, m_table[index].field).empty()) {
            continue;
        }
        showCriticalAlert(kInvalidValueMessage);
        // The 0 is put in before selecting, so the selection covers the new text and the user can
        // type over it.
        showValue(index, 0);
        selectField(index);
        return true;
    }
    return false;
}

bool kAdjustSetupBase::checkImageSize() {
    const ExportImageData& image = cData->getExportImageData();
    const auto resolution = static_cast<double>(image.imageHRes);
    const PlgRect& crop = image.selectBox;
    // A crop takes precedence even when the whole image would pass: at 300 pixels per inch a 250 x
    // 400 crop fails inside a 3000 x 2000 image. Both sides are measured against the horizontal
    // resolution, and equality passes.
    const bool passes = crop.width != 0 && crop.height != 0
                            ? resolution <= crop.width && resolution <= crop.height
                            : image.width >= image.imageHRes && image.height >= image.imageHRes;
    if (passes) {
        return false;
    }
    showCriticalAlert(kImageTooSmallMessage);
    return true;
}

void kAdjustSetupBase::takeDefaults(const UISave& defaults) {
    for (std::size_t index = 0; index < m_table.size(); ++index) {
        storeModelValue(index, defaults.*m_table[index].defaultValue);
    }
}

std::int32_t kAdjustSetupBase::modelValue(std::size_t index) const {
    ColorAdjustValues values;
    cData->getColorAdjustValues(&values);
    return values.*m_table[index].modelValue;
}

// The model hands over and takes back all adjustment values as one set, so the current set is read
// first; otherwise storing one value would overwrite the others.
void kAdjustSetupBase::storeModelValue(std::size_t index, std::int32_t value) {
    ColorAdjustValues values;
    cData->getColorAdjustValues(&values);
    values.*m_table[index].modelValue = value;
    cData->setColorAdjustValues(values);
}

std::int32_t kAdjustSetupBase::sliderValue(std::size_t index) const {
    return m_values[index]->slider.intValue();
}

bool kAdjustSetupBase::storeSliderValue(std::size_t index) {
    const std::int32_t value = sliderValue(index);
    // Reports false for an unchanged value, which lets a caller avoid a needless preview update.
    if (modelValue(index) == value) {
        return false;
    }
    storeModelValue(index, value);
    return true;
}

void kAdjustSetupBase::showModelValue(std::size_t index) {
    showValue(index, modelValue(index));
}

// Touches the controls but not the model, so checkValuesError can display 0 while the stored value
// stays.
void kAdjustSetupBase::showValue(std::size_t index, std::int32_t value) {
    ValueControls& controls = *m_values[index];
    controls.slider.setIntValue(value);
    controls.stepper.setIntValue(value);
    controls.field.setIntValue(value);
}

void kAdjustSetupBase::selectField(std::size_t index) {
    m_values[index]->field.selectText();
}

void kAdjustSetupBase::showPatternButtonBySupport() {
    m_port.setHidden(m_panel, kPatternButton, Check_SupportPatternPrint(m_printerID) == 0);
}

void kAdjustSetupBase::postImageUpdate() {
    auto& center = cf::NotificationCenter::defaultCenter();
    center.post(dialogs::kImageUpdateNotification);
    center.post(dialogs::kGetPreviewErrorNotification);
}

void kAdjustSetupBase::requestToneCurve() {
    ToneCurveValues curves;
    cData->getToneCurveAllValues(&curves);
    // The copy must be taken before the dialog opens, because the dialog is given curves itself to
    // edit.
    const ToneCurveValues saved = curves;
    subdialogs::kToneCurve dialog(m_port);
    // Any answer other than kConfirmed counts as a cancel.
    if (dialog.show(m_nsBundle, m_cfPrinterShortName, m_printerID, &curves, cData->colorMode(),
                    cData) != kConfirmed) {
        // The dialog wrote every edit into the model as it went.
        curves = saved;
    }
    // Runs on both paths: after a confirmation it stores the edited curves, after a cancel it
    // overwrites the dialog's edits with the saved ones.
    cData->setToneCurveAllValues(curves);
    postImageUpdate();
}

void kAdjustSetupBase::requestDefault() {
    {
        const UISavePtr defaults(GetUIDefault(cData->getPrinterID()));
        // Without defaults the model, the controls and the preview are all left as they are.
        if (defaults == nullptr) {
            return;
        }
        takeDefaults(*defaults);
    }
    // Comes after takeDefaults, which changes the model alone; the controls then have to be
    // brought in line with it.
    initControls();
    postImageUpdate();
}

void kAdjustSetupBase::requestPattern() {
    if (checkImageSize()) {
        return;
    }
    pattern::kPatternUI dialog(m_port);
    dialog.setCData(cData);
    // Any other answer means the dialog did not end through its close, and then neither the
    // controls nor the preview are refreshed.
    if (dialog.show(m_nsBundle, m_cfBundle, m_cfPrinterShortName) != kPatternClosed) {
        return;
    }
    // Must run before initControls: at this moment a derived panel can still compare the old
    // values in the controls with what the dialog left in the model.
    patternClosed();
    initControls();
    postImageUpdate();
}

void kAdjustSetupBase::patternClosed() {}

void kAdjustSetupBase::showCriticalAlert(const char* messageKey) {
    kAlert_ZORVEX_common_V600_PS::showCriticalAlertFromKey(m_port, m_port.keyWindow(), m_nsBundle,
                                                           messageKey, nullptr, 0);
}

}  // namespace panels
