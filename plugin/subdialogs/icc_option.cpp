/*
 * Lets the user set the colour matching engine, black point compensation and paper colour
 * simulation on a working copy of the caller's options. show takes that copy together with the
 * host's facts and runs the base class's modal dialog, whose overridden steps fill the controls,
 * read them back and store the copy through the caller's pointer. Two action handlers work while
 * the window is open: a black point change goes into the working copy at once, whereas the engine
 * and the paper colour are read from the controls.
 */
#include "subdialogs/icc_option.h"

#include <utility>

#include "dialogs/alert.h"
#include "dialogs/pop_up_menus.h"
#include "helpers/pop_menu.h"
#include "subdialogs/icc_v4_check.h"
#include "subdialogs/subdialogs_internal.h"

namespace subdialogs {
namespace {

constexpr char kNoHostEngineMessage[] = "MESS_MSG_NO_INSTALL_ADOBE_CMM";
/// The confirmation of a black point setting other than the host's, by the host's kind.
constexpr char kBlackPointChangeEditor[] = "MESS_CHANGE_BLACKSPOT_CORRECT_PH";
constexpr char kBlackPointChangePhotoApplication[] = "MESS_CHANGE_BLACKSPOT_CORRECT_VPX";
/// A host that this dialog treats as the image editor.
constexpr std::uint8_t kHostTypeEditorLike = 3;

// Gives exactly 0 or 1, so a box's state can be compared with the option bytes and the version 4
// flag can be tested against 1.
std::uint8_t byteOf(bool on) {
    return on ? 1 : 0;
}

}  // namespace

kICCOption::kICCOption(ui::Port& port) : kSubDialogBaseClass(port, kLayout) {
    if (loaded()) {
        m_port.onAction(sWindow, kConvertEnginePopup, [this] { requestConvertEngineMenu(); });
        m_port.onAction(sWindow, kBlackCorectChk, [this] { requestBlackCorectBox(); });
    }
}

// The window outlives this object and both handlers capture it, so they must be cleared here; a
// later action would otherwise call into a destroyed dialog.
kICCOption::~kICCOption() {
    if (loaded()) {
        m_port.onAction(sWindow, kConvertEnginePopup, nullptr);
        m_port.onAction(sWindow, kBlackCorectChk, nullptr);
    }
}

std::uint8_t kICCOption::show(const ui::Strings& bundle,
                              std::optional<std::string> printerShortName, std::int32_t printerID,
                              std::uint8_t hostType, std::uint8_t installAdobeCMM,
                              std::uint8_t firstBPCValue, const ProfileTable& profile,
                              ICCOptionValues* values) {
    // A missing target ends like Cancel, before any member changes.
    if (values == nullptr) {
        return 0;
    }
    // The pointer is kept for commitWorkingCopy, so the caller's options must stay alive until
    // showDialog returns.
    m_ioIccOptions = values;
    m_iccOptions = *values;
    m_applicationType = hostType;
    m_installAdobeCMM = installAdobeCMM;
    m_firstBPCValue = firstBPCValue;
    // Must be settled before the dialog runs, because setControlValues locks the engine menu by
    // it.
    m_iccV4 = byteOf(isSRCorMONProfileICCv4(hostType, profile));
    return showDialog(bundle, std::move(printerShortName), printerID);
}

void kICCOption::setControlString() {
    m_port.setTitle(sWindow, localized("STEXT_ICCOPTION_CAP"));
    setLocalizedText(kOkButton, "STEXT_OK_BUTTON");
    setLocalizedText(kCancelButton, "STEXT_CANCEL_BUTTON");
    setLocalizedText(kDefaultButton, "STEXT_DEFAULT_BUTTON");
    setLocalizedText(kConvertEngineTitle, "STEXT_CONVERTENGINE_TITLE");
    setLocalizedText(kBlackCorectChk, "STEXT_BLACK_CORECT");
    setLocalizedText(kProofOptionGroupBox, "STEXT_PROOF_OPTION");
    setLocalizedText(kPaperColorSimulationChk, "STEXT_PAPERCOLOR_SIMULATION");
    // The menu has to hold its items before setControlValues can select one by its tag.
    makeConvertEngineMenu();
}

void kICCOption::makeConvertEngineMenu() {
    dialogs::fillPopUpFromTable(m_port, sWindow, kConvertEnginePopup, *m_nsBundle,
                                CONVERT_ENGINE_MENU, sizeof CONVERT_ENGINE_MENU,
                                {kNormalEngine, kHostEngine});
}

void kICCOption::setControlValues() {
    // An engine the menu lacks leaves the first item, which the rebuilt menu selected.
    m_port.selectMenuTag(sWindow, kConvertEnginePopup, m_iccOptions.convertEngine);
    m_port.setChecked(sWindow, kBlackCorectChk, m_iccOptions.blackCorect != 0);
    m_port.setChecked(sWindow, kPaperColorSimulationChk, m_iccOptions.paperColor != 0);
    setBlackCorectBox(m_iccOptions.convertEngine);
    // The window outlives the dialog: an earlier opening may have locked the menu.
    m_port.setEnabled(sWindow, kConvertEnginePopup, !(m_iccV4 == 1 && hostEngineInstalled()));
}

// With a stored black point of 1, engine 1 shows the box off and disabled, and going back to
// engine 2 shows it ticked again, because only the control changes here.
void kICCOption::setBlackCorectBox(std::int32_t engine) {
    const bool hostEngine = engine == kHostEngine;
    m_port.setChecked(sWindow, kBlackCorectChk, hostEngine && m_iccOptions.blackCorect != 0);
    m_port.setEnabled(sWindow, kBlackCorectChk, hostEngine);
}

void kICCOption::requestConvertEngineMenu() {
    // A menu without a selection counts as the plug-in's own engine.
    const std::int32_t engine =
        m_port.selectedMenuTag(sWindow, kConvertEnginePopup).value_or(kNormalEngine);
    if (engine == kHostEngine && !hostEngineInstalled()) {
        setBlackCorectBox(kNormalEngine);
        kAlert_ZORVEX_common_V600_PS::showCriticalAlertFromKey(m_port, sWindow, *m_nsBundle,
                                                               kNoHostEngineMessage, nullptr, 0);
        // Puts the menu back to the own engine, so that readControlValues cannot pick up an engine
        // that is not installed.
        m_port.selectMenuTag(sWindow, kConvertEnginePopup, kNormalEngine);
        openPrinterHelp(&PrinterFunction::AdobeCMMDLGHelp);
        return;
    }
    // The stored black point was without effect under the own engine, so it is checked when the
    // host's engine takes over. With 0 stored and 1 at the host the user is asked; declining
    // stores 1, and the box then shows ticked.
    if (engine == kHostEngine && m_iccOptions.blackCorect != m_firstBPCValue &&
        !confirmBlackPointChange()) {
        m_iccOptions.blackCorect = m_firstBPCValue;
    }
    // Comes last because the box shows the stored value, which the question above may just have
    // replaced.
    setBlackCorectBox(engine);
}

void kICCOption::requestBlackCorectBox() {
    const std::uint8_t state = byteOf(m_port.isChecked(sWindow, kBlackCorectChk));
    // Only a move away from the host's setting asks; ticking back to it is stored at once. On
    // refusal the working copy still holds the earlier value, from which the box is restored.
    if (state != m_firstBPCValue && !confirmBlackPointChange()) {
        m_port.setChecked(sWindow, kBlackCorectChk, m_iccOptions.blackCorect != 0);
        return;
    }
    m_iccOptions.blackCorect = state;
}

bool kICCOption::confirmBlackPointChange() {
    const char* message = nullptr;
    if (m_applicationType == kHostTypePhotoApplication) {
        message = kBlackPointChangePhotoApplication;
    } else if (m_applicationType == kHostTypeImageEditor ||
               m_applicationType == kHostTypeEditorLike) {
        message = kBlackPointChangeEditor;
    }
    // A host of another kind has no such setting to differ from.
    if (message == nullptr) {
        return true;
    }
    return kAlert_ZORVEX_common_V600_PS::askBefore(m_port, sWindow, *m_nsBundle,
                                                   m_nsBundle->text(message),
                                                   kOkAnswer) != ui::kAlertSecondButtonReturn;
}

// The black point box is left out: under the own engine it shows off, and reading it would wipe
// the stored value. Without a selected engine the earlier one stays.
void kICCOption::readControlValues() {
    if (const auto engine = m_port.selectedMenuTag(sWindow, kConvertEnginePopup)) {
        m_iccOptions.convertEngine = *engine;
    }
    m_iccOptions.paperColor = byteOf(m_port.isChecked(sWindow, kPaperColorSimulationChk));
}

void kICCOption::commitWorkingCopy() {
    *m_ioIccOptions = m_iccOptions;
}

// Only the paper colour comes from the model's defaults. The other two follow the host: with its
// engine installed and a black point setting of 1 they become engine 2 and 1, without it engine 1
// and 0.
void kICCOption::takeDefaults(const UISave& defaults) {
    if (hostEngineInstalled()) {
        m_iccOptions.convertEngine = kHostEngine;
        m_iccOptions.blackCorect = m_firstBPCValue;
    } else {
        m_iccOptions.convertEngine = kNormalEngine;
        m_iccOptions.blackCorect = 0;
    }
    m_iccOptions.paperColor = byteOf(defaults.SimulatePaperColor != 0);
    m_iccOptions.reserved = 0;
}

void kICCOption::requestHelp() {
    openPrinterHelp(&PrinterFunction::ICCOptionDLGHelp);
}

}  // namespace subdialogs
