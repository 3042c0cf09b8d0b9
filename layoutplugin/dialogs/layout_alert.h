// The layout plug-in's messages: application-modal alerts whose buttons are chosen by a style
// number. The message is the alert's informative text; its main text stays empty (but for an
// alert that sums up above its details). Every alert is titled with the plug-in's name, as its
// dialog is.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "ui/port.h"
#include "ui/strings.h"

namespace layout {

/// Style numbers of cAlert::showAlert.
inline constexpr int32_t kAlertQuestion = 0;      // question, Yes and No
inline constexpr int32_t kAlertInfoCancel = 1;    // informational, Cancel
inline constexpr int32_t kAlertWarningYesNo = 2;  // warning, Yes and No
inline constexpr int32_t kAlertInputError = 3;    // warning, Cancel: the dialog stays open
inline constexpr int32_t kAlertInfoYesNo2 = 4;    // informational, the second Yes and No
inline constexpr int32_t kAlertError = 5;         // critical, Cancel: every other error

/// The responses: the first button 1000, the second 1001.
inline constexpr int32_t kAlertFirstButton = ui::kAlertFirstButtonReturn;
inline constexpr int32_t kAlertSecondButton = ui::kAlertSecondButtonReturn;

class cAlert {
  public:
    /// Shows `message` with the buttons and alert style of `style` (another number: an
    /// informational alert with no button added, which the window system ends with its own OK);
    /// the window that was key before is made key again. Returns the response.
    static int32_t showAlert(ui::Port& port, const ui::Strings& strings, std::string_view message,
                             int32_t style);
    /// The same with the alert style and the first `buttonCount` of `buttonTitles`, as shown.
    static int32_t showCostomAlert(ui::Port& port, const ui::Strings& strings,
                                   std::string_view message, ui::AlertStyle viewStyle,
                                   int32_t buttonCount,
                                   const std::vector<std::string>& buttonTitles);
    /// The same with `summary` as the alert's main text and `details` below it.
    static int32_t showCostomAlert(ui::Port& port, const ui::Strings& strings,
                                   std::string_view summary, std::string_view details,
                                   ui::AlertStyle viewStyle, int32_t buttonCount,
                                   const std::vector<std::string>& buttonTitles);
};

}  // namespace layout
