#include "subdialogs/check_dialogs.h"

#include <optional>
#include <utility>

namespace subdialogs {
namespace {

constexpr char kMessageText[] = "messText";
constexpr char kIconView[] = "iconView";
constexpr char kNoDisplayBox[] = "noDisplayChk";
/// The note alert's icon among the plug-in's pictures.
constexpr char kNoteIcon[] = "note.tiff";

}  // namespace

kNoDisplayCheck::kNoDisplayCheck(ui::Port& port, std::string layout, std::string messageKey)
    : kSubDialogBaseClass(port, std::move(layout)), m_messageKey(std::move(messageKey)) {}

std::uint8_t kNoDisplayCheck::show(const ui::Strings& bundle) {
    m_NoDisplay = 0;
    return showDialog(bundle, std::nullopt, 0);
}

void kNoDisplayCheck::setControlString() {
    m_port.setText(sWindow, kOkButton, localized("STEXT_OK_BUTTON"));
    m_port.setText(sWindow, kCancelButton, localized("STEXT_CANCEL_BUTTON"));
    m_port.setText(sWindow, kNoDisplayBox, localized("STEXT_NEXT_NOTDISPLAY"));
    m_port.setText(sWindow, kMessageText, localized(m_messageKey));
}

void kNoDisplayCheck::initControls() {
    if (const std::optional<ui::RgbaImage> icon = m_port.loadPicture(kNoteIcon)) {
        // Centred in the view; the port's views count upward from their lower-left corner.
        const ui::Size view = m_port.viewSize(sWindow, kIconView);
        m_port.setMarkedPicture(sWindow, kIconView, {}, *icon,
                                {(view.width - icon->width) / 2, (view.height - icon->height) / 2});
    }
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
