/*
 * Runs a modal dialog as a template method: the constructor loads the window and connects the
 * buttons, and showDialog stores the run's values, calls the virtual steps and stays in the modal
 * run until it is stopped. The answer travels in m_selOK, not in the code given to stopModal. The
 * text and help helpers read m_nsBundle, which is null until showDialog has set it, so they must
 * not be called from a constructor.
 */
#include "subdialogs/sub_dialog_base.h"

#include <memory>
#include <utility>

#include "dialogs/alert.h"
#include "dialogs/common_function.h"
#include "helpers/kstat.h"
#include "settings/ui_setting.h"

namespace subdialogs {
namespace {

/// What stopModal hands the modal run; the dialog's answer is m_selOK.
constexpr int kModalEnded = 0;
constexpr double kTransparent = 0.0;
constexpr double kOpaque = 1.0;

}  // namespace

kSubDialogBaseClass::kSubDialogBaseClass(ui::Port& port, std::string layout)
    : m_port(port), sWindow(std::move(layout)), m_Region(kStat::Get_RegionCode()) {
    m_loaded = m_port.loadWindow(sWindow);
    if (!m_loaded) {
        return;
    }
    // The handlers call virtual methods at the time of the click, when the derived object is
    // complete, so its overrides run although they are connected in the base constructor.
    m_port.onAction(sWindow, kOkButton, [this] { ok(); });
    m_port.onAction(sWindow, kCancelButton, [this] { cancel(); });
    m_port.onAction(sWindow, kDefaultButton, [this] { requestDefault(); });
    m_port.onAction(sWindow, kHelpButton, [this] { requestHelp(); });
}

kSubDialogBaseClass::~kSubDialogBaseClass() = default;

std::uint8_t kSubDialogBaseClass::showDialog(const ui::Strings& bundle,
                                             std::optional<std::string> printerShortName,
                                             std::int32_t printerID) {
    m_nsBundle = &bundle;
    m_printerShortName = std::move(printerShortName);
    m_printerID = printerID;
    // Cleared for each run, so that a dialog that once ended with OK does not answer 1 again when
    // its window is closed without a button.
    m_selOK = 0;
    if (!m_loaded) {
        return m_selOK;
    }
    setControlString();
    initControls();
    setControlValues();
    setupWindow();
    runWindow(m_port.keyWindow());
    return m_selOK;
}

void kSubDialogBaseClass::setControlString() {}
void kSubDialogBaseClass::initControls() {}
void kSubDialogBaseClass::setControlValues() {}
void kSubDialogBaseClass::readControlValues() {}
void kSubDialogBaseClass::commitWorkingCopy() {}
void kSubDialogBaseClass::takeDefaults(const UISave&) {}

std::optional<std::string> kSubDialogBaseClass::helpFileName(const PrinterFunction&) const {
    return std::nullopt;
}

// The controls are read before the commit; the other way round the caller would get the values
// from before the user's edits.
void kSubDialogBaseClass::ok() {
    readControlValues();
    commitWorkingCopy();
    m_selOK = 1;
    m_port.stopModal(sWindow, kModalEnded);
}

void kSubDialogBaseClass::cancel() {
    m_selOK = 0;
    m_port.stopModal(sWindow, kModalEnded);
}

// setControlValues shows the whole working copy again, so a field that takeDefaults leaves out
// falls back to its value there, and an edit not yet read from its control is lost. A model
// without defaults changes nothing.
void kSubDialogBaseClass::requestDefault() {
    const UISavePtr defaults(GetUIDefault(m_printerID));
    if (defaults == nullptr) {
        return;
    }
    takeDefaults(*defaults);
    setControlValues();
}

void kSubDialogBaseClass::requestHelp() {
    const PrinterFunctionPtr function(GetPrinterFunctionInfo(m_printerID));
    // A missing capability record counts as a missing page and so brings up the alert, whereas
    // openPrinterHelp stays silent in that case.
    openHelpPage(function == nullptr ? std::nullopt : helpFileName(*function));
}

void kSubDialogBaseClass::openHelpPage(const std::optional<std::string>& page) {
    // The order of the tests matters: page and short name are dereferenced only once both are
    // known to be there.
    const bool opened = page && m_printerShortName &&
                        m_port.openFile(dialogs::kCommonFunction::createHelpPath(
                                            *m_nsBundle, *m_printerShortName, *page)
                                            .string());
    if (!opened) {
        kAlert_ZORVEX_common_V600_PS::showCriticalAlertFromKey(m_port, sWindow, *m_nsBundle,
                                                               kNoHelpMessage, nullptr, 0);
    }
}

void kSubDialogBaseClass::openPrinterHelp(std::optional<std::string> PrinterFunction::*page) {
    const PrinterFunctionPtr function(GetPrinterFunctionInfo(m_printerID));
    if (function != nullptr) {
        // `page` picks a field of the record, for example &PrinterFunction::RollOptionDLGHelp, so
        // one method serves dialogs with different help pages.
        openHelpPage((*function).*page);
    }
}

void kSubDialogBaseClass::centeringWindow() {
    dialogs::kCommonFunction::windowCenteringOver(m_port, sWindow, m_askedAbout);
    m_port.setAlphaValue(sWindow, kOpaque);
}

void kSubDialogBaseClass::setupWindow() {
    m_port.setAlphaValue(sWindow, kTransparent);
    // Runs once the modal run has put the window on screen, where its frame is final; a dialog
    // whose run ended before that (its window could not be shown) is left alone.
    m_port.postToMainThread([this, alive = std::weak_ptr<const bool>(m_alive)] {
        // The dialog holds the one lasting reference to m_alive, so once it is destroyed lock()
        // gives null and `this` is not touched.
        if (alive.lock() != nullptr) {
            centeringWindow();
        }
    });
}

void kSubDialogBaseClass::runWindow(const std::string& parent) {
    if (parent.empty()) {
        m_port.runModal(sWindow, {});
    } else {
        m_port.runModal(sWindow, parent);
        m_port.stackAbove(sWindow, {});
        m_port.makeKey(parent);
    }
    // Stopping the modal run does not close the window; that happens here, with or without a
    // parent.
    m_port.closeWindow(sWindow);
}

std::string kSubDialogBaseClass::localized(std::string_view key) const {
    return m_nsBundle->text(key);
}

void kSubDialogBaseClass::setLocalizedText(std::string_view control, std::string_view key) {
    m_port.setText(sWindow, control, localized(key));
}

}  // namespace subdialogs
