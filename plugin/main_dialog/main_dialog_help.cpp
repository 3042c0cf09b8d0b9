// The main window's help button and its support tab: the printer's help page for the tab shown,
// the support site, the online manual and the version dialog.
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>

#include "cf/folders.h"
#include "dialogs/alert.h"
#include "dialogs/common_function.h"
#include "main_dialog.h"
#include "main_dialog_internal.h"
#include "main_window_layout.h"
#include "printer/printer_function.h"
#include "subdialogs/version_dialog.h"
#include "support_link.h"

using UIMain = UIMain_ZORVEX_common_V600_PS;

namespace {

/// The support name of a model whose support site and manual the bundle's library opens.
constexpr const char* kNewWebLink = "NewWebLink";
/// The manual's start page of each printer folder, below the driver root.
constexpr const char* kManualJumpFolder = "Applications/Orvane Utilities/Support";
constexpr const char* kManualJumpPage = "ManualJump.html";
/// The support pages below the driver root, in the language folder that the texts name.
constexpr const char* kSupportPagesFolder =
    "Orvane/TARN/Utilities/Zel Support.app/Contents/Resources";
// The key of a text that is used as a folder name, not shown: requestSupport() puts its value into
// the path.
constexpr const char* kSupportLocaleKey = "STEXT_RES_LOCALE";

/// The help page of the tab `tab` in the capability record; none when the record has none.
const std::optional<std::string>& helpPageOf(const PrinterFunction& record, std::int32_t tab,
                                             std::int32_t colorMode) {
    // Static, because the function returns a reference and this value must outlive the call. The
    // other branches return references into the capability record, so a caller has to keep that
    // record alive while it uses the page.
    static const std::optional<std::string> kNone;
    switch (tab) {
        case UIMain::kTabBasic:
            return record.BasicSetupSeetHelp;
        case UIMain::kTabPage:
            return record.PageSetupSeetHelp;
        case UIMain::kTabColor:
            // The colour tab has two help pages, as it has two panels; the colour mode picks
            // between them.
            return colorMode == color_modes::kMonochromePhoto ? record.ColorSetupMonoSeetHelp
                                                              : record.ColorSetupSeetHelp;
        case UIMain::kTabHistory:
            return record.HistorySetupSeetHelp;
        case UIMain::kTabSupport:
            return record.SupportSetupSeetHelp;
        case UIMain::kTabMaintenance:
            return record.MaintenanceSeetHelp;
        default:
            return kNone;
    }
}

}  // namespace

// The page comes from the tab last selected, m_select_tab, and the folder from the printer's short
// name. `record` stays in scope to the end because `page` refers into it. Without a capability
// record the press does nothing, not even an alert.
void UIMain::requestHelp() {
    const PrinterFunctionPtr record(GetPrinterFunctionInfo(cData->getPrinterID()));
    if (record == nullptr) {
        return;
    }
    const std::optional<std::string>& page = helpPageOf(*record, m_select_tab, cData->colorMode());
    const std::optional<std::string> folder = cData->getPrinterShortName();
    // Evaluated left to right, so the path is built only when both page and folder exist. A
    // missing page, a missing folder and a page that could not be opened all lead to the same
    // alert.
    const bool opened =
        page && folder &&
        m_port.openHelp(
            dialogs::kCommonFunction::createHelpPath(m_nsBundle, *folder, *page).string());
    if (!opened) {
        kAlert_ZORVEX_common_V600_PS::showCriticalAlertFromKey(m_port, kWindow, m_nsBundle,
                                                               "MESS_NO_HELP", nullptr, 0);
    }
}

// The file is looked for on the support tab alone. On every other tab the button stays enabled,
// and a missing page is reported by requestHelp() when it is pressed.
void UIMain::disableEnableSupportHelpButton() {
    bool enabled = true;
    if (m_select_tab == kTabSupport) {
        const PrinterFunctionPtr record(GetPrinterFunctionInfo(cData->getPrinterID()));
        const std::optional<std::string> folder = cData->getPrinterShortName();
        std::error_code error;
        // All conditions must hold: a record, a support page in it, a printer folder and a regular
        // file at the resulting path. The error code keeps an unreadable path from throwing; it
        // counts as no file and disables the button.
        enabled = record != nullptr && record->SupportSetupSeetHelp && folder &&
                  std::filesystem::is_regular_file(
                      dialogs::kCommonFunction::createHelpPath(m_nsBundle, *folder,
                                                               *record->SupportSetupSeetHelp),
                      error);
    }
    m_port.setEnabled(kWindow, kHelpButton, enabled);
}

void UIMain::setSupportTabString() {
    m_port.setText(kWindow, main_dialog::kGetVersionButton,
                   m_nsBundle.text("STEXT_VERSION_BUTTON"));
    m_port.setText(kWindow, main_dialog::kSupportTitle, m_nsBundle.text("STEXT_SUPPORT_TITLE"));
    m_port.setText(kWindow, main_dialog::kSupportText, m_nsBundle.text("STEXT_SUPPORT_TEXT"));
    m_port.setText(kWindow, main_dialog::kOnlineManualTitle,
                   m_nsBundle.text("STEXT_ONLINEMANUAL_TITLE"));
    m_port.setText(kWindow, main_dialog::kOnlineManualText,
                   m_nsBundle.text("STEXT_ONLINEMANUAL_TEXT"));
    // The texts are set in any case; what follows decides whether the support and manual controls
    // stay visible. They are hidden only when a record exists and names no support address. With
    // no record at all they stay as they are.
    const PrinterFunctionPtr record(GetPrinterFunctionInfo(cData->getPrinterID()));
    if (record == nullptr || record->SupportURLName) {
        return;
    }
    // The version button is left out of this list on purpose of use: it works from the model and
    // needs no support address.
    for (const char* control : {main_dialog::kSupportTitle, main_dialog::kSupportText,
                                main_dialog::kSupportButton, main_dialog::kOnlineManualTitle,
                                main_dialog::kOnlineManualText, main_dialog::kOnlineManualButton}) {
        m_port.setHidden(kWindow, control, true);
    }
}

// Needs both the printer's folder and its record; if either is missing, the press does nothing.
void UIMain::requestOnlineManual() {
    const std::optional<std::string> folder = cData->getPrinterShortName();
    const PrinterFunctionPtr record(GetPrinterFunctionInfo(cData->getPrinterID()));
    if (!folder || record == nullptr) {
        return;
    }
    // An empty optional compares unequal to any text, so a model without a support name takes the
    // local page too. For a folder "A" that is the driver root followed by Applications/Orvane
    // Utilities/Support/A/ManualJump.html.
    if (record->SupportURLName != kNewWebLink) {
        m_port.openFile(
            (cf::Folders::driverRoot() / kManualJumpFolder / *folder / kManualJumpPage).string());
    } else if (m_cfBundle != nullptr) {
        // The library is found through the bundle's path, so without a bundle this branch does
        // nothing.
        supportNewWebLink(main_dialog::kOnlineManualKind, record.get(), m_cfBundle->path());
    }
}

// Three cases by the support name: the special name goes to the bundle's library, any other name
// is a page below the driver root, and no name opens nothing.
void UIMain::requestSupport() {
    const PrinterFunctionPtr record(GetPrinterFunctionInfo(cData->getPrinterID()));
    if (record == nullptr) {
        return;
    }
    if (record->SupportURLName != kNewWebLink) {
        // The comparison above is also true for an empty optional, so it has to be tested before
        // it is dereferenced. With the locale text "en" and the name "a.html", the path ends in
        // Resources/en/a.html.
        if (record->SupportURLName) {
            m_port.openFile((cf::Folders::driverRoot() / kSupportPagesFolder /
                             m_nsBundle.text(kSupportLocaleKey) / *record->SupportURLName)
                                .string());
        }
    } else if (m_cfBundle != nullptr) {
        supportNewWebLink(main_dialog::kSupportPageKind, record.get(), m_cfBundle->path());
    }
}

// Names and version are read from the model at each press and not kept, so the dialog shows what
// the model holds at that moment.
void UIMain::requestVersionButton() {
    subdialogs::kVersion dialog(m_port);
    dialog.show(m_nsBundle, m_cfBundle, cData->getMediaData(), cData->getInterfaceName(),
                cData->getPlugInTitleName(), cData->getPlugInVersion());
}
