/*
 * Lets the user pick one of two black inks in a pop-up and keeps the answer for getInkKind. Two
 * values carry the state: the pop-up is filled from and read into a working value, which becomes
 * the answer only when the base class's dialog commits it.
 */
#include "subdialogs/ink_select.h"

#include <utility>

#include "dialogs/pop_up_menus.h"
#include "helpers/pop_menu.h"

namespace subdialogs {

kInkSelect::kInkSelect(ui::Port& port) : kSubDialogBaseClass(port, kLayout) {}

std::uint8_t kInkSelect::show(const ui::Strings& bundle,
                              std::optional<std::string> printerShortName, std::int32_t printerID,
                              std::int32_t inkType) {
    // Both values start from the given ink system, so Cancel leaves getInkKind with what the
    // caller passed.
    m_inkType = inkType;
    m_shownInkType = inkType;
    return showDialog(bundle, std::move(printerShortName), printerID);
}

void kInkSelect::setControlString() {
    m_port.setTitle(sWindow, localized("STEXT_INKCHANGE_CAP"));
    setLocalizedText(kOkButton, "STEXT_OK_BUTTON");
    setLocalizedText(kCancelButton, "STEXT_CANCEL_BUTTON");
    setLocalizedText(kDefaultButton, "STEXT_DEFAULT_BUTTON");
    setLocalizedText(kInkSelectText, "STEXT_INKSELECT_TEXT");
    setLocalizedText(kInkKindTitle, "STEXT_INKKIND_TITLE");
    makeInkKindMenu();
}

void kInkSelect::makeInkKindMenu() {
    dialogs::fillPopUpFromTable(m_port, sWindow, kInkKindPopup, *m_nsBundle, INK_KIND_MENU,
                                sizeof INK_KIND_MENU, {kPhotoBlackItem, kMatteBlackItem});
}

void kInkSelect::setControlValues() {
    // Ink systems and menu tags are numbered differently: system 3 selects tag 2, and any other
    // code, such as 0, selects tag 1.
    m_port.selectMenuTag(sWindow, kInkKindPopup,
                         m_shownInkType == kMatteBlack ? kMatteBlackItem : kPhotoBlackItem);
}

void kInkSelect::readControlValues() {
    switch (m_port.selectedMenuTag(sWindow, kInkKindPopup).value_or(0)) {
        case kPhotoBlackItem:
            m_shownInkType = kPhotoBlack;
            break;
        case kMatteBlackItem:
            m_shownInkType = kMatteBlack;
            break;
        default:
            break;  // no item of the table: the ink system stays
    }
}

void kInkSelect::commitWorkingCopy() {
    m_inkType = m_shownInkType;
}

// Changes the working value alone, so Defaults followed by Cancel still keeps the earlier answer.
void kInkSelect::takeDefaults(const UISave& defaults) {
    m_shownInkType = defaults.InkSystem;
}

std::optional<std::string> kInkSelect::helpFileName(const PrinterFunction& function) const {
    return function.InkChangeDLGHelp;
}

}  // namespace subdialogs
