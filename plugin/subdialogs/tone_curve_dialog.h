// The tone-curve dialog: one curve for all colours and one each for red, green and blue in the
// colour modes, one grey curve in the monochrome mode, shaped with the mouse in the curve view or
// typed as the selected point's input and output.
//
// Every change goes to the settings model at once and asks the preview to follow, so the model
// holds the edited curves while the dialog is open. OK hands the curves to the caller's record;
// Cancel answers 0, and the opener puts its own copy of the curves back into the model and asks
// the preview to redraw. The curves can be saved to a small text file and loaded from one.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "cf/notification_center.h"
#include "common_data.h"
#include "setting_groups.h"
#include "subdialogs/sub_dialog_base.h"
#include "subdialogs/tone_curve_editor_view.h"
#include "ui/port.h"
#include "ui/strings.h"

namespace subdialogs {

class kToneCurve : public kSubDialogBaseClass {
  public:
    /// The window's layout and its controls' object names.
    static constexpr char kLayout[] = "PLToneCurve";
    static constexpr char kChannelTitle[] = "channelTitle";
    static constexpr char kChannelPopup[] = "channelPopup";
    static constexpr char kInputTitle[] = "inputTitle";
    static constexpr char kInputEText[] = "inputEText";
    static constexpr char kInputRange[] = "inputRange";
    static constexpr char kInputStepper[] = "inputStepper";
    static constexpr char kOutputTitle[] = "outputTitle";
    static constexpr char kOutputEText[] = "outputEText";
    static constexpr char kOutputRange[] = "outputRange";
    static constexpr char kOutputStepper[] = "outputStepper";
    static constexpr char kCurveLoadButton[] = "curveLoadButton";
    static constexpr char kCurveSaveButton[] = "curveSaveButton";
    static constexpr char kCurveView[] = "toneCurveView";

    /// The string-table key of the message shown when a file cannot be loaded.
    static constexpr char kToneCurveFileError[] = "MESS_MSG_ERR_TONE_CURVE_FILE";

    explicit kToneCurve(ui::Port& port);
    ~kToneCurve() override;

    /// Runs the dialog modally above the key window for the printer `printerShortName` of model
    /// `printerID`, over a copy of `*values`, in the settings' colour mode `colorMode`, writing
    /// every change to `cData` (not owned). 1 when OK stored the curves into `*values`; 0 on
    /// Cancel, with `*values` untouched (the model then still holds the edits).
    std::uint8_t show(const ui::Strings& bundle, std::optional<std::string> printerShortName,
                      std::int32_t printerID, ToneCurveValues* values, std::int32_t colorMode,
                      kCommonDataClass_ZORVEX_common_V600_PS* cData);

  protected:
    void setControlString() override;
    /// Chooses the channel: grey alone in the monochrome mode, else all colours.
    void initControls() override;
    /// Loads the working copy into the curve view and shows the selected channel's point.
    void setControlValues() override;
    void ok() override;
    /// The interface defaults of the printer's curves (in a colour mode the grey curve stays).
    void requestDefault() override;
    /// Opens the dialog's help page; nothing when the model has no capability record.
    void requestHelp() override;

  private:
    struct ValueControls;
    /// The four controls of the selected point, as they send their actions.
    enum class Sender { inputStepper, inputField, outputStepper, outputField };

    bool monochrome() const { return m_colorMode == color_modes::kMonochromePhoto; }
    std::int32_t selectedChannel() const;
    void makeChannelMenu();
    void makeValueControls(const ui::Strings& bundle);
    void observe();

    /// Shows the view's current input and output of the channel in the steppers and fields.
    void showCurrentPoint(std::int32_t channel);
    /// Refills an emptied field from the view; true when one was empty.
    bool refillEmptyFields();
    /// Reads the five channels' points back from the view into the working copy.
    void readPointsFromView();
    /// Writes the working copy, with the view's points, to the settings model and asks the
    /// preview to redraw.
    void commit();
    /// Applies `input` to the selected point of `channel`, rounding a refused value: true when the
    /// view refused it.
    bool applyInput(std::int32_t input, std::int32_t channel);

    // Actions and observers.
    void requestChannel();
    void requestStepper(Sender sender);
    void requestToneCurveSave();
    void requestToneCurveLoad();
    void changeToneCurveView();
    void validateToneCurve();

    ToneCurveValues* m_ioToneValues = nullptr;
    ToneCurveValues m_toneValues;
    std::int32_t m_colorMode = 0;
    kCommonDataClass_ZORVEX_common_V600_PS* cData = nullptr;
    std::unique_ptr<kToneCurveView> toneCurveView;
    std::unique_ptr<ValueControls> m_controls;
    std::vector<cf::NotificationCenter::Observer> m_observers;
};

}  // namespace subdialogs
