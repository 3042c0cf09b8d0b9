// A worker's run under the progress window, for the photo application: the main thread runs the
// window modally while the worker works, and the worker reaches the window only through
// hand-overs queued to the main thread. The flags and values the two threads share live here.
//
// A run: start() makes the window; run() starts the worker and shows the window modally above
// its parent unless the worker has already ended, then closes a window the ended worker left,
// joins the worker and releases the window. The worker's work asks for progress and waits for
// the window through the object; when the work returns, the window is asked to close. While the
// object lives, the print core's progress notifications reach the window of the run.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string_view>
#include <thread>
#include <vector>

#include "cf/notification_center.h"
#include "dialogs/progress_window.h"
#include "rastercore/core_common_info_tbl.h"
#include "ui/port.h"
#include "ui/strings.h"

namespace dialogs {

class ProgressRun {
  public:
    ProgressRun(ui::Port& port, const ui::Strings& strings);
    /// Joins a worker still running; hand-overs queued for the main thread do nothing after.
    ~ProgressRun();
    ProgressRun(const ProgressRun&) = delete;
    ProgressRun& operator=(const ProgressRun&) = delete;

    // The main thread.
    /// A new progress window for the next run, set up for `kind` and `hostType` at 0 %.
    void start(std::int32_t kind, std::int32_t hostType);
    /// After a settling pause, runs `work` on a worker while the window runs modally above
    /// `parent` (shown only while the worker has not yet ended); returns once the worker has
    /// ended, with the window gone.
    void run(std::string_view parent, std::function<void()> work);

    // The worker.
    /// The print core's call over a job record, with no progress object.
    using RecordPrint = std::function<std::uint32_t(CoreCommonInfoTbl* record)>;
    /// A worker's print of `record`, a byte copy of a job record that only the core writes: a
    /// cancel from the window sets the copy's cancel byte, and `print` runs under the progress
    /// lock once the window has been seen. 0, or the plug-in code of what failed (cancelled when
    /// the window was never seen, as the user could neither follow nor cancel the print).
    std::uint64_t printRecordCopy(std::vector<std::uint8_t>& record, const RecordPrint& print);
    /// Waits until the window has been seen; false when the run ended before or `deadline`
    /// passed.
    bool waitForProgressWindow(std::optional<std::chrono::steady_clock::time_point> deadline);
    /// Asks the main thread, without waiting, for a hand-over to this run's window; nothing
    /// happens when the run is over or the object has gone by then.
    void askMainThread(void (ProgressRun::*handOver)());
    /// Whether the window was showing at the last look (checkShowProgressWindow).
    bool windowShown() const { return m_ShowProgWindow != 0; }
    void setPercent(double percent) { m_percent = percent; }
    /// The last status message number the print core reported in this run; 0 for none.
    std::int32_t lastStatusMessage() const { return m_stringValue; }
    /// Held by the worker around its work.
    std::mutex& progressLock() { return m_progressLock; }

    // Relays to the window; each does nothing while no window exists.
    void changeProgressBar(double percent);
    void changeProgressBarString(std::int32_t message);
    void checkShowProgressWindow();
    void setProgressValue();
    void setProgressStringValue();
    void closeProgressWindow();

  private:
    ui::Port& m_port;
    const ui::Strings& m_strings;
    std::unique_ptr<kProgress_ZORVEX_common_V600_PS> m_progressCls;
    std::atomic<std::uint8_t> m_ShowProgWindow{0};
    std::atomic<std::uint8_t> m_workerEnded{0};
    std::atomic<double> m_percent{0};
    std::atomic<std::int32_t> m_stringValue{0};
    std::mutex m_progressLock;
    std::thread m_worker;
    std::atomic<std::uint8_t> m_progressRunOver{0};  ///< the window's modal run has ended
    std::atomic<std::uint32_t> m_progressRun{0};     ///< counts the runs
    // Calls posted to the main thread run only while this is alive.
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
    cf::NotificationCenter::Observer m_valueObserver;
    cf::NotificationCenter::Observer m_stringObserver;
};

}  // namespace dialogs
