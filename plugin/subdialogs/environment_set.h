// The environment settings dialog: the settings that apply to the whole printing environment
// rather than to one image: sharpness, the enlargement method, background printing, closing the
// plug-in after printing, printing once the printer has the whole job, and, on printers with a
// disk, whether a job is printed, printed and deleted, or stored in a numbered box under a name;
// and a check box that shows every dismissed message again.
//
// The opener hands a record of its own; the dialog works on a copy and writes it back only on OK.
// Moving the sharpness sets the settings model's sharpness at once and posts
// kImageUpdateNotification, so that the preview follows; the opener puts its saved sharpness back
// into the model when the dialog is cancelled.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "common_data.h"
#include "dialogs/dialog_notifications.h"
#include "dialogs/value_controls.h"
#include "setting_groups.h"
#include "subdialogs/sub_dialog_base.h"
#include "ui/port.h"
#include "ui/strings.h"

namespace subdialogs {

/// Posted on the default centre, with no object, when the dialog changed the model's sharpness.
using dialogs::kImageUpdateNotification;

class kEnvironmentSet : public kSubDialogBaseClass {
  public:
    /// The window's layout and its controls' object names.
    static constexpr char kLayout[] = "PLEnvironmentSet";
    static constexpr char kSharpnessTitle[] = "sharpnessTitle";
    static constexpr char kSharpnessEditText[] = "sharpnessEditText";
    static constexpr char kSharpnessSpin[] = "sharpnessSpin";
    static constexpr char kSharpnessSlider[] = "sharpnessSlider";
    static constexpr char kSharpnessRange[] = "sharpnessRange";
    static constexpr char kExpandMethodTitle[] = "expandMethodTitle";
    static constexpr char kExpandMethodPopup[] = "expandMethodPopup";
    static constexpr char kBackgroundPrintChk[] = "backgroundPrintChk";
    static constexpr char kPrintAfterEndChk[] = "printAfterEndChk";
    static constexpr char kOutputMethodGroupBox[] = "outputMethodGroupBox";
    /// A radio matrix of three rows in one column; its cells are the buttons below.
    static constexpr char kOutputMethodRadio[] = "outputMethodRadio";
    static constexpr char kOutputMethodRow0[] = "outputMethodRow0";
    static constexpr char kOutputMethodRow1[] = "outputMethodRow1";
    static constexpr char kOutputMethodRow2[] = "outputMethodRow2";
    static constexpr char kBoxNumberTitle[] = "boxNumberTitle";
    static constexpr char kBoxNumberEditText[] = "boxNumberEditText";
    static constexpr char kBoxNumberSpin[] = "boxNumberSpin";
    static constexpr char kBoxNumberRange[] = "boxNumberRange";
    static constexpr char kSaveDataNameTitle[] = "saveDataNameTitle";
    static constexpr char kSaveDataNameEditText[] = "saveDataNameEditText";
    static constexpr char kPrintAlldataRecevedChk[] = "printAlldataRecevedChk";
    static constexpr char kDefaultAlertDialogChk[] = "defaultAlertDialogChk";
    static constexpr char kSeparator0[] = "separator0";
    static constexpr char kSeparator[] = "separator";
    static constexpr char kBoxinSeparator[] = "boxin_separator";

    /// Output methods.
    static constexpr std::int32_t kMethodPrint = 0;
    static constexpr std::int32_t kMethodPrintAndDelete = 1;
    static constexpr std::int32_t kMethodBoxSave = 2;
    /// The most bytes a stored job's name takes in the encoding of the user's region.
    static constexpr int kSaveDataNameBytes = 32;

    explicit kEnvironmentSet(ui::Port& port);
    ~kEnvironmentSet() override;

    /// Runs the dialog modally above the key window for the printer `printerShortName` of model
    /// `printerID`, which has a disk when `supportHDD` is not 0, over a copy of `*values`
    /// (its show-messages box always starts clear). `cData` (not owned) follows the sharpness
    /// while the dialog runs. True when OK stored the values into `*values`; false on Cancel,
    /// with `*values` untouched.
    bool show(const ui::Strings& bundle, std::optional<std::string> printerShortName,
              std::int32_t printerID, std::uint8_t supportHDD,
              kCommonDataClass_ZORVEX_common_V600_PS* cData, EnvironmentValues* values);

    /// The output method of the selected radio row.
    std::int32_t getJobOutputMethodRadioValue() const;

  protected:
    void setControlString() override;
    /// Fits the window to the printer: no disk, no output methods; no automatic deletion, no
    /// row for it.
    void initControls() override;
    /// Shows the working copy, and enables the box controls by its output method.
    void setControlValues() override;
    void readControlValues() override;
    void commitWorkingCopy() override;
    void takeDefaults(const UISave& defaults) override;
    std::optional<std::string> helpFileName(const PrinterFunction& function) const override;
    /// Refuses an empty sharpness or box number and a name that the region's encoding cannot
    /// hold in kSaveDataNameBytes, leaving the dialog open; else stores the values.
    void ok() override;
    /// Shows the model's default settings and hands their sharpness to the settings model.
    void requestDefault() override;

  private:
    struct ValueControls;

    void makeValueControls(const ui::Strings& bundle);
    void makeExpandMethodMenu();
    /// Makes the window `height` shorter, its top edge in place.
    void shortenWindow(double height);
    /// The radio row that shows `method`.
    int radioRowOfMethod(std::int32_t method) const;
    void setEnableDisable();
    void requestSharpness();
    /// Whether the data name fits; after the alert, with the name selected, when it does not.
    bool checkSaveDataName();
    /// Whether the field `name` holds a value; after the alert, with `reset` shown in it and its
    /// links and the field selected, when it is empty.
    bool checkNotEmpty(myTextField& field, const char* name, int reset);
    bool hasAutoDelete() const { return m_autoDelete != 0; }
    bool hasDisk() const { return m_SupportHDD != 0; }

    EnvironmentValues* m_ioEnvironments = nullptr;
    EnvironmentValues m_environments;
    std::uint8_t m_SupportHDD = 0;
    std::uint8_t m_autoDelete = 0;
    kCommonDataClass_ZORVEX_common_V600_PS* cData = nullptr;
    std::unique_ptr<ValueControls> m_controls;
};

}  // namespace subdialogs
