// The two roll paper dialogs of the page setup: the roll options (the roll width, the automatic
// cut, and whether blank areas are skipped instead of printed) and the roll width alone, asked with
// a message and the note icon when the page setup needs one from the user.
//
// Both list the roll widths that the printer model supports, with borderless printing only those
// it prints without margins, and work on a copy of the caller's records that goes back only on OK.
// A stored width that the list lacks selects the first listed width, so that OK always answers a
// width of the list; OK takes the width from the model's tables again, even when it did not
// change. With no width listed (the model-information bundle cannot answer) OK leaves the roll
// width as it was.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "helpers/kmenu.h"
#include "setting_groups.h"
#include "subdialogs/sub_dialog_base.h"
#include "ui/port.h"
#include "ui/strings.h"

namespace subdialogs {

/// What both roll dialogs share: the menu of the model's roll widths and the roll width record.
class kRollWidthDialog : public kSubDialogBaseClass {
  public:
    static constexpr char kRollPaperWidthTitle[] = "rollPaperWidthTitle";
    static constexpr char kRollPaperWidthMenu[] = "rollPaperWidthMenu";

  protected:
    kRollWidthDialog(ui::Port& port, std::string layout);
    ~kRollWidthDialog() override;

    /// Takes the borderless flag and the caller's record, of which the dialog works on a copy.
    void takeRollWidth(std::uint8_t noFrame, RollWidthValues* width);
    /// The model's roll widths (only the borderless ones when borderless printing is on) as menu
    /// data: each entry the width's name with its identifier as first value; none when the menu
    /// data cannot be made.
    void initRollPaperList();
    /// One item per named entry of the menu data, tagged with its identifier; empty without data.
    void makeRollPaperMenu();
    /// Lists the widths in the menu.
    void initControls() override;
    /// Selects the working copy's width, or the first listed when the menu lacks it.
    void setControlValues() override;
    /// Takes the selected width into the working copy; with none selected it stays as it is.
    void readControlValues() override;
    /// The width `rollPaperWidthID` with its width from the model's tables.
    void setRollPaperWidthID(std::int32_t rollPaperWidthID);
    void commitWorkingCopy() override;

    MenuDataArray m_rollPaper_menuList = nullptr;
    RollWidthValues* m_ioRollPaperWidth = nullptr;
    RollWidthValues m_rollPaperWidth;
    std::uint8_t m_noFrame = 0;
};

/// The roll options dialog: roll width, automatic cut and skipping blank areas, with Defaults and
/// Help.
class kRollPaperOption : public kRollWidthDialog {
  public:
    static constexpr char kLayout[] = "PLRollPaperOption";
    static constexpr char kAutoCutTitle[] = "autoCutTitle";
    static constexpr char kAutoCutMenu[] = "autoCutMenu";
    static constexpr char kNoPrintWhiteSkipChk[] = "noPrintWhiteSkipChk";

    /// The automatic cuts, the tags of the cut menu.
    static constexpr std::int32_t kAutoCutPanel = 1;
    static constexpr std::int32_t kAutoCutNone = 2;
    static constexpr std::int32_t kAutoCutLinePrint = 3;

    explicit kRollPaperOption(ui::Port& port);

    /// Runs the dialog modally above the key window for the printer `printerShortName` of model
    /// `printerID`, borderless when `noFrame` is not 0, over copies of `*width` and `*options`: 1
    /// when OK stored both records, else 0 with both untouched (also without records).
    std::uint8_t show(const ui::Strings& bundle, std::optional<std::string> printerShortName,
                      std::int32_t printerID, std::uint8_t noFrame, RollWidthValues* width,
                      RollOptionValues* options);

  protected:
    void setControlString() override;
    /// The widths and the cuts.
    void initControls() override;
    void setControlValues() override;
    void readControlValues() override;
    void commitWorkingCopy() override;
    /// The default width (the model's default roll width when the defaults name none), cut and
    /// blank-area choice.
    void takeDefaults(const UISave& defaults) override;
    /// Opens the model's page of the roll options; nothing when the model has no capability
    /// record.
    void requestHelp() override;

  private:
    /// The three cuts; a cut line cannot be chosen with borderless printing.
    void makeAutoCutMenu();

    RollOptionValues* m_ioRollOptions = nullptr;
    RollOptionValues m_rollOptions;
};

/// The roll width dialog: a message, the note icon and the roll width, with OK and Cancel only.
class kRollWidthSelect : public kRollWidthDialog {
  public:
    static constexpr char kLayout[] = "PLRollWidthSelect";
    static constexpr char kMessageView[] = "messageView";
    static constexpr char kIconView[] = "iconView";

    explicit kRollWidthSelect(ui::Port& port);

    /// Runs the dialog modally above the key window for model `printerID`, borderless when
    /// `noFrame` is not 0, over a copy of `*width`: 1 when OK stored the record, else 0 with it
    /// untouched (also without a record).
    std::uint8_t show(const ui::Strings& bundle, std::optional<std::string> printerShortName,
                      std::int32_t printerID, std::uint8_t noFrame, RollWidthValues* width);

  protected:
    void setControlString() override;
    /// The note icon and the widths.
    void initControls() override;
};

}  // namespace subdialogs
