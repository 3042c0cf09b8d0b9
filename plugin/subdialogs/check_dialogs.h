// The two confirmations with a do-not-show-again box: closing the print dialog, and printing with
// a version 4 ICC profile. Both are one dialog that differs only in its layout and its message.
// Beside them the check before a print that asks the second when the print's profiles need it.
#pragma once

#include <cstdint>
#include <string>

#include "common_data.h"
#include "subdialogs/sub_dialog_base.h"
#include "ui/port.h"
#include "ui/strings.h"

namespace subdialogs {

inline constexpr char kCloseCheckLayout[] = "PLCloseCheck";
inline constexpr char kICCV4CheckLayout[] = "PLICCV4Check";

/// A message with the note icon, a do-not-show-again box, OK and Cancel.
class kNoDisplayCheck : public kSubDialogBaseClass {
  public:
    /// Runs the dialog with the plug-in's texts `bundle`, the box unchecked: 1 for OK, 0 for
    /// Cancel.
    std::uint8_t show(const ui::Strings& bundle);
    /// The box's state when OK was pressed (1 checked); 0 after Cancel.
    std::uint8_t getNoDisplayValue() const { return m_NoDisplay; }

  protected:
    kNoDisplayCheck(ui::Port& port, std::string layout, std::string messageKey);

  private:
    void setControlString() override;
    void initControls() override;
    void readControlValues() override;

    const std::string m_messageKey;
    std::uint8_t m_NoDisplay = 0;
};

/// Asks before the print dialog, the window `printDialog`, closes: it comes up over that window.
class kCloseCheck final : public kNoDisplayCheck {
  public:
    kCloseCheck(ui::Port& port, std::string printDialog);
};

/// Warns that the image's or the display's profile is an ICC version 4 profile.
class kICCV4Check final : public kNoDisplayCheck {
  public:
    explicit kICCV4Check(ui::Port& port);
};

/// Before a print matched through the plug-in's own engine with an output profile: 1 when the
/// print must not start, because the output profile (or, proofing, the proof profile) is of
/// version 4 and the user declined the warning; else 0.
std::uint8_t checkPrintProfileVersion(ui::Port& port, const ui::Strings& bundle,
                                      kCommonDataClass_ZORVEX_common_V600_PS& model);
/// The warning of a version 4 profile: 1 to go on at once when the model says not to show it,
/// else the answer of kICCV4Check, whose do-not-show box goes into the model when accepted.
std::uint8_t showICCV4Message(ui::Port& port, const ui::Strings& bundle,
                              kCommonDataClass_ZORVEX_common_V600_PS& model);

}  // namespace subdialogs
