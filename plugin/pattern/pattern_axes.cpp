/*
 * Holds the rules and menu handling for the two adjustment axes and the layout of the pattern
 * print. m_patternSetting is the shared state: the request methods read a popup, write the choice
 * into it, pass it to m_view and, where the cells change, remake the pattern image. Choices that
 * can make full-size cells overflow the sheet are written first, checked by checkFullSizeErr and
 * put back when refused. The exclusion methods then bring menus, enabled states and dependent
 * settings into line. Since they can change items and counts themselves, the count menus are
 * rebuilt after them.
 */
#include "pattern/pattern_axes.h"

#include <algorithm>
#include <cstdio>
#include <utility>

#include "dialogs/alert.h"
#include "helpers/pop_menu.h"
#include "paper/paper_source.h"
#include "pattern/pattern_dialog.h"
#include "pattern/pattern_internal.h"
#include "subdialogs/dialog_icon.h"

namespace pattern {
namespace {

/// The host's image modes of a grey image (8 and 16 bits).
constexpr std::uint16_t kGreyImageMode = 1;
constexpr std::uint16_t kGrey16ImageMode = 10;

/// The layout's result byte when full-size cells do not fit the sheet.
constexpr std::uint8_t kLayoutDoesNotFit = 1;

constexpr char kReturnMessage[] = "MESS_PATTERN_CHANGE_RETURN";
constexpr char kAutoSizeAskMessage[] = "MESS_PATTERN_CHANGE_AUTOSIZE2";
constexpr char kAutoSizeMessage[] = "MESS_PATTERN_CHANGE_AUTOSIZE";

// One row per adjustment item, with the icons for the low and the high end of its axis. Items 5
// and 11 share a pair, as do 6 and 12, because brightness and contrast exist in both the colour
// and the monochrome set.
struct ItemIcons {
    std::int32_t item;
    const char* low;
    const char* high;
};

constexpr ItemIcons kItemIcons[] = {
    {1, "icon_red.tiff", "icon_cyan.tiff"},
    {2, "icon_green.tiff", "icon_magenta.tiff"},
    {3, "icon_blue.tiff", "icon_yellow.tiff"},
    {4, "icon_-7946.tiff", "icon_-7944.tiff"},
    {5, "brightness_low.png", "brightness_high.png"},
    {6, "cont_low.png", "cont_high.png"},
    {7, "satit_low.png", "satit_high.png"},
    {8, "YX_X-.png", "YX_X+.png"},
    {9, "YX_Y-.png", "YX_Y+.png"},
    {10, "nancho.png", "kocho.png"},
    {11, "brightness_low.png", "brightness_high.png"},
    {12, "cont_low.png", "cont_high.png"},
    {13, "light_L.png", "light_H.png"},
    {14, "shadow_L.png", "shadow_H.png"},
    {15, "icon_whiteL.tiff", "icon_whiteH.tiff"},
};

}  // namespace

ui::MenuItem patternMenuItem(std::string title, std::int32_t tag, bool enabled) {
    ui::MenuItem item;
    item.title = std::move(title);
    item.tag = tag;
    item.enabled = enabled;
    return item;
}

bool isGreyImage(const kCommonDataClass_ZORVEX_common_V600_PS& model) {
    const std::uint16_t mode = model.getExportImageMode();
    return mode == kGreyImageMode || mode == kGrey16ImageMode;
}

// Gives the model's current value of an item. Monochrome photo mode knows items 8 to 15 and the
// other modes 1 to 7; an item of the other set, or an unknown one, gives 0. Item 5 in monochrome
// photo mode is therefore 0, even if the model has a colour brightness.
std::int32_t getRefarenceValue(const kCommonDataClass_ZORVEX_common_V600_PS& model,
                               std::int32_t item) {
    ColorAdjustValues values;
    model.getColorAdjustValues(&values);
    if (model.colorMode() == color_modes::kMonochromePhoto) {
        switch (item) {
            case 8:
                return values.grayX;
            case 9:
                return values.grayY;
            case 10:
                // The model keeps the gradation shifted by kGradationOffset; taking it off gives
                // the value relative to that offset.
                return values.grayGradation - kGradationOffset;
            case 11:
                return values.grayBrightness;
            case 12:
                return values.grayContrast;
            case 13:
                return values.grayHighlight;
            case 14:
                return values.grayShadow;
            case 15:
                return values.whiteFog;
            default:
                return 0;
        }
    }
    switch (item) {
        case 1:
            return values.cr;
        case 2:
            return values.mg;
        case 3:
            return values.yb;
        case 4:
            return values.gray;
        case 5:
            return values.brightness;
        case 6:
            return values.contrast;
        case 7:
            return values.saturation;
        default:
            return 0;
    }
}

// An entry is disabled when the other axis already holds its item, so the user cannot pick the
// same item for both axes. Saturation is also disabled for a grey image.
bool adjustMenuEnable(std::int32_t otherItem, std::int32_t itemKey, bool greyImage) {
    if (itemKey == otherItem) {
        return false;
    }
    return !(itemKey == kItemSaturation && greyImage);
}

bool countEnabled(std::int32_t axisItem, std::int32_t count) {
    return !(axisItem == kAdjustItemGradation && count == kGradationRefusedCount);
}

// Replaces saturation, which a grey image does not offer. X must keep an item, so it becomes cyan,
// or magenta when Y already holds cyan; Y can simply become none. The result tells the caller
// which reference values to fetch again.
GreyImageChange applyGreyImageItems(PatternUISettings& settings) {
    GreyImageChange change;
    if (settings.xAdjustItem == kItemSaturation) {
        settings.xAdjustItem = settings.yAdjustItem == kItemCyan ? kItemMagenta : kItemCyan;
        change.x = true;
    }
    if (settings.yAdjustItem == kItemSaturation) {
        settings.yAdjustItem = kAdjustItemNone;
        change.y = true;
    }
    return change;
}

// Gradation on an axis rules out one count, which becomes kGradationCount, and fixes the interval
// at kFirstInterval. Other counts stay as they are. X is tried first, and the second value
// returned tells whether the rule hit X or Y.
GradationRule applyGradationRule(PatternUISettings& settings) {
    const auto apply = [](std::int32_t& count, std::int32_t& interval) {
        if (count == kGradationRefusedCount) {
            count = kGradationCount;
        }
        interval = kFirstInterval;
    };
    if (settings.xAdjustItem == kAdjustItemGradation) {
        apply(settings.xCount, settings.xAdjustInterval);
        return {true, true};
    }
    if (settings.yAdjustItem == kAdjustItemGradation) {
        apply(settings.yCount, settings.yAdjustInterval);
        return {true, false};
    }
    return {};
}

// An item without a row gives a default AxisIcons; settingAdjustIcons deals with the empty axis
// before it asks.
AxisIcons axisIcons(std::int32_t item) {
    for (const ItemIcons& icons : kItemIcons) {
        if (icons.item == item) {
            return {icons.low, icons.high};
        }
    }
    return {};
}

// The dialog's menus and rules of the axes and the layout.

namespace {

// Carries the size along with the table, since sizeof no longer gives the array's size once the
// table is a plain pointer.
struct ItemTable {
    const PopMenuTbl* table;
    std::int64_t bytes;
};

}  // namespace

// Builds the X menu against the Y item, and makeYAdjustItemMenu does the reverse. A change on one
// axis therefore makes the other axis's menu stale.
void kPatternUI::makeXAdjustItemMenu() {
    const ItemTable table = monochrome()
                                ? ItemTable{PATTERN_MONO_X_MENU, sizeof(PATTERN_MONO_X_MENU)}
                                : ItemTable{PATTERN_COLOR_X_MENU, sizeof(PATTERN_COLOR_X_MENU)};
    makeItemMenu(kXAdjustItemPopup, table.table, table.bytes, m_patternSetting.yAdjustItem);
}

void kPatternUI::makeYAdjustItemMenu() {
    const ItemTable table = monochrome()
                                ? ItemTable{PATTERN_MONO_Y_MENU, sizeof(PATTERN_MONO_Y_MENU)}
                                : ItemTable{PATTERN_COLOR_Y_MENU, sizeof(PATTERN_COLOR_Y_MENU)};
    makeItemMenu(kYAdjustItemPopup, table.table, table.bytes, m_patternSetting.xAdjustItem);
}

// Fills an item popup from a table whose length is given in bytes. Clearing the popup also drops
// its selection, so callers have to select the current item again.
void kPatternUI::makeItemMenu(const char* popUp, const PopMenuTbl* table, std::int64_t bytes,
                              std::int32_t otherItem) {
    m_port.clearMenu(sWindow, popUp);
    const bool grey = greyImage();
    const auto rows = static_cast<std::size_t>(bytes) / sizeof(PopMenuTbl);
    for (std::size_t row = 0; row < rows; ++row) {
        const char* key = Get_MenuKeyStr(table[row].key, table, bytes);
        // A row without a title key gets no menu entry.
        if (key == nullptr) {
            continue;
        }
        ui::MenuItem item;
        item.title = localized(key);
        item.tag = table[row].key;
        item.enabled = adjustMenuEnable(otherItem, table[row].key, grey);
        m_port.addMenuItem(sWindow, popUp, std::move(item));
    }
}

// The enabled counts depend on the axis item, so this menu has to be rebuilt whenever that item
// changes.
void kPatternUI::makeCountMenu(const char* popUp, std::int32_t axisItem) {
    m_port.clearMenu(sWindow, popUp);
    for (const std::int32_t count : kCounts) {
        ui::MenuItem item;
        item.title = std::to_string(count);
        item.tag = count;
        item.enabled = countEnabled(axisItem, count);
        m_port.addMenuItem(sWindow, popUp, std::move(item));
    }
}

void kPatternUI::makeIntervalMenu(const char* popUp) {
    m_port.clearMenu(sWindow, popUp);
    for (std::int32_t interval = kFirstInterval; interval <= kLastInterval; ++interval) {
        m_port.addMenuItem(sWindow, popUp, patternMenuItem(std::to_string(interval), interval));
    }
}

void kPatternUI::makeLayoutMenu(const char* popUp, const PopMenuTbl* table, std::int64_t bytes) {
    m_port.clearMenu(sWindow, popUp);
    const auto rows = static_cast<std::size_t>(bytes) / sizeof(PopMenuTbl);
    for (std::size_t row = 0; row < rows; ++row) {
        const char* key = Get_MenuKeyStr(table[row].key, table, bytes);
        if (key != nullptr) {
            m_port.addMenuItem(sWindow, popUp, patternMenuItem(localized(key), table[row].key));
        }
    }
}

// Fills the popups from the current settings. Apart from the counts, which rebuildCountMenus also
// selects, nothing is selected here; selectLayoutValues does that.
void kPatternUI::makeLayoutMenus() {
    makeXAdjustItemMenu();
    makeYAdjustItemMenu();
    rebuildCountMenus();
    makeIntervalMenu(kXIntervalPopup);
    makeIntervalMenu(kYIntervalPopup);
    makeLayoutMenu(kRotatePopup, PATTERN_ROTATE_MENU, sizeof(PATTERN_ROTATE_MENU));
    makePatternSizeMenu();
    makeLayoutMenu(kSpacePopup, PATTERN_SPACE_MENU, sizeof(PATTERN_SPACE_MENU));
    makeLayoutMenu(kBackgroundPopup, PATTERN_BACKCOLOR_MENU, sizeof(PATTERN_BACKCOLOR_MENU));
}

void kPatternUI::makePatternSizeMenu() {
    makeLayoutMenu(kSizePopup, PATTERN_SIZE_MENU, sizeof(PATTERN_SIZE_MENU));
    // Full size is offered only for roll paper. The entry stays in the menu, disabled, for other
    // paper sources.
    if (!SelectRoll(m_patternSetting.paperSource)) {
        if (auto full = m_port.menuItem(sWindow, kSizePopup, {kSizeFull})) {
            full->enabled = false;
            m_port.setMenuItem(sWindow, kSizePopup, {kSizeFull}, *full);
        }
    }
}

// Reads items and counts from m_patternSetting, so it must run after any rule that may change
// them, such as applyGradationRule.
void kPatternUI::rebuildCountMenus() {
    makeCountMenu(kXCountPopup, m_patternSetting.xAdjustItem);
    makeCountMenu(kYCountPopup, m_patternSetting.yAdjustItem);
    m_port.selectMenuTag(sWindow, kXCountPopup, m_patternSetting.xCount);
    m_port.selectMenuTag(sWindow, kYCountPopup, m_patternSetting.yCount);
}

// Leaves out the two counts, which rebuildCountMenus selects after building their menus.
void kPatternUI::selectLayoutValues() {
    const PatternUISettings& s = m_patternSetting;
    m_port.selectMenuTag(sWindow, kXAdjustItemPopup, s.xAdjustItem);
    m_port.selectMenuTag(sWindow, kYAdjustItemPopup, s.yAdjustItem);
    m_port.selectMenuTag(sWindow, kXIntervalPopup, s.xAdjustInterval);
    m_port.selectMenuTag(sWindow, kYIntervalPopup, s.yAdjustInterval);
    m_port.selectMenuTag(sWindow, kRotatePopup, s.patternRotate);
    m_port.selectMenuTag(sWindow, kSizePopup, s.patternSize);
    m_port.selectMenuTag(sWindow, kSpacePopup, s.patternSpace);
    m_port.selectMenuTag(sWindow, kBackgroundPopup, s.backGroundColor);
}

// Shows the stored settings, then applies the rules that may correct them. The order matters:
// adjustItemMenuExclusion can replace items and counts, so the count menus and the axis icons come
// after it.
void kPatternUI::setControlValues() {
    selectLayoutValues();
    m_port.setChecked(sWindow, kSavePaperCheck, m_patternSetting.paperSave != 0);
    m_port.setChecked(sWindow, kApplyCheck, m_patternSetting.appliesAdjust != 0);
    adjustItemMenuExclusion();
    rebuildCountMenus();
    backColorMenuExclusion();
    patternSizeMenuExclusion();
    // Passing false keeps the stored paper saving choice for roll paper instead of switching it
    // on.
    savePaperCheckBoxExclusion(false);
    setAdjustIcon();
}

// Makes menus, enabled states and the view agree with the chosen items. It first replaces items
// that a grey image does not offer, then sets the Y controls by whether Y has an item, and last
// applies the gradation rule. It may change items, counts, intervals and reference values in
// m_patternSetting. The callers here follow it with rebuildCountMenus, as it does not rebuild
// those menus itself.
void kPatternUI::adjustItemMenuExclusion() {
    PatternUISettings& s = m_patternSetting;
    makeXAdjustItemMenu();
    makeYAdjustItemMenu();
    m_port.selectMenuTag(sWindow, kXAdjustItemPopup, s.xAdjustItem);
    m_port.selectMenuTag(sWindow, kYAdjustItemPopup, s.yAdjustItem);
    if (greyImage()) {
        const GreyImageChange change = applyGreyImageItems(s);
        if (change.x) {
            s.referenceValue_X = getRefarenceValue(*m_cData, s.xAdjustItem);
        }
        if (change.y) {
            s.referenceValue_Y = getRefarenceValue(*m_cData, s.yAdjustItem);
        }
        // The menus above were built with the replaced items, so their disabled entries and
        // selections no longer fit; the view needs the new items and references too.
        if (change.x || change.y) {
            makeXAdjustItemMenu();
            makeYAdjustItemMenu();
            m_port.selectMenuTag(sWindow, kXAdjustItemPopup, s.xAdjustItem);
            m_port.selectMenuTag(sWindow, kYAdjustItemPopup, s.yAdjustItem);
            m_view->setAdjustItem(s.xAdjustItem, s.yAdjustItem);
            m_view->setReferenceValue(s.referenceValue_X, s.referenceValue_Y);
        }
    }
    const bool yAxis = s.yAdjustItem != kAdjustItemNone;
    m_port.setEnabled(sWindow, kYCountPopup, yAxis);
    m_port.setEnabled(sWindow, kYIntervalPopup, yAxis);
    setSwapEnabled(yAxis);
    tellViewCounts();

    // Undoes the lock that the gradation rule below may have put on an interval popup earlier, so
    // that it does not outlast the gradation item.
    m_port.setEnabled(sWindow, kXIntervalPopup, true);
    m_port.setEnabled(sWindow, kYIntervalPopup, yAxis);
    const GradationRule gradation = applyGradationRule(s);
    if (gradation.applies) {
        const char* count = gradation.onX ? kXCountPopup : kYCountPopup;
        const char* interval = gradation.onX ? kXIntervalPopup : kYIntervalPopup;
        m_port.selectMenuTag(sWindow, count, gradation.onX ? s.xCount : s.yCount);
        m_port.selectMenuTag(sWindow, interval, kFirstInterval);
        m_port.setEnabled(sWindow, interval, false);
        // The rule may have changed a count and has reset an interval, after the counts were
        // already passed on above.
        tellViewCounts();
        tellViewIntervals();
    }
}

// Without a Y item the view gets a single row, while yCount keeps its value: a stored 3 is passed
// as 1 and comes back as 3 once Y has an item again.
void kPatternUI::tellViewCounts() {
    const PatternUISettings& s = m_patternSetting;
    m_view->setCount(s.xCount, s.yAdjustItem == kAdjustItemNone ? 1 : s.yCount);
}

void kPatternUI::tellViewIntervals() {
    m_view->setInterval(m_patternSetting.xAdjustInterval, m_patternSetting.yAdjustInterval);
}

// Full size needs roll paper, so on another source it falls back to automatic, in the settings and
// in the view. The popup is rebuilt for the paper source, selected again, and enabled only for
// roll paper.
void kPatternUI::patternSizeMenuExclusion() {
    const bool roll = SelectRoll(m_patternSetting.paperSource);
    if (m_patternSetting.patternSize == kSizeFull && !roll) {
        m_patternSetting.patternSize = kSizeAuto;
        m_view->setPatternSize(kSizeAuto);
    }
    makePatternSizeMenu();
    m_port.selectMenuTag(sWindow, kSizePopup, m_patternSetting.patternSize);
    m_port.setEnabled(sWindow, kSizePopup, roll);
}

// Cells that touch leave no space for a background, so its popup is disabled then; the stored
// colour is kept.
void kPatternUI::backColorMenuExclusion() {
    m_port.setEnabled(sWindow, kBackgroundPopup, m_patternSetting.patternSpace != kSpaceTouching);
}

// Paper saving applies to roll paper only. With roll paper, `reset` switches it on, and without
// `reset` the stored choice stays. On any other source it is forced off and the check box is
// disabled.
void kPatternUI::savePaperCheckBoxExclusion(bool reset) {
    if (SelectRoll(m_patternSetting.paperSource)) {
        m_port.setEnabled(sWindow, kSavePaperCheck, true);
        if (reset) {
            m_patternSetting.paperSave = 1;
            m_port.setChecked(sWindow, kSavePaperCheck, true);
            m_view->setPaperSave(1);
        }
        return;
    }
    m_patternSetting.paperSave = 0;
    m_port.setChecked(sWindow, kSavePaperCheck, false);
    m_view->setPaperSave(0);
    m_port.setEnabled(sWindow, kSavePaperCheck, false);
}

// Tells whether the current settings overflow the sheet. A set m_overflowCheck answers in place of
// the layout computation.
bool kPatternUI::layoutOverflows() const {
    if (m_overflowCheck) {
        return m_overflowCheck(m_patternSetting);
    }
    // Starts as a value that counts as fitting, so only a result of 1 written by the layout
    // computation reports an overflow.
    std::uint8_t result = 0;
    // The layout is released by its owner, and only when the core made one.
    const PatternLayout layout =
        GetPatternPreviewInfo(m_nsBundle, m_cData, &result, m_patternSetting);
    return result == kLayoutDoesNotFit;
}

// Changes setting, popup and view together, but does not remake the pattern image; that is left to
// the callers.
void kPatternUI::setSizeAuto() {
    m_patternSetting.patternSize = kSizeAuto;
    m_port.selectMenuTag(sWindow, kSizePopup, kSizeAuto);
    m_view->setPatternSize(kSizeAuto);
}

// Returns 0 when the settings can stand and 1 when full-size cells did not fit, but what 1 asks of
// the caller depends on the mode. After sizeChosen, or a declined question in otherChoice, nothing
// was changed here and the caller must put its old value back. After partChosen, or otherChoice
// without asking, the size has already been set to automatic.
std::int32_t kPatternUI::checkFullSizeErr(FullSizeMode mode, bool ask) {
    // The layout is computed only for full size; any other size passes at once.
    if (m_patternSetting.patternSize != kSizeFull || !layoutOverflows()) {
        return 0;
    }
    switch (mode) {
        case FullSizeMode::sizeChosen:
            kAlert_ZORVEX_common_V600_PS::showCriticalAlertFromKey(
                m_port, sWindow, *m_nsBundle, kReturnMessage, nullptr, kNoCancel);
            return 1;
        case FullSizeMode::otherChoice:
            if (!ask) {
                setSizeAuto();
                return 1;
            }
            if (kAlert_ZORVEX_common_V600_PS::askBefore(
                    m_port, sWindow, *m_nsBundle, m_nsBundle->text(kAutoSizeAskMessage),
                    "STEXT_OK_BUTTON") == ui::kAlertFirstButtonReturn) {
                // The user gave up full size to keep the new choice, so the caller carries on as
                // if the check had passed.
                setSizeAuto();
                return 0;
            }
            return 1;
        case FullSizeMode::partChosen:
            kAlert_ZORVEX_common_V600_PS::showCriticalAlertFromKey(
                m_port, sWindow, *m_nsBundle, kAutoSizeMessage, nullptr, kNoCancel);
            setSizeAuto();
            return 1;
    }
    return 0;
}

void kPatternUI::initCheckPatternFullSize() {
    if (m_patternSetting.patternSize == kSizeFull) {
        checkFullSizeErr(FullSizeMode::otherChoice, false);
    }
}

// A popup with no selection gives the current value, which the callers then treat as no change.
std::int32_t kPatternUI::chosenTag(const char* popUp, std::int32_t current) const {
    return m_port.selectedMenuTag(sWindow, popUp).value_or(current);
}

// True means the caller must restore its old values. False can still have a side effect: if the
// user agreed, the pattern size is now automatic.
bool kPatternUI::sizeCheckRefuses() {
    return checkFullSizeErr(FullSizeMode::otherChoice, true) == 1;
}

// Handles a choice in either item popup. The new items and their reference values go into the
// settings before the size check, because the check reads m_patternSetting; a refusal puts back
// these four fields and both selections.
void kPatternUI::requestAdjustItem() {
    PatternUISettings& s = m_patternSetting;
    const std::int32_t x = chosenTag(kXAdjustItemPopup, s.xAdjustItem);
    const std::int32_t y = chosenTag(kYAdjustItemPopup, s.yAdjustItem);
    if (x == s.xAdjustItem && y == s.yAdjustItem) {
        return;
    }
    const PatternUISettings previous = s;
    s.xAdjustItem = x;
    s.yAdjustItem = y;
    s.referenceValue_X = getRefarenceValue(*m_cData, x);
    s.referenceValue_Y = getRefarenceValue(*m_cData, y);
    if (sizeCheckRefuses()) {
        s.xAdjustItem = previous.xAdjustItem;
        s.yAdjustItem = previous.yAdjustItem;
        s.referenceValue_X = previous.referenceValue_X;
        s.referenceValue_Y = previous.referenceValue_Y;
        m_port.selectMenuTag(sWindow, kXAdjustItemPopup, s.xAdjustItem);
        m_port.selectMenuTag(sWindow, kYAdjustItemPopup, s.yAdjustItem);
        return;
    }
    // The view gets the chosen items first; adjustItemMenuExclusion passes them on again if a grey
    // image forces a replacement. The count menus and the icons must follow it, as they show the
    // final items.
    m_view->setAdjustItem(s.xAdjustItem, s.yAdjustItem);
    m_view->setReferenceValue(s.referenceValue_X, s.referenceValue_Y);
    adjustItemMenuExclusion();
    rebuildCountMenus();
    setAdjustIcon();
    doMakePatternImage();
}

// Works like requestAdjustItem: the counts are stored, checked against the sheet, and put back
// with their selections if the user declines.
void kPatternUI::requestAdjustCount() {
    PatternUISettings& s = m_patternSetting;
    const std::int32_t x = chosenTag(kXCountPopup, s.xCount);
    const std::int32_t y = chosenTag(kYCountPopup, s.yCount);
    if (x == s.xCount && y == s.yCount) {
        return;
    }
    const PatternUISettings previous = s;
    s.xCount = x;
    s.yCount = y;
    if (sizeCheckRefuses()) {
        s.xCount = previous.xCount;
        s.yCount = previous.yCount;
        m_port.selectMenuTag(sWindow, kXCountPopup, s.xCount);
        m_port.selectMenuTag(sWindow, kYCountPopup, s.yCount);
        return;
    }
    tellViewCounts();
    doMakePatternImage();
}

// An interval changes the adjustment step between cells and not their number, so no size check is
// made.
void kPatternUI::requestAdjustInterval() {
    PatternUISettings& s = m_patternSetting;
    const std::int32_t x = chosenTag(kXIntervalPopup, s.xAdjustInterval);
    const std::int32_t y = chosenTag(kYIntervalPopup, s.yAdjustInterval);
    if (x == s.xAdjustInterval && y == s.yAdjustInterval) {
        return;
    }
    s.xAdjustInterval = x;
    s.yAdjustInterval = y;
    tellViewIntervals();
    doMakePatternImage();
}

// Exchanges item, count, interval and reference value of the two axes. Without a Y item nothing
// happens, as X would be left empty.
void kPatternUI::requestSwapAdjustAxis() {
    PatternUISettings& s = m_patternSetting;
    if (s.yAdjustItem == kAdjustItemNone) {
        return;
    }
    std::swap(s.xAdjustItem, s.yAdjustItem);
    std::swap(s.xCount, s.yCount);
    std::swap(s.xAdjustInterval, s.yAdjustInterval);
    std::int32_t referenceX = 0;
    std::int32_t referenceY = 0;
    // The references are read from the view before it gets the swapped items, and stored
    // crosswise: 10 for X and -5 for Y become -5 for X and 10 for Y.
    m_view->getReferenceValue(&referenceX, &referenceY);
    s.referenceValue_X = referenceY;
    s.referenceValue_Y = referenceX;
    m_view->setAdjustItem(s.xAdjustItem, s.yAdjustItem);
    tellViewCounts();
    tellViewIntervals();
    m_view->setReferenceValue(s.referenceValue_X, s.referenceValue_Y);
    // Applies the gradation rule to the axis that now holds the item, which moves the interval
    // lock along with it.
    adjustItemMenuExclusion();
    rebuildCountMenus();
    // adjustItemMenuExclusion selects an interval only for gradation, so the swapped intervals are
    // selected here.
    m_port.selectMenuTag(sWindow, kXIntervalPopup, s.xAdjustInterval);
    m_port.selectMenuTag(sWindow, kYIntervalPopup, s.yAdjustInterval);
    setAdjustIcon();
    doMakePatternImage();
}

// Shared step of the layout popups: `field` names the setting that `popUp` edits. It returns true
// only when the value changed and was accepted, so callers update the view just then. A refused
// value is put back in the setting and in the popup.
bool kPatternUI::changeLayoutValue(const char* popUp, std::int32_t PatternUISettings::*field,
                                   bool sizeCheck) {
    PatternUISettings& s = m_patternSetting;
    const std::int32_t chosen = chosenTag(popUp, s.*field);
    if (chosen == s.*field) {
        return false;
    }
    const std::int32_t previous = s.*field;
    s.*field = chosen;
    if (sizeCheck && sizeCheckRefuses()) {
        s.*field = previous;
        m_port.selectMenuTag(sWindow, popUp, previous);
        return false;
    }
    return true;
}

void kPatternUI::requestRotate() {
    if (!changeLayoutValue(kRotatePopup, &PatternUISettings::patternRotate, true)) {
        return;
    }
    m_view->setPatternRotate(m_patternSetting.patternRotate);
    // Whole-sheet rotation exchanges the axes' places on screen, so the icons depend on this
    // setting.
    setAdjustIcon();
    doMakePatternImage();
}

// Does not use changeLayoutValue, because that would offer to change the size the user has just
// picked. A full size that does not fit only gets an alert, and the previous size returns.
void kPatternUI::requestPatternSize() {
    PatternUISettings& s = m_patternSetting;
    const std::int32_t chosen = chosenTag(kSizePopup, s.patternSize);
    if (chosen == s.patternSize) {
        return;
    }
    const std::int32_t previous = s.patternSize;
    s.patternSize = chosen;
    if (checkFullSizeErr(FullSizeMode::sizeChosen, false) == 1) {
        s.patternSize = previous;
        m_port.selectMenuTag(sWindow, kSizePopup, previous);
        return;
    }
    m_view->setPatternSize(s.patternSize);
    doMakePatternImage();
}

void kPatternUI::requestPatternSpace() {
    if (!changeLayoutValue(kSpacePopup, &PatternUISettings::patternSpace, true)) {
        return;
    }
    // The new spacing decides whether a background colour can be chosen.
    backColorMenuExclusion();
    m_view->setPatternSpace(m_patternSetting.patternSpace);
    doMakePatternImage();
}

// The colour does not affect whether the cells fit and is only passed to the view, so there is
// neither a size check nor a new pattern image.
void kPatternUI::requestBackGroundColor() {
    if (changeLayoutValue(kBackgroundPopup, &PatternUISettings::backGroundColor, false)) {
        m_view->setBackGroundColor(m_patternSetting.backGroundColor);
    }
}

void kPatternUI::setSwapEnabled(bool enabled) {
    m_port.setEnabled(sWindow, kSwapButton, enabled);
}

// Normally the top edge shows the X item and the left edge the Y item; whole-sheet rotation
// exchanges them and also reverses the top edge. With X on item 1 and Y on item 5, a rotated sheet
// has brightness_high.png in the top low place, brightness_low.png in the top high place, and red
// to cyan on the left.
void kPatternUI::setAdjustIcon() {
    const PatternUISettings& s = m_patternSetting;
    const bool wholeSheet = s.patternRotate == kRotateWholeSheet;
    const std::int32_t top = wholeSheet ? s.yAdjustItem : s.xAdjustItem;
    const std::int32_t left = wholeSheet ? s.xAdjustItem : s.yAdjustItem;
    settingAdjustIcons(top, kTopIconLow, kTopIconHigh, kTopSeparator, wholeSheet);
    settingAdjustIcons(left, kLeftIconLow, kLeftIconHigh, kLeftSeparator, false);
}

// An axis without an item hides its icons and separator and skips the lookup. `exchanged` swaps
// the two images and leaves the controls where they are.
void kPatternUI::settingAdjustIcons(std::int32_t item, const char* lowView, const char* highView,
                                    const char* separator, bool exchanged) {
    const bool hidden = item == kAdjustItemNone;
    for (const char* control : {lowView, highView, separator}) {
        m_port.setHidden(sWindow, control, hidden);
    }
    if (hidden) {
        return;
    }
    AxisIcons icons = axisIcons(item);
    if (exchanged) {
        std::swap(icons.low, icons.high);
    }
    subdialogs::showDialogIcon(m_port, sWindow, lowView, icons.low);
    subdialogs::showDialogIcon(m_port, sWindow, highView, icons.high);
}

}  // namespace pattern
