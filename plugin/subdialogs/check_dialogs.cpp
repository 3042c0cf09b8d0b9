#include "subdialogs/check_dialogs.h"

#include <utility>

#include "subdialogs/dialog_icon.h"

namespace subdialogs {
namespace {

constexpr char kMessageText[] = "messText";
constexpr char kIconView[] = "iconView";
constexpr char kNoDisplayBox[] = "noDisplayChk";

}  // namespace

kNoDisplayCheck::kNoDisplayCheck(ui::Port& port, std::string layout, std::string messageKey)
    : kSubDialogBaseClass(port, std::move(layout)), m_messageKey(std::move(messageKey)) {}

std::uint8_t kNoDisplayCheck::show(const ui::Strings& bundle) {
    m_NoDisplay = 0;
    return showDialog(bundle, std::nullopt, 0);
}

void kNoDisplayCheck::setControlString() {
    setLocalizedText(kOkButton, "STEXT_OK_BUTTON");
    setLocalizedText(kCancelButton, "STEXT_CANCEL_BUTTON");
    setLocalizedText(kNoDisplayBox, "STEXT_NEXT_NOTDISPLAY");
    setLocalizedText(kMessageText, m_messageKey);
}

void kNoDisplayCheck::initControls() {
    showDialogIcon(m_port, sWindow, kIconView, kNoteIcon);
    m_port.setChecked(sWindow, kNoDisplayBox, m_NoDisplay != 0);
}

void kNoDisplayCheck::readControlValues() {
    m_NoDisplay = m_port.isChecked(sWindow, kNoDisplayBox) ? 1 : 0;
}

kCloseCheck::kCloseCheck(ui::Port& port)
    : kNoDisplayCheck(port, kCloseCheckLayout, "MESS_END_TEXT") {}

kICCV4Check::kICCV4Check(ui::Port& port)
    : kNoDisplayCheck(port, kICCV4CheckLayout, "MESS_ICCV4_TEXT") {}

}  // namespace subdialogs
