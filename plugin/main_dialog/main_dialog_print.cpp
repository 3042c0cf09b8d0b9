// The print action: the checks, the job record the settings model fills, the print core under a
// progress window (on the main thread for the image editor, on a worker over a copy of the record
// for the photo application), the result's alert, the history entry and the close after printing.
#include <new>

#include "dialogs/alert.h"
#include "dialogs/error_codes.h"
#include "dialogs/modal_windows.h"
#include "main_dialog.h"
#include "plugin_error_codes.h"
#include "print_core.h"
#include "rastercore/progress.h"
#include "rastercore/raster_core.h"

using UIMain = UIMain_ZORVEX_common_V600_PS;
using Progress = kProgress_ZORVEX_common_V600_PS;
using Alert = kAlert_ZORVEX_common_V600_PS;

namespace main_dialog {

const PrintCore& rasterCorePrintCore() {
    static const PrintCore core{[](CoreCommonInfoTbl* record, void* progress) {
        return RasterCore_Process(record, progress);
    }};
    return core;
}

seam::Seam<PrintCore>& printCore() {
    static seam::Seam<PrintCore> seam(rasterCorePrintCore());
    return seam;
}

}  // namespace main_dialog

namespace {

constexpr std::int32_t kFitToRollWidth = 1;

/// The job record of one print, filled by the settings model and kept in the dialog's slot while
/// it lives; its strings are released and the slot cleared when it goes.
class PrintRecord {
  public:
    PrintRecord(kCommonDataClass_ZORVEX_common_V600_PS& model, CoreCommonInfoTbl*& slot)
        : m_model(model), m_slot(slot), m_record(new (std::nothrow) CoreCommonInfoTbl{}) {
        m_slot = m_record.get();
    }
    ~PrintRecord() {
        if (m_record != nullptr) {
            m_model.terminateCoreCommonTable(m_record.get());
        }
        m_slot = nullptr;
    }
    PrintRecord(const PrintRecord&) = delete;
    PrintRecord& operator=(const PrintRecord&) = delete;

    /// 0, or the code that stops the print: no record, or what the settings model answered.
    std::uint32_t fill(CommonInfoTable* host) {
        if (m_record == nullptr) {
            return plugin_error_codes::kErrRecordOutOfMemory;
        }
        const std::uint32_t result = m_model.setCoreCommonTable(m_record.get(), host);
        m_record->patternPrint = 0;
        return result;
    }
    CoreCommonInfoTbl* get() const { return m_record.get(); }
    std::vector<std::uint8_t> bytes() const {
        const auto* first = reinterpret_cast<const std::uint8_t*>(m_record.get());
        return std::vector<std::uint8_t>(first, first + sizeof(CoreCommonInfoTbl));
    }

  private:
    kCommonDataClass_ZORVEX_common_V600_PS& m_model;
    CoreCommonInfoTbl*& m_slot;
    std::unique_ptr<CoreCommonInfoTbl> m_record;
};

}  // namespace

void UIMain::printButton() {
    if (checkValues() == 1 || checkProfileVersion() == 1 || checkNoMarginMedia() == 1) {
        return;
    }
    const bool lengthLimited = cData->noFrame() != 0 || (cData->expansionReduction() != 0 &&
                                                         cData->fitType() == kFitToRollWidth);
    if (lengthLimited && pageSetupCtl != nullptr &&
        pageSetupCtl->checkIamgeSize() ==
            static_cast<std::uint32_t>(plugin_error_codes::kErrImageHeightOver) &&
        Alert::showAlertFromErrCode(plugin_error_codes::kErrImageHeightOver, m_port, kWindow,
                                    m_nsBundle, 1) == ui::kAlertSecondButtonReturn) {
        return;
    }

    const std::uint64_t result = cData->getCallApplicationType() == kHostTypePhotoApplication
                                     ? printProcess_forVPX()
                                     : printProcess();
    if (result != 0) {
        Alert::showPrintResultAlert(static_cast<std::int64_t>(result), m_port, kWindow, m_nsBundle);
    }
    // Failed and cancelled prints are entered too, as not finished.
    cData->addPrintHistoryData(0, result == 0 ? 1 : 0);
    if (result == 0 && cData->printAfterEnd() == 1) {
        m_port.stopModal(kWindow, 0);
    }
}

std::uint64_t UIMain::printProcess() {
    PrintRecord record(*cData, m_coreCom);
    if (const std::uint32_t result = record.fill(m_commonInfo); result != 0) {
        return result;
    }
    FWindow shield(m_port);
    shield.setShieldWindow(kWindow, true);
    Progress progress(m_port, m_nsBundle);
    progress.setupProgressWindow(Progress::kKindWait, cData->getCallApplicationType());
    progress.showProgressWindow();
    const std::uint32_t result = main_dialog::printCore().current().process(
        record.get(), static_cast<rastercore::ProgressObject*>(&progress));
    progress.hideProgressWindow();
    shield.removeShieldWindow(kWindow);
    return static_cast<std::uint64_t>(
        dialogs::PrintResultCode(result, progress.lastStatusMessage()));
}

std::uint64_t UIMain::printProcess_forVPX() {
    m_printErr = 0;
    PrintRecord record(*cData, m_coreCom);
    if (const std::uint32_t result = record.fill(m_commonInfo); result != 0) {
        return result;
    }
    m_progressRun.start(Progress::kKindWait, cData->getCallApplicationType());
    // The worker prints a copy: the core writes only that (its cancel byte too), while this
    // record keeps the strings that are released once the worker has ended.
    m_progressRun.run(kWindow, [this, bytes = record.bytes()]() mutable {
        printThread_forVPX(std::move(bytes));
    });
    return static_cast<std::uint64_t>(dialogs::PrintResultCode(
        static_cast<std::int64_t>(m_printErr.load()), m_progressRun.lastStatusMessage()));
}

void UIMain::printThread_forVPX(std::vector<std::uint8_t> record) {
    const std::uint64_t result =
        m_progressRun.printRecordCopy(record, [](CoreCommonInfoTbl* table) {
            return main_dialog::printCore().current().process(table, nullptr);
        });
    if (result != 0) {
        m_printErr = result;
    }
}
