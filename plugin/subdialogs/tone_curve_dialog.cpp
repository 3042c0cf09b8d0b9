/*
 * Runs the modal editing of the tone curves and keeps four holders of them in step: the caller's
 * record, the working copy, the curve view's editor and the settings model. show takes the working
 * copy, and setControlValues loads it into the view. From then on the view leads: actions and
 * notifications change its selected point, and commit reads the points back, writes them to the
 * model and asks for a new preview. Only ok writes to the caller's record. The window's handlers
 * exist only when the layout loaded, and the point's controls must exist before any value is
 * shown.
 */
#include "subdialogs/tone_curve_dialog.h"

#include <algorithm>
#include <utility>

#include "cf/folders.h"
#include "dialogs/alert.h"
#include "dialogs/dialog_notifications.h"
#include "dialogs/pop_up_menus.h"
#include "dialogs/value_controls.h"
#include "helpers/pop_menu.h"
#include "imaging/spline/spline_errors.h"
#include "settings/ui_setting.h"
#include "subdialogs/subdialogs_internal.h"
#include "subdialogs/tone_curve_file.h"

namespace subdialogs {
namespace {

/// The channels of the colour modes: all colours, red, green and blue.
constexpr dialogs::MenuKeyRange kColourChannels{0, 3};
// A range of one key, since its first and last are both the grey channel. requestDefault walks the
// same ranges, so they also decide which curves the defaults replace.
constexpr dialogs::MenuKeyRange kMonochromeChannels{kToneGreyChannel, kToneGreyChannel};
constexpr ui::Range kValueRange{0, kToneCurveTop};

}  // namespace

/// The selected point's input and output, each a field linked to its stepper.
struct kToneCurve::ValueControls {
    // Members are built in the order they are declared, so each field receives the address of a
    // stepper that is not yet constructed. A field's constructor may keep that pointer but must
    // not use it.
    ValueControls(ui::Port& port, const std::string& window, const ui::Strings& strings)
        : inputEText(port, window, kInputEText, strings, &inputStepper, nullptr),
          inputStepper(port, window, kInputStepper, &inputEText, nullptr),
          outputEText(port, window, kOutputEText, strings, &outputStepper, nullptr),
          outputStepper(port, window, kOutputStepper, &outputEText, nullptr) {}

    toneTextField inputEText;
    myStepper inputStepper;
    toneTextField outputEText;
    myStepper outputStepper;
};

// Without a loaded layout the curve view stays null and no action is set. The handlers hold a bare
// `this`, so the destructor has to take them back.
kToneCurve::kToneCurve(ui::Port& port) : kSubDialogBaseClass(port, kLayout) {
    if (loaded()) {
        toneCurveView = std::make_unique<kToneCurveView>(m_port, sWindow, kCurveView);
        toneCurveView->awakeFromNib();
        m_port.onAction(sWindow, kChannelPopup, [this] { requestChannel(); });
        m_port.onAction(sWindow, kCurveSaveButton, [this] { requestToneCurveSave(); });
        m_port.onAction(sWindow, kCurveLoadButton, [this] { requestToneCurveLoad(); });
    }
}

// The observers go first, so that no notification can reach an object whose controls are already
// gone. The three window actions are then cleared because they captured `this` and the port may
// outlive the dialog.
kToneCurve::~kToneCurve() {
    m_observers.clear();
    m_controls.reset();
    if (loaded()) {
        m_port.onAction(sWindow, kChannelPopup, nullptr);
        m_port.onAction(sWindow, kCurveSaveButton, nullptr);
        m_port.onAction(sWindow, kCurveLoadButton, nullptr);
    }
}

std::uint8_t kToneCurve::show(const ui::Strings& bundle,
                              std::optional<std::string> printerShortName, std::int32_t printerID,
                              ToneCurveValues* values, std::int32_t colorMode,
                              kCommonDataClass_ZORVEX_common_V600_PS* model) {
    // Checked before anything is stored, so a refused call leaves the previous state as it was.
    if (values == nullptr || model == nullptr) {
        return 0;
    }
    // The pointer is kept until ok writes through it, so the caller's record must live as long as
    // the dialog runs. Edits go to the copy in m_toneValues.
    m_ioToneValues = values;
    m_toneValues = *values;
    m_colorMode = colorMode;
    cData = model;
    if (loaded()) {
        // Built before showDialog, because showCurrentPoint and refillEmptyFields use m_controls
        // without a null test.
        makeValueControls(bundle);
        observe();
    }
    return showDialog(bundle, std::move(printerShortName), printerID);
}

void kToneCurve::makeValueControls(const ui::Strings& bundle) {
    m_controls.reset();  // its controls let go of their events first
    m_controls = std::make_unique<ValueControls>(m_port, sWindow, bundle);
    // Each control reports through the same method; the Sender value tells it which control's
    // number to read and whether that number is an input or an output.
    m_controls->inputStepper.awakeFromNib([this] { requestStepper(Sender::inputStepper); });
    m_controls->inputEText.awakeFromNib([this] { requestStepper(Sender::inputField); });
    m_controls->outputStepper.awakeFromNib([this] { requestStepper(Sender::outputStepper); });
    m_controls->outputEText.awakeFromNib([this] { requestStepper(Sender::outputField); });
}

void kToneCurve::observe() {
    auto& center = cf::NotificationCenter::defaultCenter();
    // Dropping the earlier observers keeps a second show from registering twice, which would
    // commit every change twice. The observers stay registered after show returns, until the next
    // show or the destructor.
    m_observers.clear();
    m_observers.push_back(center.addObserver(kChangeToneCurveNotification, nullptr,
                                             [this](const auto&) { changeToneCurveView(); }));
    m_observers.push_back(center.addObserver(toneTextField::kValidateToneCurveNotification, nullptr,
                                             [this](const auto&) { validateToneCurve(); }));
}

// Opening

void kToneCurve::setControlString() {
    m_port.setTitle(sWindow, localized("STEXT_TONECURVE_CAP"));
    setLocalizedText(kOkButton, "STEXT_OK_BUTTON");
    setLocalizedText(kCancelButton, "STEXT_CANCEL_BUTTON");
    setLocalizedText(kDefaultButton, "STEXT_DEFAULT_BUTTON");
    setLocalizedText(kCurveLoadButton, "STEXT_TONECURVE_LOAD");
    setLocalizedText(kCurveSaveButton, "STEXT_TONECURVE_SAVE");
    setLocalizedText(kChannelTitle, "STEXT_CHANNEL_TITLE");
    setLocalizedText(kInputTitle, "STEXT_TONEINPUT_TITLE");
    setLocalizedText(kOutputTitle, "STEXT_TONEOUTPUT_TITLE");
    setLocalizedText(kInputRange, "STEXT_TONERANGE_TEXT");
    setLocalizedText(kOutputRange, "STEXT_TONERANGE_TEXT");
    makeChannelMenu();
}

void kToneCurve::makeChannelMenu() {
    if (monochrome()) {
        dialogs::fillPopUpFromTable(m_port, sWindow, kChannelPopup, *m_nsBundle,
                                    TONE_CHANNEL_MONO_MENU, sizeof TONE_CHANNEL_MONO_MENU,
                                    kMonochromeChannels);
    } else {
        dialogs::fillPopUpFromTable(m_port, sWindow, kChannelPopup, *m_nsBundle,
                                    TONE_CHANNEL_COLOR_MENU, sizeof TONE_CHANNEL_COLOR_MENU,
                                    kColourChannels);
    }
}

void kToneCurve::initControls() {
    m_port.setRange(sWindow, kInputStepper, kValueRange);
    m_port.setRange(sWindow, kOutputStepper, kValueRange);
    // The channel the record names is not the one opened.
    m_toneValues.channel = monochrome() ? kToneGreyChannel : kToneMasterChannel;
    // selectedChannel reads the channel back from this pop-up, so the choice must be made before
    // setControlValues runs. requestDefault keeps the same order.
    m_port.selectMenuTag(sWindow, kChannelPopup, m_toneValues.channel);
    m_port.setEnabled(sWindow, kChannelPopup, !monochrome());
}

void kToneCurve::setControlValues() {
    ToneCurveEditor& view = toneCurveView->editor();
    for (std::int32_t c = 0; c < kToneChannelCount; ++c) {
        // A channel that came with fewer points than its selection selects its last point.
        std::int32_t& selected = m_toneValues.selectedPoint[c];
        // With 3 points and a selection of 5 this gives 2. With a count of 0 the upper bound is
        // held at 0, so std::clamp never gets a bound below its lower one.
        selected = std::clamp(selected, 0, std::max(m_toneValues.pointCount[c] - 1, 0));
        // A count the editor does not accept leaves the channel with the points it already had.
        // The spline may also leave points out, which is why the values below come from the view
        // and not from m_toneValues.
        view.setPointData(c, m_toneValues.pointCount[c], m_toneValues.x[c], m_toneValues.y[c],
                          selected);
        const ToneChannel& shown = view.channel(c);
        const auto point = static_cast<std::size_t>(shown.m_ui_index);
        const std::int32_t input = shown.m_PointX[point];
        const std::int32_t output = shown.m_PointY[point];
        // Both calls are needed, as each moves the selected point using the other stored value.
        // For a point at (128, 140) and a former output of 0, the first call asks for (128, 0) and
        // the second for (128, 140).
        view.setInputCurve(input, c);
        view.setOutputCurve(output, c);
    }
    const std::int32_t channel = selectedChannel();
    view.setChannel(channel);
    showCurrentPoint(channel);
}

void kToneCurve::requestHelp() {
    openPrinterHelp(&PrinterFunction::ToneCurveDLGHelp);
}

// The selected point

std::int32_t kToneCurve::selectedChannel() const {
    return m_port.selectedMenuTag(sWindow, kChannelPopup).value_or(kToneMasterChannel);
}

// Takes the channel's current input and output, not its point list; after a refused move these
// still hold the value that was asked for. Stepper and field are set together so that they agree.
void kToneCurve::showCurrentPoint(std::int32_t channel) {
    const ToneCurveEditor& view = toneCurveView->editor();
    const std::int32_t input = view.getInputCurve(channel);
    const std::int32_t output = view.getOutputCurve(channel);
    m_controls->inputStepper.setIntValue(input);
    m_controls->inputEText.setIntValue(input);
    m_controls->outputStepper.setIntValue(output);
    m_controls->outputEText.setIntValue(output);
}

// Restores the channel's last current value to the field and its stepper, so that an emptied field
// is not applied as a number. ok uses the answer to keep the window open.
bool kToneCurve::refillEmptyFields() {
    const ToneCurveEditor& view = toneCurveView->editor();
    const std::int32_t channel = selectedChannel();
    bool refilled = false;
    if (m_port.text(sWindow, kInputEText).empty()) {
        m_controls->inputStepper.setIntValue(view.getInputCurve(channel));
        m_controls->inputEText.setIntValue(view.getInputCurve(channel));
        refilled = true;
    }
    if (m_port.text(sWindow, kOutputEText).empty()) {
        m_controls->outputStepper.setIntValue(view.getOutputCurve(channel));
        m_controls->outputEText.setIntValue(view.getOutputCurve(channel));
        refilled = true;
    }
    return refilled;
}

// Only as many entries as the channel has points are overwritten; those beyond the count keep
// their earlier values.
void kToneCurve::readPointsFromView() {
    for (std::int32_t c = 0; c < kToneChannelCount; ++c) {
        toneCurveView->editor().getPointData(c, &m_toneValues.pointCount[c], m_toneValues.x[c],
                                             m_toneValues.y[c]);
    }
}

// The view's points replace those in the working copy, so new curves must be loaded into the view
// before this is called. The model is written before the post, so a listener that reads it finds
// the new curves.
void kToneCurve::commit() {
    readPointsFromView();
    cData->setToneCurveAllValues(m_toneValues);
    cf::NotificationCenter::defaultCenter().post(dialogs::kImageUpdateNotification);
}

// The order matters: setInputCurve stores the value even when the move is refused, and
// roundInputCurve works from that stored value, not from its argument. Between neighbours at 60
// and 120, an input of 130 is refused and becomes 119.
bool kToneCurve::applyInput(std::int32_t input, std::int32_t channel) {
    ToneCurveEditor& view = toneCurveView->editor();
    if (view.setInputCurve(input, channel) == kSsplOk) {
        return false;
    }
    view.roundInputCurve(input, channel);
    return true;
}

// Actions

void kToneCurve::requestStepper(Sender sender) {
    refillEmptyFields();
    ToneCurveEditor& view = toneCurveView->editor();
    const std::int32_t channel = selectedChannel();
    std::int32_t code = kSsplOk;
    switch (sender) {
        case Sender::inputStepper:
            // A refused value is rounded; the rounding reaches the model through the view's
            // notification.
            if (applyInput(m_controls->inputStepper.intValue(), channel)) {
                return;
            }
            break;
        case Sender::inputField:
            // A refused typed input is neither rounded nor committed here; validateToneCurve does
            // that. Until then the refused value stays the channel's current input, so moving the
            // output is tried with it too.
            code = view.setInputCurve(m_controls->inputEText.intValue(), channel);
            break;
        case Sender::outputStepper:
            code = view.setOutputCurve(m_controls->outputStepper.intValue(), channel);
            break;
        case Sender::outputField:
            code = view.setOutputCurve(m_controls->outputEText.intValue(), channel);
            break;
    }
    // After an accepted stepper input `code` still has its starting value, so that case commits
    // here as well.
    if (code == kSsplOk) {
        commit();
    }
}

// Reads the field rather than the stepper, since the text may hold a value the stepper has not
// taken. The answer of applyInput is not needed, because the commit follows in either case.
void kToneCurve::validateToneCurve() {
    refillEmptyFields();
    applyInput(m_controls->inputEText.intValue(), selectedChannel());
    commit();
}

void kToneCurve::changeToneCurveView() {
    showCurrentPoint(selectedChannel());
    commit();
}

void kToneCurve::requestChannel() {
    ToneCurveEditor& view = toneCurveView->editor();
    // The pop-up already names the new channel while the view still shows the old one. Asking the
    // view therefore applies the pending input to the channel it was entered for, before the
    // switch.
    if (applyInput(m_controls->inputStepper.intValue(), view.getChannel())) {
        commit();
    }
    const std::int32_t channel = selectedChannel();
    view.setChannel(channel);
    showCurrentPoint(channel);
}

void kToneCurve::ok() {
    const bool refilled = refillEmptyFields();
    const std::int32_t channel = selectedChannel();
    const bool refused = applyInput(m_controls->inputStepper.intValue(), channel);
    if (refused) {
        commit();
    }
    // A corrected value keeps the dialog open, so that the user sees it before accepting; pressing
    // OK again then closes it.
    if (refilled || refused) {
        return;
    }
    // The model already holds the curves; the caller's record takes them now.
    m_toneValues.channel = channel;
    readPointsFromView();
    *m_ioToneValues = m_toneValues;
    m_selOK = 1;
    m_port.stopModal(sWindow, 0);
}

void kToneCurve::requestDefault() {
    const UISavePtr defaults(GetUIDefault(m_printerID));
    if (defaults == nullptr) {
        return;
    }
    // The defaults pass through a temporary model that converts them into curve values, so the
    // real model stays unchanged until the commit below.
    kCommonDataClass_ZORVEX_common_V600_PS scratch;
    scratch.convertFromUISaveToneCurves(*defaults);
    ToneCurveValues defaultCurves;
    scratch.getToneCurveAllValues(&defaultCurves);
    const dialogs::MenuKeyRange taken = monochrome() ? kMonochromeChannels : kColourChannels;
    // Colour modes replace channels 0 to 3 and keep grey; the monochrome mode replaces channel 4
    // alone and keeps the colour curves.
    for (std::int32_t c = taken.first; c <= taken.last; ++c) {
        m_toneValues.pointCount[c] = defaultCurves.pointCount[c];
        m_toneValues.selectedPoint[c] = defaultCurves.selectedPoint[c];
        std::copy_n(defaultCurves.x[c], kModelCurvePoints, m_toneValues.x[c]);
        std::copy_n(defaultCurves.y[c], kModelCurvePoints, m_toneValues.y[c]);
    }
    // Puts the pop-up back on the mode's first channel, which setControlValues then shows. The
    // commit comes last because it reads the points from the view.
    initControls();
    setControlValues();
    commit();
}

// Files

void kToneCurve::requestToneCurveSave() {
    // A value still being typed is applied first.
    cf::NotificationCenter::defaultCenter().post(toneTextField::kValidateToneCurveNotification);
    const std::optional<std::string> path =
        m_port.runSavePanel(cf::Folders::home().string(), localized("TONEPCV_FILENAME"));
    if (!path) {
        return;
    }
    // The validation above ends in commit, which brought the view's points into m_toneValues, the
    // record written here.
    const std::int32_t code = saveToneCurveFile(*path, m_toneValues, monochrome());
    kAlert_ZORVEX_common_V600_PS::showAlertFromErrCode(code, m_port, sWindow, *m_nsBundle,
                                                       kNoCancel);
}

void kToneCurve::requestToneCurveLoad() {
    const std::optional<std::string> path = m_port.runOpenPanel(cf::Folders::home().string());
    if (!path) {
        return;
    }
    // Parsing works on a copy, so a file that fails partway leaves the working copy, the view and
    // the model unchanged. Whatever the parser does not set keeps its present value.
    ToneCurveValues loaded = m_toneValues;
    const std::optional<std::string> text = readToneCurveFile(*path);
    if (!text || !parseToneCurveText(*text, monochrome(), loaded)) {
        kAlert_ZORVEX_common_V600_PS::showCriticalAlertFromKey(
            m_port, sWindow, *m_nsBundle, kToneCurveFileError, nullptr, kNoCancel);
        return;
    }
    m_toneValues = loaded;
    // The view must take the loaded curves before the commit; otherwise commit would read the old
    // points back over them.
    setControlValues();
    commit();
}

}  // namespace subdialogs
