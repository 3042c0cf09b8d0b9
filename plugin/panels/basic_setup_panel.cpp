/*
 * Sets up the basic setup panel, fills its controls from the settings model and takes it down
 * again. Fixed texts and handlers are attached once by setControlString, while initControls can
 * run repeatedly, as it does after a reset to defaults, and rebuilds lists, menus and selections
 * in order of dependence. The handlers write the user's choices into the model, and the panel owns
 * the menu lists that its pop-ups are made from. On the way out the proof profile scan is stopped
 * before those lists are released.
 */
#include "panels/basic_setup_panel.h"

#include <string>

#include "dialogs/alert.h"
#include "panels/panels_internal.h"

namespace panels {
namespace {

// The cells of the two radio matrices, whose texts the panel sets.
constexpr char kInputResolution300[] = "inputResolution300";
constexpr char kInputResolution600[] = "inputResolution600";
constexpr char kInputBit8[] = "inputBit8";
constexpr char kInputBit16[] = "inputBit16";

// Pairs a control's object name with its string-table key. setControlString walks the table, so a
// further control with a fixed text needs only a row here; the order of rows has no effect.
constexpr ControlText kControlTexts[] = {
    {kBasicSetupControl::kPrinterTitle, "STEXT_PRINTER_TITLE"},
    {kBasicSetupControl::kPrinterSelectBtn, "STEXT_PRINTER_SELECT"},
    {kBasicSetupControl::kMediaTitle, "STEXT_MEDIAPOP_TITLE"},
    {kBasicSetupControl::kMediaDetailButton, "STEXT_MEDIA_DETAIL"},
    {kBasicSetupControl::kInputResolutionBox, "STEXT_INPUTRES_TITLE"},
    {kInputResolution300, "STEXT_INPUTRES_300PPI"},
    {kInputResolution600, "STEXT_INPUTRES_600PPI"},
    {kBasicSetupControl::kInputBitBox, "STEXT_INPUTBIT_TITLE"},
    {kInputBit8, "STEXT_INPUTBIT_8BIT"},
    {kInputBit16, "STEXT_INPUTBIT_16BIT"},
    {kBasicSetupControl::kPrintModeTitle, "STEXT_PRINTMODE_TITLE"},
    {kBasicSetupControl::kOutputProfileTitle, "STEXT_OUTPUT_PROFILE_TITLE"},
    {kBasicSetupControl::kProofCheckBox, "STEXT_PROOF_CHECKBOX"},
    {kBasicSetupControl::kMatchingMethodTitle, "STEXT_INTENT_TITLE"},
    {kBasicSetupControl::kIccOptionButton, "STEXT_ICC_OPTION"},
    {kBasicSetupControl::kCopyTitle, "STEXT_COPY_TITLE"},
    {kBasicSetupControl::kCopyRange, "STEXT_COPY_RANGE"},
    {kBasicSetupControl::kEnvironmentButton, "STEXT_ENVIRONMENT"},
    {kBasicSetupControl::kDefaultButton, "STEXT_DEFAULT_BUTTON"},
};

}  // namespace

// Only passes on the context and keeps the two references. Menu lists start as null and are built
// in initControls.
kBasicSetupControl::kBasicSetupControl(const main_dialog::PartContext& context,
                                       main_dialog::PreviewControlStrip& previewCtl,
                                       main_dialog::PageSetupPanel& pageSetupCtl)
    : BasicSetupPanel(context.port, kLayout, context.cData, context.strings, context.bundle),
      m_previewCtl(previewCtl),
      m_pageSetupCtl(pageSetupCtl),
      m_proofScan(context.port) {}

kBasicSetupControl::~kBasicSetupControl() {
    // Makes sure that the scan is stopped and the lists are released even if nobody called
    // terminate before. It can therefore run a second time, and whatever is added to it has to
    // tolerate that.
    terminate();
}

void kBasicSetupControl::setControlString() {
    for (const ControlText& text : kControlTexts) {
        m_port.setText(m_panel, text.control, m_nsBundle.text(text.key));
    }
    m_port.setRange(m_panel, kCopyStepper, {kCopiesMinimum, kCopiesMaximum});
    // Connected last, so that texts and the stepper's range are in place before a handler can be
    // called.
    connectActions();
}

void kBasicSetupControl::initControls() {
    m_port.setText(m_panel, kPrinterName, m_cfPopupName.value_or(""));
    // The print mode table is created only when the model has none, so a later call of
    // initControls keeps the existing one.
    if (cData->getPrintModeTblHdl() == nullptr) {
        cData->createPrintModeTbl();
    }
    initMediumList();
    // Without a media list the medium pop-up is left as it is, and the remaining controls are
    // still filled.
    if (m_medium_menuList != nullptr) {
        makeMadiumMenu();
        selectMediumMenu(cData->mediumID());
    }
    m_port.selectCell(
        m_panel, kInputResolutionRadio,
        cData->inputResolution() == kInputResolution600ppi ? kSecondColumn : kFirstColumn);
    validateInputResolution();
    // The model has two 16-bit kinds, 1 and 2, but the matrix has one cell for both. Testing for
    // anything other than 0 puts either kind in the second column.
    const bool sixteenBits = cData->inputBit() != kInputBit8Bits;
    m_port.selectCell(m_panel, kInputBitRadio, sixteenBits ? kSecondColumn : kFirstColumn);
    validateInputBit();
    initPrintModeList();
    makeMenu(m_printMode_menuList, kPrintModePop);
    // The stored mode may be absent from the list just built for this medium; setPrintMethodResID
    // then takes over.
    if (!selectPrintMode(cData->printMode())) {
        setPrintMethodResID();
    }
    cData->getMediaICCProfile();
    cData->validatePreviewProof();
    // Only starts the scan on a worker and does not wait for it. The proof pop-up gets its list
    // later, on the main thread, through takeProofProfileList.
    makeProofProfileSelectorBack();
    initColorList();
    // The lists are prepared before the pop-up is made from them, and the selection comes after
    // that, since it needs the items to be there.
    initOutPutProfileList();
    initOutPutProfileMenuList();
    makeOutputProfileMenu();
    selectOutputProfileMenu();
    m_port.setChecked(m_panel, kProofCheckBox, cData->proof() != 0);
    makeMatchingMethodPop();
    // The stored method may not be among the items offered, in which case the first one is shown.
    selectTagOrFirst(kMatchingMethodPop, cData->matchingMethod());
    enableDisableControls();
    m_port.setText(m_panel, kCopyEditText, std::to_string(cData->copies()));
    m_port.setValue(m_panel, kCopyStepper, cData->copies());
}

void kBasicSetupControl::terminate() {
    // Must come first: a scan still running could otherwise deliver a proof list to a panel whose
    // lists are already released.
    m_proofScan.stop();
    // Addresses of the members are collected, not their values, so that DisposeMenuData works on
    // the members themselves. A new list member has to be added here or it will leak.
    for (MenuDataArray* list :
         {&m_medium_menuList, &m_printMode_menuList, &m_color_List, &m_outputProf_List,
          &m_outputProf_menuList, &m_proofProf_menuList}) {
        KMenu::DisposeMenuData(list);
    }
    kBaseClass::terminate();
}

void kBasicSetupControl::connectActions() {
    // Wraps a member function without arguments as the action of a control. The stored closure
    // holds a plain pointer to the panel, so it must not be called once the panel is gone.
    const auto on = [this](const char* control, void (kBasicSetupControl::*action)()) {
        m_port.onAction(m_panel, control, [this, action] { (this->*action)(); });
    };
    on(kPrinterSelectBtn, &kBasicSetupControl::requestPrinterSelect);
    on(kMediumPopup, &kBasicSetupControl::changeMadiaColumns);
    on(kMediaDetailButton, &kBasicSetupControl::requestPaperDetail);
    on(kInputResolutionRadio, &kBasicSetupControl::requestInputResolutionRadio);
    on(kInputBitRadio, &kBasicSetupControl::requestInputBitRadio);
    on(kPrintModePop, &kBasicSetupControl::requestPrintModePop);
    on(kOutputProfilePop, &kBasicSetupControl::requestOutputProfilePop);
    on(kProofCheckBox, &kBasicSetupControl::requestProofCheckBox);
    on(kProofProfilePop, &kBasicSetupControl::requestProofProfilePop);
    on(kMatchingMethodPop, &kBasicSetupControl::requestMatchingMethodPop);
    on(kIccOptionButton, &kBasicSetupControl::requestICCOption);
    on(kCopyStepper, &kBasicSetupControl::copyStepperChanged);
    on(kEnvironmentButton, &kBasicSetupControl::requestEnvironmentSet);
    on(kDefaultButton, &kBasicSetupControl::requestDefault);
    // The copies field reports changes of its text and not an action, so the handler also sees
    // half-typed input, such as an empty field, and has to cope with it.
    m_port.onTextChanged(m_panel, kCopyEditText, [this] { copyFieldChanged(); });
}

void kBasicSetupControl::showCriticalAlert(const char* messageKey) {
    kAlert_ZORVEX_common_V600_PS::showCriticalAlertFromKey(m_port, m_port.keyWindow(), m_nsBundle,
                                                           messageKey, nullptr, 0);
}

void kBasicSetupControl::selectTagOrFirst(std::string_view popUp, int tag) {
    if (!m_port.selectMenuTag(m_panel, popUp, tag)) {
        m_port.selectMenuIndex(m_panel, popUp, 0);
    }
}

}  // namespace panels
