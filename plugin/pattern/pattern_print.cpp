// The test-pattern dialog's print: its checks, its job record, the print core in both hosts, the
// alert of its result and its history entry.
#include "pattern_print.h"

#include <new>

#include "dialogs/alert.h"
#include "dialogs/error_codes.h"
#include "dialogs/modal_windows.h"
#include "paper/paper_size.h"
#include "pattern_internal.h"
#include "pattern_job_record.h"
#include "plugin_error_codes.h"
#include "rastercore/progress.h"
#include "rastercore/raster_core.h"
#include "subdialogs/check_dialogs.h"

using Progress = kProgress_ZORVEX_common_V600_PS;
using Alert = kAlert_ZORVEX_common_V600_PS;

namespace pattern {

namespace {

constexpr std::uint8_t kHostPhotoApplication = 2;
constexpr std::int32_t kGrayPresetCustom = 4;  // set when the grey tone point was changed
constexpr std::uint8_t kPatternHistoryEntry = 1;
constexpr std::uint8_t kStop = 1;
/// The longest roll is the limit of this paper source.
constexpr std::uint16_t kLongestRollSource = 512;
/// Sheet lengths are in 1/10 mm, the paper limits in 1/100 mm.
constexpr std::int64_t kLengthToLimitUnits = 10;

}  // namespace

const PatternPrintCore& rasterCorePatternPrintCore() {
    static const PatternPrintCore core{[](CoreCommonInfoTbl* record, void* progress) {
        return RasterCore_Process(record, progress);
    }};
    return core;
}

// Both statics are local to their functions and built on the first call, this one from the other,
// so neither depends on the initialisation order of globals.
seam::Seam<PatternPrintCore>& patternPrintCore() {
    static seam::Seam<PatternPrintCore> seam(rasterCorePatternPrintCore());
    return seam;
}

/// The job record of one print and the copy of the host record it points to; its strings are
/// released and it is freed when it goes.
class PatternPrint::JobRecord {
  public:
    // The braces zero the record, which the filling relies on: replaceString deletes whatever
    // pointer a string field already holds. A failed allocation leaves null instead of throwing,
    // and fill turns that into an error code.
    JobRecord() : m_record(new (std::nothrow) CoreCommonInfoTbl{}) {}
    // Runs before the members are destroyed, so the strings are released while the record's memory
    // still exists; a null record is ignored.
    ~JobRecord() { terminateCoreCommonTable(m_record.get()); }
    JobRecord(const JobRecord&) = delete;
    JobRecord& operator=(const JobRecord&) = delete;

    /// 0, or the code that stops the print: no record, no host record, or what the filling
    /// answered.
    std::uint32_t fill(const ui::Strings& bundle, kCommonDataClass_ZORVEX_common_V600_PS& model,
                       const PatternPrintRequest& request) {
        if (m_record == nullptr) {
            return plugin_error_codes::kErrRecordOutOfMemory;
        }
        // Stays null when the model has no host table, and setCoreCommonTable then answers
        // kErrPrinting. Otherwise it points to the member copy, which lives as long as the record
        // does.
        CommonInfoTable* host = nullptr;
        if (const CommonInfoTable* table = model.getCommonInfoTable()) {
            m_host = *table;
            host = &m_host;
        }
        ColorAdjustValues adjusts;
        model.getColorAdjustValues(&adjusts);
        PatternUISettings settings = request.settings;
        settings.referenceValue_X = request.referenceValueX;
        settings.referenceValue_Y = request.referenceValueY;
        const std::uint32_t result = setCoreCommonTable(bundle, model, m_record.get(), host,
                                                        adjusts, settings, kRecordForPrint);
        // With a null host setCoreCommonTable returns before writing this mark; here it is set
        // whatever the answer, and a nonzero answer still stops the print.
        m_record->patternPrint = kPatternJob;
        return result;
    }
    CoreCommonInfoTbl* get() const { return m_record.get(); }
    // A flat copy: the pointers in it still lead to this object's strings and host copy, so the
    // JobRecord must outlive every use of the bytes. Call it only after fill has answered 0, since
    // a null record is not checked here.
    std::vector<std::uint8_t> bytes() const {
        const auto* first = reinterpret_cast<const std::uint8_t*>(m_record.get());
        return std::vector<std::uint8_t>(first, first + sizeof(CoreCommonInfoTbl));
    }

  private:
    std::unique_ptr<CoreCommonInfoTbl> m_record;
    CommonInfoTable m_host{};
};

PatternPrint::PatternPrint(ui::Port& port, const ui::Strings& bundle,
                           kCommonDataClass_ZORVEX_common_V600_PS& model, std::string window,
                           std::string parentWindow)
    : m_port(port),
      m_bundle(bundle),
      m_model(model),
      m_window(std::move(window)),
      m_parentWindow(std::move(parentWindow)) {}

// A check that stops the print returns before the history entry. Past the checks an entry is made
// in every case, even when filling the record failed and the core was not called.
PatternPrintOutcome PatternPrint::requestPatternPrint(const PatternPrintRequest& request) {
    if (checkProfileVersion() == kStop) {
        return PatternPrintOutcome::kNotStarted;
    }
    if (checkMaxPaperSize(m_model.getPrinterID(), request.sheetHeight)) {
        Alert::showCriticalAlertFromKey(m_port, m_window, m_bundle, "MESS_PATTERN_18MOVER_ERR",
                                        nullptr, 0);
        return PatternPrintOutcome::kNotStarted;
    }
    const std::uint64_t result = m_model.getCallApplicationType() == kHostPhotoApplication
                                     ? printProcess_forVPX(request)
                                     : printProcess(request);
    if (result != 0) {
        Alert::showPrintResultAlert(static_cast<std::int64_t>(result), m_port, m_window, m_bundle);
    }
    // Failed and cancelled prints are entered too, as not finished.
    addHistoryEntry(request, result == 0);
    return result == 0 ? PatternPrintOutcome::kPrinted : PatternPrintOutcome::kFailed;
}

std::uint8_t PatternPrint::checkProfileVersion() {
    return subdialogs::checkPrintProfileVersion(m_port, m_bundle, m_model);
}

std::uint8_t PatternPrint::showICCV4Message() {
    return subdialogs::showICCV4Message(m_port, m_bundle, m_model);
}

bool PatternPrint::checkMaxPaperSize(std::int32_t printerID, std::int32_t height) {
    std::uint32_t maxHeight = 0;
    std::uint32_t minHeight = 0;
    std::uint32_t maxWidth = 0;
    std::uint32_t minWidth = 0;
    GetSupportSize(printerID, kLongestRollSource, &maxHeight, &minHeight, &maxWidth, &minWidth);
    // Widened to 64 bits first, as a 32-bit product would overflow for heights above 214748364. A
    // height of 2970 becomes 29700 and passes a limit of 29700; 2971 becomes 29710 and is too
    // long.
    return static_cast<std::int64_t>(height) * kLengthToLimitUnits >
           static_cast<std::int64_t>(maxHeight);
}

std::uint64_t PatternPrint::printProcess(const PatternPrintRequest& request) {
    JobRecord record;
    if (const std::uint32_t result = record.fill(m_bundle, m_model, request); result != 0) {
        return result;
    }
    // The windows are shielded only once the record is filled, so the early return above has
    // nothing to undo; the shields come off in reverse order after the progress window is hidden.
    FWindow shield(m_port);
    shield.setShieldWindow(m_parentWindow, true);
    shield.setShieldWindow(m_window, true);
    Progress progress(m_port, m_bundle);
    progress.setupProgressWindow(Progress::kKindWait, m_model.getCallApplicationType());
    progress.showProgressWindow();
    // The core takes a void pointer, so the cast to the ProgressObject base must come first: the
    // base's address may differ from that of the whole object.
    const std::uint32_t result = patternPrintCore().current().process(
        record.get(), static_cast<rastercore::ProgressObject*>(&progress));
    progress.hideProgressWindow();
    shield.removeShieldWindow(m_window);
    shield.removeShieldWindow(m_parentWindow);
    return static_cast<std::uint64_t>(
        dialogs::PrintResultCode(result, progress.lastStatusMessage()));
}

std::uint64_t PatternPrint::printProcess_forVPX(const PatternPrintRequest& request) {
    JobRecord record;
    if (const std::uint32_t result = record.fill(m_bundle, m_model, request); result != 0) {
        return result;
    }
    // The object can serve several prints and the worker stores only nonzero results, so without
    // this reset an earlier failure would be reported again.
    m_printErr = 0;
    m_progressRun.start(Progress::kKindWait, m_model.getCallApplicationType());
    // The worker prints a copy: the core writes only that (its cancel byte too), while this
    // record keeps the strings that are released once the worker has ended.
    m_progressRun.run(m_window, [this, bytes = record.bytes()]() mutable {
        printThread_forVPX(std::move(bytes));
    });
    // Relies on the worker having ended when run returns, as does the release of the record's
    // strings on leaving this method.
    return static_cast<std::uint64_t>(dialogs::PrintResultCode(
        static_cast<std::int64_t>(m_printErr.load()), m_progressRun.lastStatusMessage()));
}

void PatternPrint::printThread_forVPX(std::vector<std::uint8_t> record) {
    const std::uint64_t result =
        m_progressRun.printRecordCopy(record, [](CoreCommonInfoTbl* table) {
            return patternPrintCore().current().process(table, nullptr);
        });
    if (result != 0) {
        m_printErr = result;
    }
}

void PatternPrint::addHistoryEntry(const PatternPrintRequest& request, bool finished) {
    const std::uint8_t caption = m_model.caption();
    const std::uint8_t jobComment = m_model.jobComment();
    const std::optional<std::string> captionComment = m_model.captionComment();
    // The opening values tell whether the tone point moved: opened at 0, 0 and now at 3, 0, the
    // preset becomes 4. It is not put back below, and the record of this print was filled earlier,
    // with the preset held before.
    if (m_model.colorMode() == color_modes::kMonochromePhoto &&
        (m_model.getGrayX() != request.openingAdjusts.grayX ||
         m_model.getGrayY() != request.openingAdjusts.grayY)) {
        m_model.setGrayPreset(kGrayPresetCustom);
    }
    // The model carries the pattern's caption values only while the entry is added; the three
    // saved values go back afterwards, an absent comment as absent.
    m_model.setCaption(1);
    m_model.setJobComment(1);
    m_model.setCaptionComment(m_bundle.text("HIST_PATTERN_PRINT_COMMENT"));
    m_model.addPrintHistoryData(kPatternHistoryEntry, finished ? 1 : 0);
    m_model.setCaption(caption);
    m_model.setJobComment(jobComment);
    m_model.setCaptionComment(captionComment);
}

}  // namespace pattern
