// The test-pattern dialog's print: the profile-version and sheet-length checks, the job record
// of the sheet, the print core under a progress window (on the main thread for the image
// editor, on a worker over a byte copy of the record for the photo application), the result's
// alert and the history entry of the pattern print.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "common_data.h"
#include "dialogs/progress_run.h"
#include "rastercore/core_common_info_tbl.h"
#include "seam/seam.h"
#include "setting_groups.h"
#include "ui/port.h"
#include "ui/strings.h"

namespace pattern {

/// The print core as the pattern print calls it: the core itself, unless a test puts a call of
/// its own in place.
struct PatternPrintCore {
    /// Prints the job record; `progress` is the core's progress object (a
    /// rastercore::ProgressObject) or null. Answers the core's plug-in result code.
    std::function<std::uint32_t(CoreCommonInfoTbl* record, void* progress)> process;
};

/// RasterCore_Process.
const PatternPrintCore& rasterCorePatternPrintCore();
seam::Seam<PatternPrintCore>& patternPrintCore();

/// What the dialog hands over for one print.
struct PatternPrintRequest {
    PatternUISettings settings;        ///< the dialog's working pattern settings
    std::int32_t referenceValueX = 0;  ///< the reference cell's values (the view's
    std::int32_t referenceValueY = 0;  ///< getReferenceValue)
    std::int32_t sheetHeight = 0;      ///< the sheet's length, 1/10 mm (getUserPaperSize)
    ColorAdjustValues openingAdjusts;  ///< the model's adjustments when the dialog opened
};

/// What requestPatternPrint did.
enum class PatternPrintOutcome {
    kNotStarted,  ///< a check stopped it: nothing printed, no history entry
    kPrinted,     ///< printed; entered in the history as finished
    kFailed,      ///< the print failed (its alert shown); entered as not finished
};

/// The print of the dialog's sheet. Lives as long as the dialog is open: it relays the core's
/// progress notifications to the progress window of a running print.
class PatternPrint {
  public:
    /// `window` is the dialog's window, `parentWindow` the window it was opened over.
    PatternPrint(ui::Port& port, const ui::Strings& bundle,
                 kCommonDataClass_ZORVEX_common_V600_PS& model, std::string window,
                 std::string parentWindow);
    PatternPrint(const PatternPrint&) = delete;
    PatternPrint& operator=(const PatternPrint&) = delete;

    /// The Print button's action: the checks, the print, its alert and its history entry.
    PatternPrintOutcome requestPatternPrint(const PatternPrintRequest& request);

    /// 1 when the print must not start: a version-4 output (or, proofing, proof) profile whose
    /// warning the user declined.
    std::uint8_t checkProfileVersion();
    /// 1 to go on: the user does not want the warning, or accepted it.
    std::uint8_t showICCV4Message();
    /// True when a sheet of `height` (1/10 mm) is longer than the printer's longest roll.
    static bool checkMaxPaperSize(std::int32_t printerID, std::int32_t height);

    /// One print; 0, or the plug-in code of what failed.
    std::uint64_t printProcess(const PatternPrintRequest& request);
    std::uint64_t printProcess_forVPX(const PatternPrintRequest& request);

  private:
    class JobRecord;

    void printThread_forVPX(std::vector<std::uint8_t> record);
    void addHistoryEntry(const PatternPrintRequest& request, bool finished);

    ui::Port& m_port;
    const ui::Strings& m_bundle;
    kCommonDataClass_ZORVEX_common_V600_PS& m_model;
    std::string m_window;
    std::string m_parentWindow;

    // The photo application's worker under the progress window, and its result.
    dialogs::ProgressRun m_progressRun{m_port, m_bundle};
    std::atomic<std::uint64_t> m_printErr{0};
};

}  // namespace pattern
