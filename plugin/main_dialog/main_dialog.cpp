// The main dialog's run from the host's record to the saved settings (main_dialog_save.cpp), its
// close button, its marker file and its delayed calls.
#include "main_dialog.h"

#include <filesystem>
#include <fstream>
#include <system_error>

#include "cf/folders.h"
#include "dialogs/alert.h"
#include "main_dialog_internal.h"
#include "mediadb/media_db.h"
#include "plugin_error_codes.h"
#include "printer/printer_function.h"
#include "profiles/color_engine_settings.h"
#include "subdialogs/check_dialogs.h"

using UIMain = UIMain_ZORVEX_common_V600_PS;
using Alert = kAlert_ZORVEX_common_V600_PS;

UIMain::UIMain_ZORVEX_common_V600_PS(ui::Port& port, const ui::Strings& strings,
                                     const cf::Bundle* bundle, main_dialog::MainDialogParts& parts)
    : m_port(port), m_nsBundle(strings), m_cfBundle(bundle), m_parts(parts) {}

// The timer callbacks and observers reach back into this object, so both go first. The model is
// tested for null because a show() that returned early may never have made it; its media database
// is closed here, after tearDown() has had its turn.
UIMain::~UIMain_ZORVEX_common_V600_PS() {
    m_observers.clear();
    stopPendingTimers();
    if (cData != nullptr) {
        cData->closeMdbDB();
    }
}

// Each step before loadnib() can end the run with a plain return, as there is no window to undo
// yet. From fillCommonData() on, control always reaches tearDown(), even when prepareWindow()
// fails, since that method registers observers before it can fail.
void UIMain::show(CommonInfoTable* table) {
    if (table == nullptr) {
        return;
    }
    m_commonInfo = table;
    const bool cmmInstalled = isAdobeCMMInstalled();
    if (checkImageDataNonCorrespondence(*table) != 0) {
        return;
    }
    // Stored only once the image has been accepted, so a refused image leaves the host's record
    // without this write.
    table->adobeCmmInstalled = cmmInstalled ? 1 : 0;
    // The order counts: the first step that fails skips the ones after it, so no printer is chosen
    // for an image that could not be read.
    if (!readHostImage() || choosePrinter() != 0 || probeModelTables() != 0) {
        return;
    }
    if (!CheckMdbDB(m_cfDBName ? m_cfDBName->c_str() : nullptr)) {
        Alert::showAlertFromErrCode(plugin_error_codes::kErrNoDriver, m_port, "", m_nsBundle, 0);
        return;
    }
    if (!loadnib()) {
        return;
    }
    fillCommonData();
    if (prepareWindow()) {
        tellUnreadableSettingsFiles();
        // The marker file spans just the modal run: it is made before runModal() and removed as
        // soon as the window has closed, before the saving starts.
        createPlugInStatusFile();
        m_port.runModal(kWindow, "");
        m_port.closeWindow(kWindow);
        deletePlugInStatusFile();
        // Saving comes before terminateSubViews() and tearDown(), while the panels and the model
        // have not yet been terminated.
        saveOnClose();
        terminateSubViews();
    }
    tearDown();
}

bool UIMain::readHostImage() {
    const std::int32_t result = m_commonInfo->hostType == kHostTypePhotoApplication
                                    ? previewImageLoad_forVPX()
                                    : previewImageLoad();
    // The cancel flag is tested before the result, so a reading the user cancelled ends without an
    // alert even if it also returned an error.
    if (m_getImageCancel) {
        return false;
    }
    if (result != 0) {
        Alert::showAlertFromErrCode(result, m_port, "", m_nsBundle, 0);
        return false;
    }
    return true;
}

// Fills the model before any panel sees it: printer, custom papers, stored settings, history and
// favourites, then the preview image. A false return means the window must not run; show() then
// goes straight to tearDown().
bool UIMain::prepareWindow() {
    setNotifications();
    setControlString();
    if (const std::int32_t result = getPrinterInfo(); result != 0) {
        Alert::showAlertFromErrCode(result, m_port, "", m_nsBundle, 0);
        return false;
    }
    cData->createCustomPaper();
    if (const std::uint32_t result = cData->loadUISettingToCommonData(); result != 0) {
        Alert::showAlertFromErrCode(result, m_port, "", m_nsBundle, 0);
        return false;
    }
    // The loaded settings can bear on these printers, so their information is read a second time
    // now that the settings are in the model. The result of this second reading is not checked.
    if (Check_SupportInkChange_Printer(m_printerID) != 0) {
        getPrinterInfo();
    }
    validateLoadDataCheck();
    cData->createPrintHistoryData();
    cData->createFavoriteData();
    if (getPreviewImageData() != 0) {
        return false;
    }

    // The panels are placed, their controls made and titled, before the printer fills them.
    addSetupViews();
    setPrinterInfoToSubView();
    previewCtl->initControls();
    // selectTab() follows the model's stored tab, so the member is set from it first.
    m_select_tab = cData->selectTab();
    selectTab();
    // The frame is recorded as the default size before changeWindow() can alter it.
    const ui::Rect frame = m_port.windowFrame(kWindow);
    cData->setDefaultWindowRect(PlgRect{frame.x, frame.y, frame.width, frame.height});
    changeWindow();
    previewImageLayoutAdjust();
    connectActions();
    return true;
}

void UIMain::connectActions() {
    m_port.onAction(kWindow, kPrintButton, [this] { printButton(); });
    m_port.onAction(kWindow, kCloseButton, [this] { closeButton(); });
    connectTabActions();
}

void UIMain::tearDown() {
    m_observers.clear();
    stopPendingTimers();
    if (imageController != nullptr) {
        imageController->terminate();
    }
    cData->terminate();
}

// A model value of 0 means the user is still asked. Any answer but 1 keeps the window open and
// drops the tick for not asking again; answer 1 stores it, so a nonzero value closes the window at
// the next press without a question. Stopping the modal run lets show() continue with the saving.
void UIMain::closeButton() {
    if (cData->notEndDialog() == 0) {
        subdialogs::kCloseCheck check(m_port, kWindow);
        if (check.show(m_nsBundle) != 1) {
            return;
        }
        cData->setNotEndDialog(check.getNoDisplayValue());
    }
    m_port.stopModal(kWindow, 0);
}

// A marker that is already there is left untouched. Otherwise opening and at once closing a stream
// creates the empty file; a failure raises no exception and the dialog runs without the marker.
void UIMain::createPlugInStatusFile() {
    const std::filesystem::path marker = cf::Folders::temporary() / kPlugInStateFile;
    std::error_code error;
    if (!std::filesystem::exists(marker, error)) {
        std::ofstream{marker};
    }
}

void UIMain::deletePlugInStatusFile() {
    std::error_code error;
    std::filesystem::remove(cf::Folders::temporary() / kPlugInStateFile, error);
}

void UIMain::runAfter(std::chrono::milliseconds delay, ui::Port::Callback call) {
    // The timer repeats: its first firing stops it.
    auto timer = std::make_shared<int>(-1);
    *timer = m_port.startTimer(delay, [this, timer, call = std::move(call)] {
        // Stopped and forgotten before the call runs, so a call that takes long, or schedules
        // another delay, is not run a second time by the same timer.
        m_port.stopTimer(*timer);
        std::erase(m_pendingTimers, *timer);
        call();
    });
    m_pendingTimers.push_back(*timer);
}

// Clearing the list makes a second run harmless: tearDown() and then the destructor both come
// here.
void UIMain::stopPendingTimers() {
    for (const int timer : m_pendingTimers) {
        m_port.stopTimer(timer);
    }
    m_pendingTimers.clear();
}
