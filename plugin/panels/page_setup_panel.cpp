/*
 * Fills the page setup panel's texts and menus, connects its controls to their actions and decides
 * which of them are usable. The settings model cData is the shared state: an action stores the
 * user's choice there, and the controls are then set from it. setEnableDisable is the centre of
 * this, as most choices change what else may be chosen, and it can also correct the model. After
 * that the output size is recomputed and a notification makes the preview follow. A centred
 * image's position is worked out last, because it depends on the preview's new layout.
 */
#include "panels/page_setup_panel.h"

#include "dialogs/alert.h"
#include "dialogs/dialog_notifications.h"
#include "helpers/pop_menu.h"
#include "page_geometry/image_size.h"
#include "panels/panels_internal.h"
#include "paper/paper_source.h"

namespace panels {
namespace {

// setControlString walks this table once. The range texts beside the top and left fields are not
// in it, because they change with the unit; setLayoutRange sets them.
constexpr ControlText kControlTexts[] = {
    {kPageSetupControl::kInputImageSizeTitle, "STEXT_INPUT_IMAGE_SIZE"},
    {kPageSetupControl::kOutputImageSizeTitle, "STEXT_OUTPUT_IMAGE_SIZE"},
    {kPageSetupControl::kMagnificationPerText, "STEXT_MAGNIFICATION_RANGE"},
    {kPageSetupControl::kOutputSizeTitle, "STEXT_OUTPUT_PAPER_SIZE"},
    {kPageSetupControl::kPaperSourceTitle, "STEXT_PAPERSOURCE_TITLE"},
    {kPageSetupControl::kPrintLayoutTitle, "STEXT_PRINTLAYOUT_TITLE"},
    {kPageSetupControl::kRollLayoutTitle, "STEXT_ROLLLAYOUT_TITLE"},
    {kPageSetupControl::kTopLayoutTitle, "STEXT_TOPLAYOUT_TITLE"},
    {kPageSetupControl::kLeftLayoutTitle, "STEXT_LEFTLAYOUT_TITLE"},
    {kPageSetupControl::kNoFrameChk, "STEXT_NOFRAME_PRINT"},
    {kPageSetupControl::kExpansionReductionChk, "STEXT_EXPANTION_REDUCTION"},
    {kPageSetupControl::kFitPaperSizeRadio, "STEXT_FIT_OUTPUTPAPER"},
    {kPageSetupControl::kFitRollWidthRadio, "STEXT_FIT_POLLPAPER"},
    {kPageSetupControl::kFitMagnificationRadio, "STEXT_MAGNIFICATION"},
    {kPageSetupControl::kPrintDirectionBox, "STEXT_PRINT_DIRECTION"},
    {kPageSetupControl::kPrintLengthRadio, "STEXT_PRINT_LENGTH"},
    {kPageSetupControl::kPrintSideRadio, "STEXT_PRINT_SIDE"},
    {kPageSetupControl::kRollOptionButton, "STEXT_ROLLOPTION"},
    {kPageSetupControl::kCustomSizeButton, "STEXT_CUSTOMSIZESETTING"},
    {kPageSetupControl::kDefaultButton, "STEXT_DEFAULT_BUTTON"},
};

/// The fit radios by the fit type they stand for.
constexpr const char* kFitRadios[] = {kPageSetupControl::kFitPaperSizeRadio,
                                      kPageSetupControl::kFitRollWidthRadio,
                                      kPageSetupControl::kFitMagnificationRadio};

/// The settings model's print directions.
constexpr std::int32_t kPrintLengthwise = 0;
constexpr dialogs::MenuKeyRange kPrintLayoutKeys{kPrintLayoutLeft, kPrintLayoutCustom};
constexpr dialogs::MenuKeyRange kRollLayoutKeys{0, 1};

/// Which controls the state of borderless printing, enlargement and fit type enables.
struct Enabling {
    // enablingFor fills these fields by position in its braced lists, so a field added or moved
    // here shifts the values in each of those lists.
    bool expansionReduction = true;
    bool fitRadios = true;
    bool magnification = false;
    bool outputPaper = true;
    bool printLayout = true;
    bool positions = true;  ///< false: off; true: as the preview's layout left them
    bool rollLayout = true;
    bool defaultPosition = false;  ///< a left layout takes the default position afterwards
};

// The first state that applies decides: borderless printing, then enlargement switched off, then
// the fit type. For example, with no borderless printing, enlargement on and fit to roll width,
// only the enlargement box and the fit radios stay on; the paper, layout and position controls go
// off because the roll width now governs the size.
Enabling enablingFor(const kCommonDataClass_ZORVEX_common_V600_PS& model) {
    if (model.noFrame() != 0) {
        return {false, false, false, false, false, false, false, false};
    }
    // Passed on only in the two states that leave the position fields usable; in the others the
    // default position is not applied.
    const bool leftLayout = model.printLayout() == kPrintLayoutLeft;
    if (model.expansionReduction() == 0) {
        return {true, false, false, true, true, true, true, leftLayout};
    }
    switch (model.fitType()) {
        case page_geometry::kFitToRollWidth:
            return {true, true, false, false, false, false, false, false};
        case page_geometry::kFitToMagnification:
            return {true, true, true, true, true, true, true, leftLayout};
        default:
            // Fit to paper: the output paper and the roll layout can be chosen, but not the
            // magnification, the print layout or the position.
            return {true, true, false, true, false, false, true, false};
    }
}

}  // namespace

kPageSetupControl::kPageSetupControl(const main_dialog::PartContext& context,
                                     main_dialog::PreviewControlStrip& previewCtl)
    : PageSetupPanel(context.port, kLayout, context.cData, context.strings, context.bundle),
      m_previewCtl(previewCtl) {
    observeNotifications();
}

kPageSetupControl::~kPageSetupControl() {
    // Called from a destructor, this reaches the class's own terminate, so the lists are released
    // even if the dialog did not call it before.
    terminate();
}

void kPageSetupControl::setControlString() {
    for (const ControlText& text : kControlTexts) {
        m_port.setText(m_panel, text.control, m_nsBundle.text(text.key));
    }
    setLayoutRange();
    connectActions();
}

void kPageSetupControl::initControls() {
    // Must come before initOutPutPaperList, which appends the user's own papers from this list and
    // adds none while the pointer is null.
    customPaper_List = cData->getCustomPaper();
    setPositionFieldsUnit();
    initOutPutPaperList();
    makeOutPutPaperMenu();
    // No alert here: a paper that is not in the list is replaced silently while the panel is being
    // set up.
    selectOutPutPaperMenu(false);
    initPaperSourceList();
    makeMenu(paperSource_menuList, kPaperSourcePopup);
    m_port.selectMenuTag(m_panel, kPaperSourcePopup, cData->paperSource());
    m_port.setChecked(m_panel, kNoFrameChk, cData->noFrame() != 0);
    m_port.setChecked(m_panel, kExpansionReductionChk, cData->expansionReduction() != 0);
    setFitTypeRadio();
    showMagnificationValue();
    // Needs the output paper menu filled, because an empty one is kept disabled. It may also clear
    // borderless printing or change the fit type in the model, and then resets those controls
    // itself, so the values set above do not go stale.
    setEnableDisable();
    setDirectionRadio();
    makePrintLayoutMenu();
    m_port.selectMenuTag(m_panel, kPrintLayoutPopup, cData->printLayout());
    makeRollLayoutMenu();
    m_port.selectMenuTag(m_panel, kRollLayoutPopup, cData->rollLayout());
    setLayoutRange();
    setTopPositionValue();
    setLeftPositionValue();
    setInputImageSize();
    setOutputImageSize();
}

void kPageSetupControl::terminate() {
    // Observing stops first, so that no notification reaches the panel once its lists are gone.
    stopObserving();
    KMenu::DisposeMenuData(&outputPaper_menuList);
    KMenu::DisposeMenuData(&paperSource_menuList);
    // Only forgotten, not disposed of: the list belongs to the settings model.
    customPaper_List = nullptr;
    kBaseClass::terminate();
}

void kPageSetupControl::connectActions() {
    const auto on = [this](const char* control, void (kPageSetupControl::*action)()) {
        // The handler keeps a plain pointer to the panel, so the panel has to be alive whenever
        // the port runs one.
        m_port.onAction(m_panel, control, [this, action] { (this->*action)(); });
    };
    on(kPaperSourcePopup, &kPageSetupControl::requestPaperSource);
    on(kOutputSizePopup, &kPageSetupControl::requestOutputMenu);
    on(kNoFrameChk, &kPageSetupControl::requestNoFrame);
    on(kExpansionReductionChk, &kPageSetupControl::requestExpansionReduction);
    on(kFitPaperSizeRadio, &kPageSetupControl::requestFitPaperSizeRadio);
    on(kFitRollWidthRadio, &kPageSetupControl::requestFitRollWidthRadio);
    on(kFitMagnificationRadio, &kPageSetupControl::requestFitMagnificationRadio);
    on(kPrintSideRadio, &kPageSetupControl::requestPrintSideRadio);
    on(kPrintLengthRadio, &kPageSetupControl::requestPrintLengthRadio);
    on(kPrintLayoutPopup, &kPageSetupControl::requestLayoutMenu);
    on(kRollLayoutPopup, &kPageSetupControl::requestRollLayoutMenu);
    on(kRollOptionButton, &kPageSetupControl::requestRollPaperOption);
    on(kCustomSizeButton, &kPageSetupControl::requestCustomSizeButton);
    on(kDefaultButton, &kPageSetupControl::requestDefault);
    connectSizeControls();
}

void kPageSetupControl::showCriticalAlert(const char* messageKey) {
    kAlert_ZORVEX_common_V600_PS::showCriticalAlertFromKey(m_port, m_port.keyWindow(), m_nsBundle,
                                                           messageKey, nullptr, 0);
}

void kPageSetupControl::setLayoutRange() {
    // Stays empty for a unit that is neither millimetre nor inch, which clears both range texts.
    std::string range;
    if (cData->unit() == page_geometry::kUnitMillimetre) {
        range = m_nsBundle.text("STEXT_LAYOUT_RANGE_MM");
    } else if (cData->unit() == page_geometry::kUnitInch) {
        range = m_nsBundle.text("STEXT_LAYOUT_RANGE_INCH");
    }
    m_port.setText(m_panel, kTopLayoutRange, range);
    m_port.setText(m_panel, kLeftLayoutRange, range);
}

void kPageSetupControl::setLayout() {
    // The preview's choice, not the paper source, decides here. The two layout popups replace each
    // other, and the top and left fields are usable only with the sheet, since the roll has its
    // own layout menu.
    const bool roll = cData->previewSelect() == kPreviewRoll;
    for (const char* control : {kRollLayoutTitle, kRollLayoutPopup}) {
        m_port.setHidden(m_panel, control, !roll);
    }
    for (const char* control : {kPrintLayoutTitle, kPrintLayoutPopup}) {
        m_port.setHidden(m_panel, control, roll);
    }
    for (const char* field : {kTopLayoutEText, kLeftLayoutEText}) {
        m_port.setEnabled(m_panel, field, !roll);
    }
    for (const char* text :
         {kTopLayoutTitle, kTopLayoutRange, kLeftLayoutTitle, kLeftLayoutRange}) {
        m_port.setGreyText(m_panel, text, roll);
    }
}

// Works from wide to narrow: setLayout first sets the position fields for the preview, then the
// paper source corrects the model, and last the result of enablingFor is applied. It is therefore
// more than a redraw, as it can write the borderless flag, the fit type and the default position.
void kPageSetupControl::setEnableDisable() {
    setLayout();
    if (SelectRoll(cData->paperSource())) {
        m_port.setEnabled(m_panel, kRollOptionButton, true);
        m_port.setEnabled(m_panel, kNoFrameChk, true);
    } else {
        m_port.setEnabled(m_panel, kRollOptionButton, false);
        // Borderless printing and fit to roll width need a roll. The model is corrected before
        // enablingFor reads it; a borderless flag left at 1 would switch off nearly the whole
        // panel. For example, a cassette source with the flag at 1 and fit to roll width ends with
        // the flag at 0 and fit to paper.
        cData->setNoFrame(0);
        m_port.setChecked(m_panel, kNoFrameChk, false);
        m_port.setEnabled(m_panel, kNoFrameChk, false);
        if (cData->fitType() == page_geometry::kFitToRollWidth) {
            cData->setFitType(page_geometry::kFitToPaper);
            setFitTypeRadio();
        }
    }
    const Enabling enabling = enablingFor(*cData);
    m_port.setEnabled(m_panel, kExpansionReductionChk, enabling.expansionReduction);
    m_port.setEnabled(m_panel, kFitPaperSizeRadio, enabling.fitRadios);
    m_port.setEnabled(m_panel, kFitMagnificationRadio, enabling.fitRadios);
    // Needs both conditions: the radios as a group may be on while the source is a cut sheet,
    // which has no roll width to fit.
    m_port.setEnabled(m_panel, kFitRollWidthRadio,
                      enabling.fitRadios && SelectRoll(cData->paperSource()));
    for (const char* control : {kMagnificationEText, kMagnificationStepper}) {
        m_port.setEnabled(m_panel, control, enabling.magnification);
    }
    m_port.setGreyText(m_panel, kMagnificationPerText, !enabling.magnification);
    // An empty menu stays disabled whatever the other settings allow, in line with
    // selectOutPutPaperMenu, which disables it when the list has no row.
    m_port.setEnabled(m_panel, kOutputSizePopup,
                      enabling.outputPaper && m_port.menuItemCount(m_panel, kOutputSizePopup) > 0);
    m_port.setEnabled(m_panel, kPrintLayoutPopup, enabling.printLayout);
    // This step only switches the fields off. When positions are allowed, the state setLayout gave
    // them stands, so a roll preview still keeps them disabled.
    if (!enabling.positions) {
        for (const char* field : {kTopLayoutEText, kLeftLayoutEText}) {
            m_port.setEnabled(m_panel, field, false);
        }
        for (const char* range : {kTopLayoutRange, kLeftLayoutRange}) {
            m_port.setGreyText(m_panel, range, true);
        }
    }
    m_port.setEnabled(m_panel, kRollLayoutPopup, enabling.rollLayout);
    if (enabling.defaultPosition) {
        setDefaultPositionValue();
    }
}

void kPageSetupControl::setFitTypeRadio() {
    const std::int32_t fitType = cData->fitType();
    // The fit type is also the index into kFitRadios, so a value outside the range leaves the
    // radios as they are.
    if (fitType < page_geometry::kFitToPaper || fitType > page_geometry::kFitToMagnification) {
        return;
    }
    for (std::int32_t type = page_geometry::kFitToPaper; type <= page_geometry::kFitToMagnification;
         ++type) {
        m_port.setChecked(m_panel, kFitRadios[type], type == fitType);
    }
}

void kPageSetupControl::setDirectionRadio() {
    const std::int32_t direction = cData->printDirection();
    m_port.setChecked(m_panel, kPrintLengthRadio, direction == kPrintLengthwise);
    m_port.setChecked(m_panel, kPrintSideRadio, direction == page_geometry::kPrintSideways);
    // Included here because the direction affects the output size; requestPrintDirection relies on
    // it and does not recompute the size itself.
    setOutputImageSize();
}

void kPageSetupControl::makePrintLayoutMenu() {
    // sizeof gives the table's size in bytes, which holds only while PRINTLAYOUT_MENU is an array
    // and not a pointer.
    makeTableMenu(kPrintLayoutPopup, PRINTLAYOUT_MENU, sizeof(PRINTLAYOUT_MENU), kPrintLayoutKeys);
}

void kPageSetupControl::makeRollLayoutMenu() {
    makeTableMenu(kRollLayoutPopup, ROLLLAYOUT_MENU, sizeof(ROLLLAYOUT_MENU), kRollLayoutKeys);
}

void kPageSetupControl::requestExpansionReduction() {
    cData->setExpansionReduction(m_port.isChecked(m_panel, kExpansionReductionChk) ? 1 : 0);
    // The magnification is checked against the new setting before the output size is computed from
    // it, and without an alert.
    checkMagnificationValue(false);
    setEnableDisable();
    setOutputImageSize();
    post(dialogs::kChangePreviewFrameSizeNotification);
    if (cData->printLayout() == kPrintLayoutCentre) {
        setCenterPositionValue();
    }
}

// Leaves the output size and the preview to the caller. That lets requestFitRollWidthRadio take a
// type and give it back again with a single update at the end.
bool kPageSetupControl::takeFitType(std::int32_t fitType, const char* fieldToSelect) {
    if (cData->fitType() == fitType) {
        return false;
    }
    cData->setFitType(fitType);
    if (fieldToSelect != nullptr) {
        m_port.selectText(m_panel, fieldToSelect);
    }
    setFitTypeRadio();
    checkMagnificationValue(false);
    setEnableDisable();
    return true;
}

void kPageSetupControl::requestFitPaperSizeRadio() {
    if (!takeFitType(page_geometry::kFitToPaper)) {
        return;
    }
    setOutputImageSize();
    post(dialogs::kChangePreviewFrameSizeNotification);
}

void kPageSetupControl::requestFitRollWidthRadio() {
    // Kept before takeFitType overwrites it, as it is what a cancelled dialog returns to.
    const std::int32_t previousFitType = cData->fitType();
    if (!takeFitType(page_geometry::kFitToRollWidth)) {
        return;
    }
    RollWidthValues rollWidth;
    cData->getRollPaperWidth(&rollWidth);
    // The new fit type is already in the model and on the radios while the dialog is open. With
    // magnification chosen before, the type goes from 2 to roll width and, on a cancel, back to 2,
    // with the radios and the enabling following both times.
    if (showRollWidthSelectDialog(&rollWidth)) {
        cData->setRollPaperWidth(rollWidth);
    } else {
        // Without a roll width the person confirmed, the image keeps the fit it had.
        takeFitType(previousFitType);
    }
    setOutputImageSize();
    post(dialogs::kChangePreviewFrameSizeNotification);
}

void kPageSetupControl::requestFitMagnificationRadio() {
    // The magnification field is handed over so that its text is selected, ready to be typed over.
    if (!takeFitType(page_geometry::kFitToMagnification, kMagnificationEText)) {
        return;
    }
    setOutputImageSize();
    post(dialogs::kChangePreviewFrameSizeNotification);
    if (cData->printLayout() == kPrintLayoutCentre) {
        setCenterPositionValue();
    }
}

void kPageSetupControl::requestPrintDirection(std::int32_t direction) {
    if (cData->printDirection() == direction) {
        return;
    }
    cData->setPrintDirection(direction);
    setDirectionRadio();
    post(dialogs::kChangePreviewFrameSizeNotification);
    // A centred image is placed again from the new preview. Any other layout, custom included,
    // goes back to the default position, and the image has to be redrawn there.
    if (cData->printLayout() == kPrintLayoutCentre) {
        setCenterPositionValue();
    } else {
        setDefaultPositionValue();
        post(dialogs::kImageUpdateNotification);
    }
}

void kPageSetupControl::requestPrintSideRadio() {
    requestPrintDirection(page_geometry::kPrintSideways);
}

void kPageSetupControl::requestPrintLengthRadio() {
    requestPrintDirection(kPrintLengthwise);
}

void kPageSetupControl::requestLayoutMenu() {
    const std::optional<int> layout = m_port.selectedMenuTag(m_panel, kPrintLayoutPopup);
    // Choosing the entry already in force does nothing, so a custom position is not reset by
    // opening the menu and picking the same layout.
    if (!layout || *layout == cData->printLayout()) {
        return;
    }
    cData->setPrintLayout(*layout);
    switch (*layout) {
        case kPrintLayoutCentre:
            // The order differs by layout: a centred position is derived from the preview, so the
            // preview is told first, while the other layouts store their position first so that
            // the preview is laid out with it.
            post(dialogs::kChangePreviewFrameSizeNotification);
            setCenterPositionValue();
            break;
        case kPrintLayoutCustom:
            // The custom layout starts from what the top and left fields show, by copying both
            // into the model.
            setCDataTopPositionValue();
            setCDataLeftPositionValue();
            post(dialogs::kChangePreviewFrameSizeNotification);
            break;
        default:
            setDefaultPositionValue();
            post(dialogs::kChangePreviewFrameSizeNotification);
            break;
    }
}

void kPageSetupControl::requestRollLayoutMenu() {
    const std::optional<int> layout = m_port.selectedMenuTag(m_panel, kRollLayoutPopup);
    // No selected entry, or the one already stored, leaves the model and the preview alone.
    if (!layout || *layout == cData->rollLayout()) {
        return;
    }
    cData->setRollLayout(*layout);
    post(dialogs::kChangePreviewFrameSizeNotification);
}

}  // namespace panels
