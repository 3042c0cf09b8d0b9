// The dialogs the basic setup panel opens (printer selection, media detail, colour-matching
// options, environment) and its reset to the printer's default settings.
#include "dialogs/alert.h"
#include "dialogs/dialog_notifications.h"
#include "panels/basic_setup_panel.h"
#include "panels/panels_internal.h"
#include "printer/printer_function.h"
#include "settings/ui_save.h"
#include "settings/ui_setting.h"
#include "subdialogs/environment_set.h"
#include "subdialogs/icc_option.h"
#include "subdialogs/media_detail.h"
#include "subdialogs/printer_select.h"
#include "subdialogs/splash_plist.h"

namespace panels {
namespace {

using Alert = kAlert_ZORVEX_common_V600_PS;

/// Whether the machine has a printer of the model `shortName`, as the printer selection
/// dialog would offer them.
bool hasPrinters(const std::optional<std::string>& shortName) {
    // A missing short name counts as no printers, so requestPrinterSelect shows the same alert for
    // it as for an empty list.
    if (!shortName) {
        return false;
    }
    MenuDataArray list = nullptr;
    if (KMenu::NewMenuData(&list) != 0) {
        return false;
    }
    // The current list source fills the list for this model, as it would for the dialog. A
    // non-zero status is taken as no printers, and the list's contents are then not looked at.
    const std::int32_t status =
        subdialogs::printerListSource().current().construct(list, shortName->c_str());
    // The answer is worked out before the list is disposed of, because the array belongs to the
    // list. The checks run left to right, so array() is reached only after isArray() has confirmed
    // the type.
    const bool any = status == 0 && list->isArray() && !list->array()->empty();
    KMenu::DisposeMenuData(&list);
    return any;
}

}  // namespace

// Runs the printer selection from start to end: check that there is something to offer, show the
// dialog, copy the choice to the panel's members, then to the model, then notify. Leaving through
// either early return keeps both the panel's and the model's printer as they were.
void kBasicSetupControl::requestPrinterSelect() {
    const std::optional<std::string> shortName = cData->getPrinterShortName();
    if (!hasPrinters(shortName)) {
        Alert::showInfoAlertFromKey(m_port, m_port.keyWindow(), m_nsBundle, "MESS_PRINTER_SETUP",
                                    nullptr, 0);
        return;
    }
    subdialogs::kPrinterSelect select(m_port);
    if (!select.showPrinterSelect(m_nsBundle, shortName, cData->getPrinterPopupName())) {
        return;
    }
    m_printerID = select.getPrinterID();
    m_cfConnectionType = select.getConnectionTypeName();
    m_cfPopupName = select.getPrinterPopupName();
    m_cfPrinterShortName = select.getPrinterShortName();

    // The panel's members and the model hold the same choice from here on. initMediumList later
    // compares m_printerID with the printer its list was built for, so the new identifier is what
    // makes the media list be rebuilt.
    cData->setPrinterChoice({.printerID = m_printerID,
                             .connectionTypeID = select.getConnectionType(),
                             .connectionTypeName = m_cfConnectionType,
                             .popupName = m_cfPopupName,
                             .shortName = m_cfPrinterShortName});
    // The media database is the one of the printer just chosen; the panel's capability record
    // is still the previous printer's until the main dialog hands the new printer round.
    const PrinterFunctionPtr chosen(GetPrinterFunctionInfo(m_printerID));
    // Without a record or a database name for the printer, the model keeps the name it has.
    if (chosen != nullptr && chosen->MdbDBName) {
        cData->setDBName(*chosen->MdbDBName);
    }
    // Posted after the model holds both the new printer and its database name, so that a receiver
    // reading the model finds the two in agreement.
    post(dialogs::kChangePrinterNotification);
    if (cData->caption() != 0) {
        post(dialogs::kChangePreviewFrameSizeNotification);
    }
}

void kBasicSetupControl::requestPaperDetail() {
    // The dialog works on this copy of the model's values. It is written back only when the dialog
    // returns kConfirmed, so any other result leaves the model unchanged.
    MediaDetailValues values;
    cData->getMadiaDetailAllValues(&values);
    subdialogs::kMediaDetail dialog(m_port);
    if (dialog.show(m_nsBundle, m_Func.get(), m_cfBundle, m_cfPrinterShortName,
                    cData->getMediaData(), m_printerID, cData->mediumID(), cData->optimize(),
                    cData->printMode(), cData->method(), cData->resolution(), cData->paperSource(),
                    cData->noFrame(), &values) != kConfirmed) {
        return;
    }
    cData->setMadiaDetailAllValues(values);
    // Media detail can alter what the image size and the proof state depend on, so just these two
    // bits are validated: 0x100 | 0x20 = 0x120.
    validateUIValues(kValidateImageSize | kValidateProof);
}

void kBasicSetupControl::requestICCOption() {
    ICCOptionValues values;
    cData->getICCOptionAllValues(&values);
    // The model's own copy of the image's profile bytes, with the host's location of the file.
    const ExportImageData& image = cData->getExportImageData();
    // The table points into the model's byte buffer instead of copying it, so that buffer must
    // stay in place while the dialog runs. An empty profile is passed as a null pointer with size
    // 0.
    const ProfileTable source{
        image.profileData.empty() ? nullptr : image.profileData.data(),
        static_cast<std::uint32_t>(image.profileData.size()),
        image.profileInfo.fileUrl,
    };
    subdialogs::kICCOption dialog(m_port);
    if (dialog.show(m_nsBundle, m_cfPrinterShortName, m_printerID, cData->getCallApplicationType(),
                    cData->getAdobeCMMInstalled(), cData->firstBPCValue(), source,
                    &values) != kConfirmed) {
        return;
    }
    cData->setICCOptionAllValues(values);
    // Goes through proofChanged because the options affect the proof preview; it validates the
    // flag and updates the strip after the model has the new values.
    proofChanged();
}

// The dialog moves the model's sharpness while it runs: the saved record puts it back on Cancel.
void kBasicSetupControl::requestEnvironmentSet() {
    EnvironmentValues values;
    cData->getEnvironmentAllValues(&values);
    // Copied before the dialog can edit `values`, which it receives by address together with the
    // model itself.
    const EnvironmentValues saved = values;
    subdialogs::kEnvironmentSet dialog(m_port);
    if (!dialog.show(m_nsBundle, m_cfPrinterShortName, m_printerID, Check_HDD_Printer(m_printerID),
                     cData, &values)) {
        // Cancel does not return early: the saved record has to reach setEnvironmentAllValues
        // below to undo what the dialog did to the model, and the image update has to follow so
        // that the display matches again.
        values = saved;
    } else if (values.defaultAlertDialog != 0) {
        // defaultAlertDialog is a one-time request to bring back suppressed messages. The three
        // suppression flags are cleared, and the request is set to 0 before the record is stored,
        // so it is not carried out again the next time the dialog is confirmed.
        cData->setNotEndDialog(0);
        cData->setNotICCv4Dialog(0);
        cData->setCenterMSGNoDisplay(0);
        values.defaultAlertDialog = 0;
        if (!cData->getCallVPX() && m_cfPrinterShortName) {
            subdialogs::SetSplashPlist(*m_cfPrinterShortName);
        }
    }
    cData->setEnvironmentAllValues(values);
    post(dialogs::kImageUpdateNotification);
}

void kBasicSetupControl::requestDefault() {
    {
        // The block ends the life of the defaults record as soon as it has been converted into the
        // model. Without a record the method returns with the settings untouched.
        const UISavePtr defaults(GetUIDefault(m_printerID));
        if (defaults == nullptr) {
            return;
        }
        cData->convertFromUISaveBasicSetup(*defaults);
    }
    // Read after the conversion, since the hint belongs to the stored medium and the defaults may
    // have changed that medium.
    const std::uint32_t medium = mediumHint();
    if (!inkImpactAllowed(medium, optimizeModeHint()) && cData->inkImpact() != 0) {
        cData->setInkImpact(0);
    }
    // A medium with this hint bit needs mirror printing. If the defaults bring mirror 0, the user
    // is told and it becomes 1; if it is already 1, nothing is shown.
    if ((medium & kMediumHintMirror) != 0 && cData->mirror() == 0) {
        showCriticalAlert("MESS_MIRROR_IMAGE_ON");
        cData->setMirror(1);
    }
    // The controls are filled from the model, so this follows the ink impact and mirror
    // corrections. The paper source has no step of its own in initControls and is validated
    // separately.
    initControls();
    validateUIValues(kValidatePaperSource);
    m_previewCtl.previewProofEnableDisable();
    post(dialogs::kChangeColorNotification);
    post(dialogs::kImageUpdateNotification);
}

}  // namespace panels
