/*
 * Answers the page setup panel's borderless box and its roll options, custom size and default
 * buttons. The roll dialogs work on copies of the model's values, which are stored only when the
 * dialog returns kConfirmed, while the custom paper dialog edits the shared paper list directly.
 * Once the model cData holds the new values, the controls and the output size are refreshed from
 * it and notifications tell the other parts of the print dialog.
 */
#include "dialogs/dialog_notifications.h"
#include "panels/page_setup_panel.h"
#include "panels/panels_internal.h"
#include "settings/ui_setting.h"
#include "subdialogs/custom_paper_setting.h"
#include "subdialogs/roll_dialogs.h"

namespace panels {
bool kPageSetupControl::showRollWidthSelectDialog(RollWidthValues* rollWidth) {
    subdialogs::kRollWidthSelect dialog(m_port);
    // Taken from the box and not from the model: requestNoFrame opens this dialog before it stores
    // the new state, so cData still holds the old one.
    const std::uint8_t noFrame = m_port.isChecked(m_panel, kNoFrameChk) ? 1 : 0;
    return dialog.show(m_nsBundle, m_cfPrinterShortName, m_printerID, noFrame, rollWidth) ==
           kConfirmed;
}

void kPageSetupControl::requestNoFrame() {
    if (!m_port.isChecked(m_panel, kNoFrameChk)) {
        cData->setNoFrame(0);
        checkMagnificationValue(false);
        setEnableDisable();
        setOutputImageSize();
        post(dialogs::kChangeCaptionEnableNotification);
        post(dialogs::kChangePreviewFrameSizeNotification);
        if (cData->printLayout() == kPrintLayoutCentre) {
            post(dialogs::kGetLeftOrCenterPositionNotification);
            post(dialogs::kSetPositionValueNotification);
        }
        return;
    }
    RollWidthValues rollWidth;
    cData->getRollPaperWidth(&rollWidth);
    // Borderless printing is stored only once a roll width is confirmed; a cancel leaves the
    // width, the flag and the cut setting as they were.
    if (showRollWidthSelectDialog(&rollWidth)) {
        cData->setRollPaperWidth(rollWidth);
        cData->setNoFrame(1);
        setEnableDisable();
        // A cut line cannot be printed without margins.
        if (cData->autoCut() == subdialogs::kRollPaperOption::kAutoCutLinePrint) {
            cData->setAutoCut(subdialogs::kRollPaperOption::kAutoCutPanel);
        }
        post(dialogs::kChangeCaptionEnableNotification);
        post(dialogs::kChangePreviewFrameSizeNotification);
    } else {
        // The click has already ticked the box, so a cancel has to put it back from the unchanged
        // model.
        m_port.setChecked(m_panel, kNoFrameChk, cData->noFrame() != 0);
    }
    checkMagnificationValue(false);
    setOutputImageSize();
}

void kPageSetupControl::requestRollPaperOption() {
    RollWidthValues rollWidth;
    RollOptionValues options;
    cData->getRollPaperWidth(&rollWidth);
    cData->getRollOptionAllValues(&options);
    subdialogs::kRollPaperOption dialog(m_port);
    if (dialog.show(m_nsBundle, m_cfPrinterShortName, m_printerID, cData->noFrame(), &rollWidth,
                    &options) != kConfirmed) {
        return;
    }
    cData->setRollPaperWidth(rollWidth);
    cData->setRollOptionAllValues(options);
    setOutputImageSize();
    post(dialogs::kChangePreviewFrameSizeNotification);
}

void kPageSetupControl::requestCustomSizeButton() {
    // An index outside the list gives no row, and the dialog then opens without a paper name.
    const auto selected = outputPaperRow(m_port.selectedMenuIndex(m_panel, kOutputSizePopup));
    const std::optional<std::string> paperName =
        selected ? std::optional(selected->name) : std::nullopt;
    subdialogs::kCustomPaperSetting dialog(m_port);
    const std::uint8_t answer =
        dialog.show(m_nsBundle, m_cfPrinterShortName, m_printerID, paperName,
                    static_cast<std::int16_t>(cData->unit()), customPaper_List);
    // The dialog edits the list in place: whatever the answer, the menu shows it as it is now.
    initOutPutPaperList();
    makeOutPutPaperMenu();
    // If the model's paper was removed or resized in the dialog, it is no longer found here and
    // another paper of the list replaces it without an alert.
    selectOutPutPaperMenu(false);
    const std::int16_t unit = dialog.getUnit();
    if (answer == kConfirmed && unit != cData->unit()) {
        cData->setUnit(static_cast<std::uint16_t>(unit));
        post(dialogs::kChangeUnitNotification);
    }
}

void kPageSetupControl::requestDefault() {
    {
        const UISavePtr defaults(GetUIDefault(m_printerID));
        if (defaults == nullptr) {
            return;
        }
        // These two fields must be replaced before convertFromUISavePageSetup receives the
        // structure, or the model would take the ordinary enlargement defaults.
        if (cData->getCallVPX()) {
            defaults->Enlarged_ReducedPrinting = defaults->Enlarged_ReducedPrinting_VPX;
            defaults->Enlarged_ReducedMethod = defaults->Enlarged_ReducedMethod_VPX;
        }
        cData->convertFromUISavePageSetup(*defaults);
    }
    initControls();
    setOutputImageSize();
    m_previewCtl.validatePreviewMenu();
    setDefaultPositionValue();
    post(dialogs::kChangeCaptionEnableNotification);
    post(dialogs::kChangePreviewFrameSizeNotification);
    // A centred image's fields show where the preview, laid out anew, and the print put it.
    if (cData->printLayout() == kPrintLayoutCentre) {
        setCenterPositionValue();
    }
}

}  // namespace panels
