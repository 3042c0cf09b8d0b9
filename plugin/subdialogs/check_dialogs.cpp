/*
 * Shows confirmations with a do-not-show-again box and decides before a print whether the one
 * about version 4 profiles is needed. kNoDisplayCheck does the work of both dialogs, and its
 * subclasses only supply a layout and a message key. checkPrintProfileVersion() looks at the model
 * and asks through showICCV4Message(), which skips the dialog once the model holds the box's flag.
 * The two functions answer in opposite senses: 1 from the message means go on, 1 from the check
 * means stop.
 */
#include "subdialogs/check_dialogs.h"

#include <utility>

#include "profiles/profile_check.h"
#include "profiles/profile_menu.h"
#include "subdialogs/dialog_icon.h"

namespace subdialogs {
namespace {

constexpr char kMessageText[] = "messText";
constexpr char kIconView[] = "iconView";
constexpr char kNoDisplayBox[] = "noDisplayChk";
constexpr std::int32_t kConvertEngineOwn = 1;
constexpr std::uint8_t kGoOn = 0;
constexpr std::uint8_t kStop = 1;

// A missing path counts as not version 4, and versions above kProfileVersion4 count as well.
bool isVersion4(const std::optional<std::string>& path) {
    return path && ProfileVersionCheck(path->c_str()) >= kProfileVersion4;
}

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

kCloseCheck::kCloseCheck(ui::Port& port, std::string printDialog)
    : kNoDisplayCheck(port, kCloseCheckLayout, "MESS_END_TEXT") {
    centreOver(std::move(printDialog));
}

kICCV4Check::kICCV4Check(ui::Port& port)
    : kNoDisplayCheck(port, kICCV4CheckLayout, "MESS_ICCV4_TEXT") {}

std::uint8_t checkPrintProfileVersion(ui::Port& port, const ui::Strings& bundle,
                                      kCommonDataClass_ZORVEX_common_V600_PS& model) {
    // Without an output profile the check ends here, even when proofing, so the proof profile is
    // not looked at.
    if (model.colorMode() != color_modes::kProfile || model.convertEngine() != kConvertEngineOwn ||
        !model.outputProfilePath()) {
        return kGoOn;
    }
    if (isVersion4(model.outputProfilePath()) ||
        (model.proof() != 0 && isVersion4(model.proofProfilePath()))) {
        return showICCV4Message(port, bundle, model) == 1 ? kGoOn : kStop;
    }
    return kGoOn;
}

std::uint8_t showICCV4Message(ui::Port& port, const ui::Strings& bundle,
                              kCommonDataClass_ZORVEX_common_V600_PS& model) {
    if (model.notICCv4Dialog() != 0) {
        return 1;
    }
    kICCV4Check check(port);
    const std::uint8_t answer = check.show(bundle);
    // The box is stored only with OK; ticking it and then cancelling leaves the model as it was,
    // and the warning comes again next time.
    if (answer == 1) {
        model.setNotICCv4Dialog(check.getNoDisplayValue());
    }
    return answer;
}

}  // namespace subdialogs
