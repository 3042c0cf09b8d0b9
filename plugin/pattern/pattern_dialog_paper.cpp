// The test-pattern dialog's paper: the paper source and output paper menus, the choices in them
// and the output size text.
#include <cstdio>

#include "dialogs/alert.h"
#include "dialogs/common_function.h"
#include "helpers/unit_conversion.h"
#include "paper/paper_lists.h"
#include "paper/paper_size.h"
#include "paper/paper_source.h"
#include "pattern/pattern_axes.h"
#include "pattern/pattern_dialog.h"
#include "pattern/pattern_internal.h"

namespace pattern {
namespace {

/// Paper identifiers from here up are the user's own papers.
constexpr std::int32_t kFirstUserPaper = 30000;
/// The output paper taken when neither the pattern's nor the print dialog's paper is offered.
constexpr std::int32_t kFallbackPaperTag = 2;
/// The cassette's papers are the model's only.
constexpr std::int32_t kCassette = 2;
/// The roll whose limits bound the sheet's length.
constexpr std::uint16_t kRollSource = 512;

/// The model's unit setting for inches; every other one shows millimetres.
constexpr std::uint16_t kUnitInch = 4;
// Paper sizes are held in tenths of a millimetre, so a width of 2100 is shown as 210.0.
constexpr double kTenthsPerMillimetre = 10.0;
// What mm2inch returns is divided by this before it is shown with two decimals, so a result of 827
// reads 8.27.
constexpr double kHundredthsPerInch = 100.0;
/// The user papers' sizes are compared with the limits after this factor.
constexpr std::uint32_t kUserPaperLimitScale = 10;

constexpr char kCutPaperMessage[] = "MESS_MSG_ERR_CUT_PAPER_PATTERN";

// One row of a menu-data list, as entryAt reads it. The name is a bare pointer that nothing here
// frees, so take a string copy of it before the list it came from is disposed of.
struct PaperEntry {
    const char* name = nullptr;
    std::int32_t identifier = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;
    bool enabled = true;
};

// Indexes in this code count from 0 while GetMenuData counts from 1, hence the added 1: index 0
// reads row 1. Callers keep the index below menuDataCount.
PaperEntry entryAt(MenuDataArray list, std::int32_t index) {
    PaperEntry entry;
    KMenu::GetMenuData(list, &entry.name, &entry.identifier, &entry.width, &entry.height,
                       &entry.enabled, index + 1);
    return entry;
}

// The precision is passed at run time through "%.*f". The size given to snprintf cuts an overlong
// number short instead of letting it run past the buffer.
std::string formatted(double value, int decimals) {
    char text[32];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    return text;
}

}  // namespace

// The list is built for the medium current at the time of the call, so it has to be rebuilt after
// a medium change, and before makePaperSourceMenu, which only reads it.
void kPatternUI::initPaperSourceList() {
    KMenu::DisposeMenuData(&m_paperSourceList);
    KMenu::NewMenuData(&m_paperSourceList);
    ConstructFeedList(m_cData->getMediaData(), m_printerID, m_cfBundle, m_cData->mediumID(), 0,
                      m_paperSourceList);
}

// Skipped entries make a menu position differ from the list index. Sources are therefore selected
// and read back by tag, which is the identifier, and never looked up in the list by position.
void kPatternUI::makePaperSourceMenu() {
    m_port.clearMenu(sWindow, kPaperSourcePopup);
    const std::int32_t count = menuDataCount(m_paperSourceList);
    for (std::int32_t index = 0; index < count; ++index) {
        const PaperEntry entry = entryAt(m_paperSourceList, index);
        // The 3 mm manual feed is never a pattern's source.
        if (entry.identifier == kPaperSourceManual3mm || entry.name == nullptr) {
            continue;
        }
        m_port.addMenuItem(sWindow, kPaperSourcePopup,
                           patternMenuItem(entry.name, entry.identifier, entry.enabled));
    }
}

// When the menu offers the recorded source, nothing else is touched: the output papers are not
// rebuilt on that path. Only a replaced source runs paperSourceChanged.
void kPatternUI::selectPaperSourceMenu() {
    if (m_port.selectMenuTag(sWindow, kPaperSourcePopup, m_patternSetting.paperSource)) {
        return;
    }
    // A source the menu does not offer gives way to the manual feed, as far as the medium takes it.
    m_patternSetting.paperSource =
        validatePaperSource(m_cData->getMediaData(), m_cData->mediumID(), kPaperSourceManual);
    if (!m_port.selectMenuTag(sWindow, kPaperSourcePopup, m_patternSetting.paperSource)) {
        // No source of the medium is offered (no database answered): the first one offered, so
        // that the record never holds a source the menu does not show.
        m_port.selectMenuIndex(sWindow, kPaperSourcePopup, 0);
        // With an empty menu there is no selected tag, and the source validated above stays in the
        // record.
        m_patternSetting.paperSource = m_port.selectedMenuTag(sWindow, kPaperSourcePopup)
                                           .value_or(m_patternSetting.paperSource);
    }
    // The source must be final here, because the output papers are built from it. No alert is
    // asked for, since the user did not pick this source.
    paperSourceChanged(false);
}

// Takes the user's pick from the source menu. A menu without a selection falls back to the
// recorded source, which then counts as no change.
void kPatternUI::requestPaperSource() {
    const std::int32_t chosen =
        m_port.selectedMenuTag(sWindow, kPaperSourcePopup).value_or(m_patternSetting.paperSource);
    if (chosen == m_patternSetting.paperSource) {
        return;
    }
    // The flag is up only while the dependent menus are rebuilt, and down again before the preview
    // is made.
    m_makingMenus = true;
    m_patternSetting.paperSource = chosen;
    paperSourceChanged(true);
    m_makingMenus = false;
    doMakePatternImage();
}

// The order matters: the list is built from the recorded source, the menu from the list, and the
// selection goes by position in both. Selecting before the rebuild would pick a row of the
// previous source's papers. `withMessage` only decides whether a lost paper raises an alert.
void kPatternUI::paperSourceChanged(bool withMessage) {
    savePaperCheckBoxExclusion(true);
    patternSizeMenuExclusion();
    m_view->setPaperSource(m_patternSetting.paperSource);
    initOutPutPaperList();
    makeOutPutPaperMenu();
    selectOutPutPaperMenu(withMessage);
}

// The model's papers come first, then those user papers that fit the source's limits. The cassette
// returns before the user papers are looked at.
void kPatternUI::initOutPutPaperList() {
    KMenu::DisposeMenuData(&m_outPutPaperList);
    KMenu::NewMenuData(&m_outPutPaperList);
    const std::int32_t source = m_patternSetting.paperSource;
    ConstructOutPutPaperList(m_printerID, source, m_outPutPaperList);
    if (source == kCassette) {
        return;
    }
    std::uint32_t maxHeight = 0;
    std::uint32_t minHeight = 0;
    std::uint32_t maxWidth = 0;
    std::uint32_t minWidth = 0;
    // The limits start at zero, so if the call leaves them unset, only a paper of 0 by 0 would
    // pass the test below.
    GetSupportSize(m_printerID, static_cast<std::uint16_t>(source), &maxHeight, &minHeight,
                   &maxWidth, &minWidth);
    MenuDataArray custom = m_cData->getCustomPaper();
    const std::int32_t count = menuDataCount(custom);
    for (std::int32_t index = 0; index < count; ++index) {
        const PaperEntry entry = entryAt(custom, index);
        // A height of 2970 is compared as 29700, and both limits are inclusive. A negative size
        // wraps to a huge unsigned number here, which is harmless because the condition tests the
        // signed values first.
        const auto height = static_cast<std::uint32_t>(entry.height) * kUserPaperLimitScale;
        const auto width = static_cast<std::uint32_t>(entry.width) * kUserPaperLimitScale;
        if (entry.height >= 0 && entry.width >= 0 && height >= minHeight && height <= maxHeight &&
            width >= minWidth && width <= maxWidth) {
            KMenu::AddMenuData(m_outPutPaperList, entry.name, entry.identifier, entry.width,
                               entry.height, entry.enabled ? 1 : 0);
        }
    }
}

std::string kPatternUI::paperDimension(std::uint32_t tenthsOfMillimetre) const {
    if (m_cData->unit() == kUnitInch) {
        return formatted(
                   mm2inch(static_cast<std::int32_t>(tenthsOfMillimetre)) / kHundredthsPerInch, 2) +
               localized("STEXT_UNIT_INCH");
    }
    return formatted(tenthsOfMillimetre / kTenthsPerMillimetre, 1) + localized("STEXT_UNIT_MM");
}

// Every entry is added, even one without a name, so a popup position equals the index in
// m_outPutPaperList. selectOutPutPaperMenu and requestUseWidth rely on this; skipping an entry
// here would make them take the wrong paper.
void kPatternUI::makeOutPutPaperMenu() {
    m_port.clearMenu(sWindow, kUseWidthPopup);
    const bool japanese = dialogs::kCommonFunction::checkJapaneseLanguage(m_cfBundle);
    const std::int32_t count = menuDataCount(m_outPutPaperList);
    for (std::int32_t index = 0; index < count; ++index) {
        const PaperEntry entry = entryAt(m_outPutPaperList, index);
        // A paper named A4 of 2100 by 2970 in millimetres becomes "A4 (210.0", the unit, the times
        // sign text, "297.0", the unit and ")". Japanese adds a label before each number.
        std::string title = std::string(entry.name == nullptr ? "" : entry.name) + " (";
        if (japanese) {
            title += localized("STEXT_WIDTH");
        }
        title += paperDimension(static_cast<std::uint32_t>(entry.width)) + " " +
                 localized("STEXT_X") + " ";
        if (japanese) {
            title += localized("STEXT_HEIGHT");
        }
        title += paperDimension(static_cast<std::uint32_t>(entry.height)) + ")";
        m_port.addMenuItem(
            sWindow, kUseWidthPopup,
            patternMenuItem(dialogs::kCommonFunction::changePriodForString(*m_nsBundle, title),
                            entry.identifier, entry.enabled));
    }
}

// Below kFirstUserPaper the identifier alone decides, and size and name are ignored. From there up
// the name is looked for instead, and the first entry bearing it settles the matter: with "Banner"
// recorded as 3000 by 9000 but listed as 3000 by 8000, the result is -1 and no later entry is
// tried. A user paper without a recorded name is never found.
std::int32_t kPatternUI::returnGetOutPutPaperIndex(std::int32_t identifier, std::uint32_t width,
                                                   std::uint32_t height,
                                                   const std::optional<std::string>& name) const {
    const std::int32_t count = menuDataCount(m_outPutPaperList);
    for (std::int32_t index = 0; index < count; ++index) {
        const PaperEntry entry = entryAt(m_outPutPaperList, index);
        if (identifier < kFirstUserPaper) {
            if (entry.identifier == identifier) {
                return index;
            }
            continue;
        }
        if (entry.name != nullptr && name && *name == entry.name) {
            const bool sameSize = static_cast<std::uint32_t>(entry.width) == width &&
                                  static_cast<std::uint32_t>(entry.height) == height;
            return sameSize ? index : -1;
        }
    }
    return -1;
}

// Identifier, size and name are written together because returnGetOutPutPaperIndex needs them to
// agree when it looks the paper up again. The index must lie within the list.
void kPatternUI::takeOutputPaperEntry(std::int32_t index) {
    const PaperEntry entry = entryAt(m_outPutPaperList, index);
    m_patternSetting.useWidth = entry.identifier;
    m_patternSetting.paperWSize = static_cast<std::uint32_t>(entry.width);
    m_patternSetting.paperHSize = static_cast<std::uint32_t>(entry.height);
    m_patternSetting.paperSizeName = menuDataString(entry.name);
}

// Tries the recorded paper, then the print dialog's, then the fallback paper, then the first
// entry. If the recorded paper is found, only the popup and the Print button change; a replacement
// is also written to the record and passed to the view.
void kPatternUI::selectOutPutPaperMenu(bool withMessage) {
    const PatternUISettings& s = m_patternSetting;
    const std::int32_t found =
        returnGetOutPutPaperIndex(s.useWidth, s.paperWSize, s.paperHSize, s.paperSizeName);
    const std::int32_t count = menuDataCount(m_outPutPaperList);
    m_printable = count > 0;
    m_port.setEnabled(sWindow, kPrintButton, m_printable);
    if (found >= 0) {
        m_port.selectMenuIndex(sWindow, kUseWidthPopup, found);
        return;
    }
    // This comes before the test for an empty list, so the alert also appears when no paper is
    // left at all.
    if (withMessage) {
        kAlert_ZORVEX_common_V600_PS::showCriticalAlertFromKey(
            m_port, sWindow, *m_nsBundle, kCutPaperMessage, nullptr, kNoCancel);
    }
    if (count == 0) {
        // Nothing to choose: the record keeps its paper, and Print stays off.
        return;
    }
    std::int32_t width = 0;
    std::int32_t height = 0;
    m_cData->getPaperSize(&width, &height);
    std::int32_t index =
        returnGetOutPutPaperIndex(m_cData->paperSizeID(), static_cast<std::uint32_t>(width),
                                  static_cast<std::uint32_t>(height), m_cData->getPaperSizeName());
    if (index < 0) {
        // The returned index counts from 1, so 1 is taken off; a result of 0 becomes -1 and leads
        // to the first entry.
        index = KMenu::GetMenuIndexFromValue(m_outPutPaperList, kFallbackPaperTag, 0) - 1;
    }
    if (index < 0) {
        // A list without the fallback paper offers its first one.
        index = 0;
    }
    m_port.selectMenuIndex(sWindow, kUseWidthPopup, index);
    takeOutputPaperEntry(index);
    m_view->setUseWidth(m_patternSetting.useWidth, m_patternSetting.paperWSize,
                        m_patternSetting.paperHSize);
}

void kPatternUI::requestUseWidth() {
    const std::int32_t index = m_port.selectedMenuIndex(sWindow, kUseWidthPopup);
    if (index < 0 || index >= menuDataCount(m_outPutPaperList)) {
        return;
    }
    PatternUISettings& s = m_patternSetting;
    const PaperEntry entry = entryAt(m_outPutPaperList, index);
    // The name is compared as well as the identifier, so two papers sharing an identifier still
    // count as different choices.
    if (entry.identifier == s.useWidth && menuDataString(entry.name) == s.paperSizeName) {
        return;
    }
    // checkFullSizeErr is not handed the paper, so the new identifier and size go into the record
    // before the call. The name is left alone during this trial, which is why restoring three
    // fields brings the old paper back whole.
    const PatternUISettings previous = s;
    s.useWidth = entry.identifier;
    s.paperWSize = static_cast<std::uint32_t>(entry.width);
    s.paperHSize = static_cast<std::uint32_t>(entry.height);
    std::int32_t taken = index;
    if (checkFullSizeErr(FullSizeMode::otherChoice, true) == 1) {
        s.useWidth = previous.useWidth;
        s.paperWSize = previous.paperWSize;
        s.paperHSize = previous.paperHSize;
        selectOutPutPaperMenu(false);
        // The reselection may itself have fallen back to another paper, so the position is read
        // again rather than assumed to be the old one.
        taken = m_port.selectedMenuIndex(sWindow, kUseWidthPopup);
    }
    // For an accepted choice this also stores the name that the trial left out.
    if (taken >= 0) {
        takeOutputPaperEntry(taken);
    }
    m_view->setUseWidth(s.useWidth, s.paperWSize, s.paperHSize);
    doMakePatternImage();
}

std::string kPatternUI::getOutputPaperSizeStr(std::uint32_t width, std::uint32_t height) const {
    const std::string text = localized("STEXT_PATTERN_WIDTH") + paperDimension(width) + " " +
                             localized("STEXT_X") + " " + localized("STEXT_PATTERN_HEIGHT") +
                             paperDimension(height);
    return dialogs::kCommonFunction::changePriodForString(*m_nsBundle, text);
}

// The size comes from the view, not from the record.
void kPatternUI::drawOutputPaperSize() {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    m_view->getUserPaperSize(&width, &height);
    std::uint32_t maxHeight = 0;
    std::uint32_t minHeight = 0;
    std::uint32_t maxWidth = 0;
    std::uint32_t minWidth = 0;
    GetSupportSize(m_printerID, kRollSource, &maxHeight, &minHeight, &maxWidth, &minWidth);
    // The limits are ten times finer than the sizes: with a minimum of 2000, a height of 150
    // counts as 1500 and is shown as 200. Only this local copy is raised, and the width is not
    // limited.
    if (height * kUserPaperLimitScale < minHeight) {
        height = minHeight / kUserPaperLimitScale;
    }
    m_port.setText(sWindow, kOutputSizeText, getOutputPaperSizeStr(width, height));
}

}  // namespace pattern
