/*
 * Runs a modal dialog over a private copy of the caller's environment settings. show() stores the
 * printer's traits, copies the record and builds the linked value controls before it starts the
 * dialog, because the overridden hooks rely on all three. The hooks label and fit the window, fill
 * it from the copy and read it back, and only commitWorkingCopy() writes to the caller's record.
 * Sharpness is the exception: each change goes straight to the settings model and is announced by
 * a notification. The printer's disk and automatic deletion decide which output rows exist and how
 * a row maps to a method.
 */
#include "subdialogs/environment_set.h"

#include <utility>

#include "cf/notification_center.h"
#include "dialogs/alert.h"
#include "dialogs/pop_up_menus.h"
#include "helpers/kstat.h"
#include "helpers/kstr.h"
#include "helpers/pop_menu.h"
#include "helpers/text_encoding.h"
#include "plugin_error_codes.h"
#include "printer/printer_function.h"
#include "settings/ui_setting.h"

namespace subdialogs {
namespace {

constexpr char kInvalidValueMessage[] = "MESS_INVALID_VALUE_ALERT";

/// The enlargement methods' tags, the first and the last.
constexpr std::int32_t kNearestNeighbour = 0;
constexpr std::int32_t kBicubic = 2;

/// The one largest box number that gets its own range; every other model has boxes 1 to 9.
constexpr std::uint16_t kLargeBoxMaximum = 29;
constexpr double kSmallBoxMaximum = 9;
// Also the number put back into an emptied box field, where it is cast to int, so it has to stay a
// whole number.
constexpr double kFirstBox = 1;

/// What a printer without a disk takes off the window besides the output-method box: the space
/// above it.
constexpr double kSpaceAboveGroupBox = 5;
/// The height of one radio row.
constexpr double kRadioRowHeight = 25;
/// The row of the box without automatic deletion, which has no row for it.
constexpr int kBoxSaveRowWithoutAutoDelete = 1;

// Keeps the low eight bits: 0 and 1 pass unchanged, while 256 would come out as 0.
std::uint8_t byteOf(std::int32_t value) {
    return static_cast<std::uint8_t>(value);
}

}  // namespace

/// The linked controls of the sharpness and of the box number.
struct kEnvironmentSet::ValueControls {
    // The controls are handed the addresses of siblings, some of which are not constructed yet, so
    // a control's constructor may keep these pointers but not use them. The links also tie the
    // struct to its place in memory: a copied or moved set would still point into the old one. The
    // box number has no slider, hence the null links.
    ValueControls(ui::Port& port, const std::string& window, const ui::Strings& strings)
        : sharpnessEditText(port, window, kSharpnessEditText, strings, &sharpnessSpin,
                            &sharpnessSlider),
          sharpnessSpin(port, window, kSharpnessSpin, &sharpnessEditText, &sharpnessSlider),
          sharpnessSlider(port, window, kSharpnessSlider, &sharpnessEditText, &sharpnessSpin),
          boxNumberEditText(port, window, kBoxNumberEditText, strings, &boxNumberSpin, nullptr),
          boxNumberSpin(port, window, kBoxNumberSpin, &boxNumberEditText, nullptr) {}

    myTextField sharpnessEditText;
    myStepper sharpnessSpin;
    mySlider sharpnessSlider;
    myTextField boxNumberEditText;
    myStepper boxNumberSpin;
};

// The handler may run whenever the radio is clicked, and setEnableDisable() works through the port
// alone, so it does not need m_controls to exist.
kEnvironmentSet::kEnvironmentSet(ui::Port& port) : kSubDialogBaseClass(port, kLayout) {
    if (loaded()) {
        m_port.onAction(sWindow, kOutputMethodRadio, [this] { setEnableDisable(); });
    }
}

// The handler captured a bare `this`, so it has to be removed before the object goes.
kEnvironmentSet::~kEnvironmentSet() {
    if (loaded()) {
        m_port.onAction(sWindow, kOutputMethodRadio, nullptr);
    }
}

// `values` is kept as a pointer until the dialog ends, so the record must outlive the call. A null
// one is refused before any member changes.
bool kEnvironmentSet::show(const ui::Strings& bundle, std::optional<std::string> printerShortName,
                           std::int32_t printerID, std::uint8_t supportHDD,
                           kCommonDataClass_ZORVEX_common_V600_PS* cData,
                           EnvironmentValues* values) {
    if (values == nullptr) {
        return false;
    }
    m_ioEnvironments = values;
    m_environments = *values;
    // Cleared in the copy only; the caller's flag changes when OK writes the copy back.
    m_environments.defaultAlertDialog = 0;
    m_SupportHDD = supportHDD;
    m_autoDelete = Check_HDDDataAutoDelete_Printer(printerID);
    this->cData = cData;
    // Has to come before showDialog(), since setControlValues() and ok() dereference m_controls
    // without a check.
    if (loaded()) {
        makeValueControls(bundle);
    }
    return showDialog(bundle, std::move(printerShortName), printerID) != 0;
}

void kEnvironmentSet::makeValueControls(const ui::Strings& bundle) {
    // Assignment alone would build the new set while the old one still lived, and the old set's
    // clean-up would then run after the new controls had registered for the same names.
    m_controls.reset();  // its controls let go of their events first
    m_controls = std::make_unique<ValueControls>(m_port, sWindow, bundle);
    // All three share one callback, so it does not matter which of them the user moves. The box
    // number gets none, as nothing outside the dialog follows it before OK.
    for (kValueControl* sharpness : std::initializer_list<kValueControl*>{
             &m_controls->sharpnessEditText, &m_controls->sharpnessSpin,
             &m_controls->sharpnessSlider}) {
        sharpness->awakeFromNib([this] { requestSharpness(); });
    }
    m_controls->boxNumberEditText.awakeFromNib(nullptr);
    m_controls->boxNumberSpin.awakeFromNib(nullptr);
}

void kEnvironmentSet::setControlString() {
    m_port.setTitle(sWindow, localized("STEXT_ENVIRONMENT_CAP"));
    setLocalizedText(kOkButton, "STEXT_OK_BUTTON");
    setLocalizedText(kCancelButton, "STEXT_CANCEL_BUTTON");
    setLocalizedText(kDefaultButton, "STEXT_DEFAULT_BUTTON");
    setLocalizedText(kSharpnessTitle, "STEXT_SHARPNESS_TITLE");
    setLocalizedText(kSharpnessRange, "STEXT_SHARPNESS_RANGE");
    setLocalizedText(kExpandMethodTitle, "STEXT_EXPANDMETHOD_TITLE");
    setLocalizedText(kBackgroundPrintChk, "STEXT_BACKGROUNDPRINT");
    setLocalizedText(kPrintAfterEndChk, "STEXT_PRINTAFTER_END");
    setLocalizedText(kOutputMethodGroupBox, "STEXT_OUTPUT_METHOD");
    setLocalizedText(kOutputMethodRow0, "STEXT_JOB_PRINT");
    // The second button serves two purposes: print and delete where the printer can do that,
    // otherwise storing in a box. radioRowOfMethod() and getJobOutputMethodRadioValue() must agree
    // with this layout.
    if (hasAutoDelete()) {
        setLocalizedText(kOutputMethodRow1, "STEXT_JOB_PRINT_AUTO_DELETE");
        setLocalizedText(kOutputMethodRow2, "STEXT_JOB_BOXSAVE");
    } else {
        setLocalizedText(kOutputMethodRow1, "STEXT_JOB_BOXSAVE");
    }
    setLocalizedText(kBoxNumberTitle, "STEXT_BOXNUM_TITLE");
    // One flag picks both the range text and the stepper's limits, so the two cannot disagree.
    const bool largeBoxes = GerBoxMaxNum(m_printerID) == kLargeBoxMaximum;
    setLocalizedText(kBoxNumberRange, largeBoxes ? "STEXT_BOXNUM_RANGE29" : "STEXT_BOXNUM_RANGE9");
    m_port.setRange(sWindow, kBoxNumberSpin,
                    {kFirstBox, largeBoxes ? kLargeBoxMaximum : kSmallBoxMaximum});
    setLocalizedText(kSaveDataNameTitle, "STEXT_SAVE_DATANAME_TITLE");
    setLocalizedText(kPrintAlldataRecevedChk,
                     hasAutoDelete() ? "STEXT_ALLDATA_SAVE_PRINT" : "STEXT_ALLDATA_RECEVE_PRINT");
    setLocalizedText(kDefaultAlertDialogChk, "STEXT_DEFAULT_ALERTDIALOG");
    makeExpandMethodMenu();
}

void kEnvironmentSet::makeExpandMethodMenu() {
    dialogs::fillPopUpFromTable(m_port, sWindow, kExpandMethodPopup, *m_nsBundle, EXPANDMETHOD_MENU,
                                sizeof EXPANDMETHOD_MENU, {kNearestNeighbour, kBicubic});
}

void kEnvironmentSet::initControls() {
    // The window may have been fitted to another printer before.
    m_port.setHidden(sWindow, kOutputMethodGroupBox, !hasDisk());
    // Without the box the separators above and below it would meet; one is enough.
    m_port.setHidden(sWindow, kSeparator0, !hasDisk());
    m_port.setHidden(sWindow, kOutputMethodRow2, hasDisk() && !hasAutoDelete());
    // Only one cut applies: without a disk the whole box goes, and its height already includes the
    // radio rows.
    if (!hasDisk()) {
        shortenWindow(m_port.viewSize(sWindow, kOutputMethodGroupBox).height + kSpaceAboveGroupBox);
    } else if (!hasAutoDelete()) {
        shortenWindow(kRadioRowHeight);
    }
}

// The frame's origin is its lower-left corner, so y rises by what the height loses. With y 100 and
// height 400, a cut of 25 gives y 125 and height 375, and the top stays at 500.
void kEnvironmentSet::shortenWindow(double height) {
    ui::Rect frame = m_port.windowFrame(sWindow);
    frame.y += height;
    frame.height -= height;
    m_port.setWindowFrame(sWindow, frame);
}

// With automatic deletion the row equals the method's number. Without it, method 2 is shown in row
// 1, and method 1, which has no row, falls back to row 0, as does an unknown method.
int kEnvironmentSet::radioRowOfMethod(std::int32_t method) const {
    if (hasAutoDelete()) {
        return method == kMethodPrintAndDelete || method == kMethodBoxSave ? method : 0;
    }
    return method == kMethodBoxSave ? kBoxSaveRowWithoutAutoDelete : 0;
}

// The inverse of radioRowOfMethod(): without automatic deletion, row 1 answers method 2.
std::int32_t kEnvironmentSet::getJobOutputMethodRadioValue() const {
    const int row = m_port.selectedCell(sWindow, kOutputMethodRadio).value_or(ui::Cell{}).row;
    if (hasAutoDelete()) {
        return row;
    }
    switch (row) {
        case 0:
            return kMethodPrint;
        case kBoxSaveRowWithoutAutoDelete:
            return kMethodBoxSave;
        default:
            return row;
    }
}

void kEnvironmentSet::setControlValues() {
    ValueControls& controls = *m_controls;
    controls.sharpnessEditText.setIntValue(m_environments.sharpness);
    controls.sharpnessSpin.setIntValue(m_environments.sharpness);
    controls.sharpnessSlider.setIntValue(m_environments.sharpness);
    m_port.selectMenuTag(sWindow, kExpandMethodPopup, m_environments.expandMethod);
    m_port.setChecked(sWindow, kBackgroundPrintChk, m_environments.backgroundPrint != 0);
    m_port.setChecked(sWindow, kPrintAfterEndChk, m_environments.printAfterEnd != 0);
    m_port.selectCell(sWindow, kOutputMethodRadio,
                      {radioRowOfMethod(m_environments.jobOutputMethod), 0});
    controls.boxNumberEditText.setIntValue(m_environments.boxNumber);
    controls.boxNumberSpin.setIntValue(m_environments.boxNumber);
    m_port.setText(sWindow, kSaveDataNameEditText, m_environments.saveDataName.value_or(""));
    m_port.setChecked(sWindow, kPrintAlldataRecevedChk, m_environments.printAlldataReceved != 0);
    m_port.setChecked(sWindow, kDefaultAlertDialogChk, m_environments.defaultAlertDialog != 0);
    // Comes last because it reads the radio row selected above and may clear a check box set
    // above. Without automatic deletion, a record with method 2 and printAlldataReceved 1 ends up
    // shown with that box clear.
    setEnableDisable();
}

void kEnvironmentSet::setEnableDisable() {
    const bool boxSave = getJobOutputMethodRadioValue() == kMethodBoxSave;
    for (const char* text : {kBoxNumberTitle, kBoxNumberRange, kSaveDataNameTitle}) {
        m_port.setGreyText(sWindow, text, !boxSave);
    }
    for (const char* control : {kBoxNumberEditText, kBoxNumberSpin, kSaveDataNameEditText}) {
        m_port.setEnabled(sWindow, control, boxSave);
    }
    // Without automatic deletion a stored job is printed only once the whole of it is there.
    const bool lastDataChoice = !boxSave || hasAutoDelete();
    // The earlier state is not remembered, so going back to printing enables the box but leaves it
    // clear.
    if (!lastDataChoice) {
        m_port.setChecked(sWindow, kPrintAlldataRecevedChk, false);
    }
    m_port.setEnabled(sWindow, kPrintAlldataRecevedChk, lastDataChoice);
}

// Returning before the base class's ok() is what keeps the dialog open.
void kEnvironmentSet::ok() {
    if (!checkNotEmpty(m_controls->sharpnessEditText, kSharpnessEditText, 0)) {
        return;
    }
    // The disk is tested first because the copied record may select box storage even when the
    // radio is hidden. The checks stop at the first failure, so the user gets one alert at a time,
    // the name's before the box number's.
    if (hasDisk() && getJobOutputMethodRadioValue() == kMethodBoxSave &&
        (!checkSaveDataName() || !checkNotEmpty(m_controls->boxNumberEditText, kBoxNumberEditText,
                                                static_cast<int>(kFirstBox)))) {
        return;
    }
    kSubDialogBaseClass::ok();
}

// Looks at the text itself, since an integer value could not tell an empty field from a typed 0.
bool kEnvironmentSet::checkNotEmpty(myTextField& field, const char* name, int reset) {
    if (!m_port.text(sWindow, name).empty()) {
        return true;
    }
    kAlert_ZORVEX_common_V600_PS::showCriticalAlertFromKey(m_port, sWindow, *m_nsBundle,
                                                           kInvalidValueMessage, nullptr, 0);
    field.setIntValue(reset);
    field.getIntValue();  // the linked controls follow
    field.selectText();
    return false;
}

// An empty name is accepted. The limit counts encoded bytes, not characters: 20 characters of two
// bytes each take 40 and are refused.
bool kEnvironmentSet::checkSaveDataName() {
    const std::string name = m_port.text(sWindow, kSaveDataNameEditText);
    if (name.empty() ||
        KStr::CharBytesCheck(name, text_encoding::regionEncoding(kStat::Get_RegionCode()),
                             kSaveDataNameBytes) == 0) {
        return true;
    }
    kAlert_ZORVEX_common_V600_PS::showAlertFromErrCode(plugin_error_codes::kErrInputTextLong,
                                                       m_port, sWindow, *m_nsBundle, 0);
    m_port.selectText(sWindow, kSaveDataNameEditText);
    return false;
}

void kEnvironmentSet::readControlValues() {
    const ValueControls& controls = *m_controls;
    const std::int32_t method = getJobOutputMethodRadioValue();
    // For any other method the copy keeps the name and box number it had, so they are not lost
    // when the job is merely printed.
    if (hasDisk() && method == kMethodBoxSave) {
        m_environments.saveDataName = m_port.text(sWindow, kSaveDataNameEditText);
        m_environments.boxNumber = controls.boxNumberSpin.intValue();
    }
    m_environments.sharpness = controls.sharpnessSlider.intValue();
    // With no item selected the method already in the copy stays.
    if (const auto tag = m_port.selectedMenuTag(sWindow, kExpandMethodPopup)) {
        m_environments.expandMethod = *tag;
    }
    m_environments.backgroundPrint = m_port.isChecked(sWindow, kBackgroundPrintChk) ? 1 : 0;
    m_environments.printAfterEnd = m_port.isChecked(sWindow, kPrintAfterEndChk) ? 1 : 0;
    m_environments.printAlldataReceved = m_port.isChecked(sWindow, kPrintAlldataRecevedChk) ? 1 : 0;
    m_environments.defaultAlertDialog = m_port.isChecked(sWindow, kDefaultAlertDialogChk) ? 1 : 0;
    m_environments.jobOutputMethod = method;
}

void kEnvironmentSet::commitWorkingCopy() {
    *m_ioEnvironments = m_environments;
}

void kEnvironmentSet::takeDefaults(const UISave& defaults) {
    m_environments.sharpness = defaults.Sharpen;
    m_environments.expandMethod = defaults.ImageEnlargementMethod;
    m_environments.backgroundPrint = byteOf(defaults.Background);
    m_environments.printAfterEnd = byteOf(defaults.ClosePluginAfterPrinting);
    m_environments.jobOutputMethod = defaults.OutputMethod;
    m_environments.boxNumber = defaults.InboxNo;
    m_environments.printAlldataReceved = byteOf(defaults.PrintAfterReceptionIsComplete);
    // The export file name, if there is one, becomes the model's data name at once, without
    // waiting for OK. Without a model the copy keeps its name.
    if (cData != nullptr) {
        if (const auto exportName = cData->getExportFileName()) {
            cData->setSaveDataName(exportName);
        }
        m_environments.saveDataName = cData->saveDataName();
    }
}

void kEnvironmentSet::requestDefault() {
    const UISavePtr defaults(GetUIDefault(m_printerID));
    if (defaults == nullptr) {
        return;
    }
    // The order matters: the controls are filled from the new copy first, because
    // requestSharpness() reads the slider.
    takeDefaults(*defaults);
    setControlValues();
    requestSharpness();
}

// The model is set before the post, so an observer that reads it finds the new sharpness. The
// notification goes out even without a model.
void kEnvironmentSet::requestSharpness() {
    if (cData != nullptr) {
        cData->setSharpness(m_controls->sharpnessSlider.intValue());
    }
    cf::NotificationCenter::defaultCenter().post(kImageUpdateNotification);
}

std::optional<std::string> kEnvironmentSet::helpFileName(const PrinterFunction& function) const {
    return function.EnvironmentDLGHelp;
}

}  // namespace subdialogs
