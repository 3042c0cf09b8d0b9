/*
 * Fills and reads the two roll paper dialogs within the run that the base class drives. Each show
 * method tests its record pointers, copies the records into members and calls showDialog, which
 * calls back the overrides here: texts, then menus, then the selections. The menus have to be
 * filled before a selection can find its item, and filling them needs m_printerID and m_noFrame,
 * which are set earlier in the same run. Edits stay in m_rollPaperWidth and m_rollOptions until
 * commitWorkingCopy writes them through the kept pointers, so the caller's records must outlive
 * the run.
 */
#include "subdialogs/roll_dialogs.h"

#include <utility>

#include "dialogs/pop_up_menus.h"
#include "helpers/pop_menu.h"
#include "loaders/model_atlas_loader.h"
#include "paper/paper_lists.h"
#include "paper/paper_size.h"
#include "printer/printer_function.h"
#include "subdialogs/dialog_icon.h"

namespace subdialogs {
namespace {

constexpr int kFirstItem = 0;

}  // namespace

kRollWidthDialog::kRollWidthDialog(ui::Port& port, std::string layout)
    : kSubDialogBaseClass(port, std::move(layout)) {}

// The menu data belongs to the dialog: it is kept after a run and given up here, or when the next
// run builds its own list.
kRollWidthDialog::~kRollWidthDialog() {
    KMenu::DisposeMenuData(&m_rollPaper_menuList);
}

// Dereferences `width` without a test, so the show methods turn a null record away first. The
// pointer is kept for commitWorkingCopy.
void kRollWidthDialog::takeRollWidth(std::uint8_t noFrame, RollWidthValues* width) {
    m_noFrame = noFrame;
    m_ioRollPaperWidth = width;
    m_rollPaperWidth = *width;
}

void kRollWidthDialog::initRollPaperList() {
    // Disposes of an earlier run's list, since the model or the borderless flag may differ this
    // time.
    KMenu::DisposeMenuData(&m_rollPaper_menuList);
    if (KMenu::NewMenuData(&m_rollPaper_menuList) != 0) {
        return;
    }
    ConstructRollPaperWidthList(m_printerID, m_noFrame, m_rollPaper_menuList);
}

void kRollWidthDialog::makeRollPaperMenu() {
    m_port.clearMenu(sWindow, kRollPaperWidthMenu);
    dialogs::fillPopUpFromMenuData(m_port, sWindow, kRollPaperWidthMenu, m_rollPaper_menuList);
}

void kRollWidthDialog::initControls() {
    initRollPaperList();
    makeRollPaperMenu();
}

// The fallback changes the menu, not the working copy; the first width reaches the record when OK
// reads the menu back. With a stored identifier of 7 and a list of 3 and 5, item 0 is selected and
// OK stores 3 with its width.
void kRollWidthDialog::setControlValues() {
    if (!m_port.selectMenuTag(sWindow, kRollPaperWidthMenu, m_rollPaperWidth.rollPaperWidthID)) {
        m_port.selectMenuIndex(sWindow, kRollPaperWidthMenu, kFirstItem);
    }
}

void kRollWidthDialog::readControlValues() {
    if (const auto tag = m_port.selectedMenuTag(sWindow, kRollPaperWidthMenu)) {
        setRollPaperWidthID(*tag);
    }
}

// Sets identifier and width together so that the two cannot disagree; both the menu's choice and
// the defaults come through here.
void kRollWidthDialog::setRollPaperWidthID(std::int32_t rollPaperWidthID) {
    m_rollPaperWidth.rollPaperWidthID = rollPaperWidthID;
    m_rollPaperWidth.rollPaperWidth = GetQDXAMediaWidthValue(rollPaperWidthID);
}

void kRollWidthDialog::commitWorkingCopy() {
    *m_ioRollPaperWidth = m_rollPaperWidth;
}

kRollPaperOption::kRollPaperOption(ui::Port& port) : kRollWidthDialog(port, kLayout) {}

std::uint8_t kRollPaperOption::show(const ui::Strings& bundle,
                                    std::optional<std::string> printerShortName,
                                    std::int32_t printerID, std::uint8_t noFrame,
                                    RollWidthValues* width, RollOptionValues* options) {
    // Both pointers are tested before either is copied, as the lines below dereference them. The
    // answer 0 is the same as for Cancel.
    if (width == nullptr || options == nullptr) {
        return 0;
    }
    takeRollWidth(noFrame, width);
    m_ioRollOptions = options;
    m_rollOptions = *options;
    return showDialog(bundle, std::move(printerShortName), printerID);
}

void kRollPaperOption::setControlString() {
    m_port.setTitle(sWindow, localized("STEXT_ROLLOPTION_CAP"));
    setLocalizedText(kOkButton, "STEXT_OK_BUTTON");
    setLocalizedText(kCancelButton, "STEXT_CANCEL_BUTTON");
    setLocalizedText(kDefaultButton, "STEXT_DEFAULT_BUTTON");
    setLocalizedText(kRollPaperWidthTitle, "STEXT_ROLLWIDTH_TITLE");
    setLocalizedText(kAutoCutTitle, "STEXT_AUTOCUT_TITLE");
    setLocalizedText(kNoPrintWhiteSkipChk, "STEXT_NOPRINT_WS");
}

void kRollPaperOption::initControls() {
    kRollWidthDialog::initControls();
    makeAutoCutMenu();
}

void kRollPaperOption::makeAutoCutMenu() {
    dialogs::fillPopUpFromTable(m_port, sWindow, kAutoCutMenu, *m_nsBundle, AUTOCUT_MENU,
                                sizeof AUTOCUT_MENU, {kAutoCutPanel, kAutoCutLinePrint});
    const ui::MenuPath cutLine{kAutoCutLinePrint};
    // The item is a copy, so the changed flag takes effect only through setMenuItem. With
    // m_noFrame 0 the cut line is enabled, with 1 it is greyed out; the flag is set again on each
    // run.
    if (std::optional<ui::MenuItem> item = m_port.menuItem(sWindow, kAutoCutMenu, cutLine)) {
        item->enabled = m_noFrame == 0;
        m_port.setMenuItem(sWindow, kAutoCutMenu, cutLine, *item);
    }
}

void kRollPaperOption::setControlValues() {
    kRollWidthDialog::setControlValues();
    m_port.selectMenuTag(sWindow, kAutoCutMenu, m_rollOptions.autoCut);
    // Any value but 0 shows as ticked, and reading the box gives 1 or 0: a stored 5 comes back
    // from OK as 1.
    m_port.setChecked(sWindow, kNoPrintWhiteSkipChk, m_rollOptions.conservePaper != 0);
}

void kRollPaperOption::readControlValues() {
    kRollWidthDialog::readControlValues();
    if (const auto tag = m_port.selectedMenuTag(sWindow, kAutoCutMenu)) {
        m_rollOptions.autoCut = *tag;
    }
    m_rollOptions.conservePaper = m_port.isChecked(sWindow, kNoPrintWhiteSkipChk) ? 1 : 0;
}

void kRollPaperOption::commitWorkingCopy() {
    kRollWidthDialog::commitWorkingCopy();
    *m_ioRollOptions = m_rollOptions;
}

// A RollPaperWidth of 0 means that the defaults name no width, and the model's default roll is
// looked up instead. This changes the working copies alone; requestDefault then shows them, and
// Cancel still drops them.
void kRollPaperOption::takeDefaults(const UISave& defaults) {
    setRollPaperWidthID(defaults.RollPaperWidth != 0 ? defaults.RollPaperWidth
                                                     : Load_GetDafaultRollWithQDXAID(m_printerID));
    m_rollOptions.autoCut = defaults.AutomaticCutting;
    m_rollOptions.conservePaper = defaults.ConservePaper != 0 ? 1 : 0;
}

// Replaces the base action, which looks the page up through helpFileName; this class does not
// override that method, so the base action would find no page.
void kRollPaperOption::requestHelp() {
    openPrinterHelp(&PrinterFunction::RollOptionDLGHelp);
}

kRollWidthSelect::kRollWidthSelect(ui::Port& port) : kRollWidthDialog(port, kLayout) {}

std::uint8_t kRollWidthSelect::show(const ui::Strings& bundle,
                                    std::optional<std::string> printerShortName,
                                    std::int32_t printerID, std::uint8_t noFrame,
                                    RollWidthValues* width) {
    if (width == nullptr) {
        return 0;
    }
    takeRollWidth(noFrame, width);
    return showDialog(bundle, std::move(printerShortName), printerID);
}

void kRollWidthSelect::setControlString() {
    m_port.setTitle(sWindow, localized("STEXT_ROLLWIDTHSELECT_CAP"));
    setLocalizedText(kOkButton, "STEXT_OK_BUTTON");
    setLocalizedText(kCancelButton, "STEXT_CANCEL_BUTTON");
    setLocalizedText(kRollPaperWidthTitle, "STEXT_ROLLWIDTH_TITLE");
    setLocalizedText(kMessageView, "STEXT_ROLLWIDTHSELECT_TITLE");
}

// The base call builds the width menu; without it the dialog would come up with nothing to choose
// from.
void kRollWidthSelect::initControls() {
    showDialogIcon(m_port, sWindow, kIconView, kNoteIcon);
    kRollWidthDialog::initControls();
}

}  // namespace subdialogs
