/*
 * Turns given texts, string keys or plug-in error codes into one modal alert and hands back the
 * port's response. The public operations pass through shared steps: runByKey and runByCode look up
 * the texts, run adds the OK and Cancel buttons, and present shows the alert and returns the focus
 * to the window. askBefore goes to present directly, because its first button has a text of its
 * own. No state is kept between calls; port, window and strings come in with each one.
 */
#include "dialogs/alert.h"

#include <string>
#include <vector>

#include "dialogs/error_codes.h"
#include "dialogs/model_information_text.h"
#include "dialogs/spooling_notice.h"

namespace {

constexpr std::uint8_t kCancelFlagTwoButtons = 1;
constexpr char kOkKey[] = "STEXT_OK_BUTTON";
constexpr char kCancelKey[] = "STEXT_CANCEL_BUTTON";

// Runs an alert of the texts and buttons titled with the product's name, then makes `window`
// key again.
std::int32_t present(ui::Port& port, std::string_view window, const ui::Strings& strings,
                     ui::AlertStyle style, std::string message, std::string informative,
                     std::vector<std::string> buttons) {
    const ui::Alert alert{style, std::move(message), std::move(informative), std::move(buttons),
                          strings.text(dialogs::kProductNameKey)};
    // The window is made key only after this returns, when the alert no longer holds the focus.
    const std::int32_t response = port.runAlert(alert);
    if (!window.empty()) {
        port.makeKey(window);
    }
    return response;
}

std::int32_t run(ui::Port& port, std::string_view window, const ui::Strings& strings,
                 ui::AlertStyle style, std::string message, std::string informative,
                 std::uint8_t cancelFlag) {
    // The confirming button comes first and Cancel second, the same order as in askBefore, so that
    // 1000 and 1001 mean the same for both kinds of alert.
    std::vector<std::string> buttons{strings.text(kOkKey)};
    if (cancelFlag == kCancelFlagTwoButtons) {
        buttons.push_back(strings.text(kCancelKey));
    }
    return present(port, window, strings, style, std::move(message), std::move(informative),
                   std::move(buttons));
}

// The two null keys are handled differently: a null message key is looked up as an empty key,
// while a null informative key skips the lookup, because a failed lookup would put the key itself
// on the screen.
std::int32_t runByKey(ui::Port& port, std::string_view window, const ui::Strings& strings,
                      ui::AlertStyle style, const char* messageKey, const char* informativeKey,
                      std::uint8_t cancelFlag) {
    return run(port, window, strings, style, strings.text(messageKey ? messageKey : ""),
               informativeKey ? strings.text(informativeKey) : std::string(), cancelFlag);
}

// The alert of the plug-in error code `code`, with `informative` below its message; nothing for
// code 0 (answers 0).
std::int32_t runByCode(ui::Port& port, std::string_view window, const ui::Strings& strings,
                       std::int64_t code, std::string informative, std::uint8_t cancelFlag) {
    const auto alert = dialogs::ErrorAlertForCode(code);
    // Without an entry no alert runs and `informative` is dropped. The answer 0 differs from 1000
    // and 1001, so a caller can tell that nobody was asked; the window is not made key either.
    if (!alert) {
        return 0;
    }
    return run(port, window, strings, alert->style, strings.text(alert->messageKey),
               std::move(informative), cancelFlag);
}

}  // namespace

// The texts are shown without a lookup, so the caller passes them already localized. They are
// copied, because the alert owns its strings.
std::int32_t kAlert_ZORVEX_common_V600_PS::showAlert(ui::Port& port, std::string_view window,
                                                     const ui::Strings& strings,
                                                     std::string_view message,
                                                     std::string_view informative,
                                                     std::uint8_t cancelFlag) {
    return run(port, window, strings, ui::AlertStyle::critical, std::string(message),
               std::string(informative), cancelFlag);
}

// Differs from the critical and informational variants below only in the style it hands to
// runByKey; key lookup, null handling and buttons are the same for the three.
std::int32_t kAlert_ZORVEX_common_V600_PS::showAlertFromKey(ui::Port& port, std::string_view window,
                                                            const ui::Strings& strings,
                                                            const char* messageKey,
                                                            const char* informativeKey,
                                                            std::uint8_t cancelFlag) {
    return runByKey(port, window, strings, ui::AlertStyle::warning, messageKey, informativeKey,
                    cancelFlag);
}

std::int32_t kAlert_ZORVEX_common_V600_PS::showCriticalAlertFromKey(
    ui::Port& port, std::string_view window, const ui::Strings& strings, const char* messageKey,
    const char* informativeKey, std::uint8_t cancelFlag) {
    return runByKey(port, window, strings, ui::AlertStyle::critical, messageKey, informativeKey,
                    cancelFlag);
}

std::int32_t kAlert_ZORVEX_common_V600_PS::showInfoAlertFromKey(
    ui::Port& port, std::string_view window, const ui::Strings& strings, const char* messageKey,
    const char* informativeKey, std::uint8_t cancelFlag) {
    return runByKey(port, window, strings, ui::AlertStyle::informational, messageKey,
                    informativeKey, cancelFlag);
}

// Takes no cancel flag, since a question needs a way to decline: Cancel is there in every case.
// The informative text stays empty, so `message` has to carry the whole question.
std::int32_t kAlert_ZORVEX_common_V600_PS::askBefore(ui::Port& port, std::string_view window,
                                                     const ui::Strings& strings,
                                                     std::string_view message,
                                                     const char* actionKey, ui::AlertStyle style) {
    return present(port, window, strings, style, std::string(message), std::string(),
                   {strings.text(actionKey), strings.text(kCancelKey)});
}

// Style and message come from the entry for the code; only the informative text is decided here.
// Code 0 passes through runByCode as well and shows nothing.
std::int32_t kAlert_ZORVEX_common_V600_PS::showAlertFromErrCode(std::int64_t code, ui::Port& port,
                                                                std::string_view window,
                                                                const ui::Strings& strings,
                                                                std::uint8_t cancelFlag) {
    // The needed file is the printer models' information: the alert says which part is missing.
    return runByCode(port, window, strings, code,
                     code == dialogs::kErrFileNotFound
                         ? dialogs::MissingModelInformationText(strings)
                         : std::string(),
                     cancelFlag);
}

// What the spooling framework told takes precedence: with a notice, runByCode is called directly
// and the text on missing model information is not added, even for kErrFileNotFound. Without one,
// the alert is that of showAlertFromErrCode. The cancel flag is 0 both ways, so the user gets OK
// alone.
std::int32_t kAlert_ZORVEX_common_V600_PS::showPrintResultAlert(std::int64_t code, ui::Port& port,
                                                                std::string_view window,
                                                                const ui::Strings& strings) {
    std::string notice = dialogs::SpoolingNoticeText(code);
    // Moving the notice is sound because emptiness is tested first and only one branch is
    // evaluated.
    return notice.empty() ? showAlertFromErrCode(code, port, window, strings, 0)
                          : runByCode(port, window, strings, code, std::move(notice), 0);
}
