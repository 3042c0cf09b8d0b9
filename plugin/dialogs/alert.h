// Application-modal alerts by text, by key and by plug-in error code.
//
// Each operation answers the alert's response: 1000 when OK ends it, 1001 when Cancel does.
// Texts by key come from `strings`, where a missing key shows as the key. The buttons are
// "STEXT_OK_BUTTON" and, only when the cancel flag is 1, "STEXT_CANCEL_BUTTON"; a question's
// first button names what it does instead (askBefore). Every alert is
// titled with the product's name, "STEXT_VER_FOR_PHOTOSHOP". When `window` is not empty it is made
// key again after the alert.
#pragma once

#include <cstdint>

#include "ui/port.h"
#include "ui/strings.h"

namespace dialogs {

/// The key of the product's name, which titles every alert and names the plug-in where it speaks
/// outside its windows.
inline constexpr char kProductNameKey[] = "STEXT_VER_FOR_PHOTOSHOP";

}  // namespace dialogs

class kAlert_ZORVEX_common_V600_PS {
  public:
    /// A critical alert with the texts as given.
    static std::int32_t showAlert(ui::Port& port, std::string_view window,
                                  const ui::Strings& strings, std::string_view message,
                                  std::string_view informative, std::uint8_t cancelFlag);
    /// A warning; a null informative key gives an empty informative text.
    static std::int32_t showAlertFromKey(ui::Port& port, std::string_view window,
                                         const ui::Strings& strings, const char* messageKey,
                                         const char* informativeKey, std::uint8_t cancelFlag);
    static std::int32_t showCriticalAlertFromKey(ui::Port& port, std::string_view window,
                                                 const ui::Strings& strings, const char* messageKey,
                                                 const char* informativeKey,
                                                 std::uint8_t cancelFlag);
    static std::int32_t showInfoAlertFromKey(ui::Port& port, std::string_view window,
                                             const ui::Strings& strings, const char* messageKey,
                                             const char* informativeKey, std::uint8_t cancelFlag);
    /// A question asked before an action: `message` with the question icon (or the caution icon
    /// given as `style`), the button `actionKey` saying what the answer does (1000) and
    /// "STEXT_CANCEL_BUTTON" (1001).
    static std::int32_t askBefore(ui::Port& port, std::string_view window,
                                  const ui::Strings& strings, std::string_view message,
                                  const char* actionKey,
                                  ui::AlertStyle style = ui::AlertStyle::question);
    /// Nothing for code 0 (answers 0); else the table's key and kind, with no informative text
    /// but for a file not found: what of the printer models' information is missing, and what
    /// to do.
    static std::int32_t showAlertFromErrCode(std::int64_t code, ui::Port& port,
                                             std::string_view window, const ui::Strings& strings,
                                             std::uint8_t cancelFlag);
    /// The alert of a print's result `code` with OK: as showAlertFromErrCode, with what the
    /// spooling framework told of a background print that did not go out below the message
    /// (dialogs::SpoolingNoticeText).
    static std::int32_t showPrintResultAlert(std::int64_t code, ui::Port& port,
                                             std::string_view window, const ui::Strings& strings);
};
