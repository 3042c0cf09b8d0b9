// A worker's run under the progress window.
#include "dialogs/progress_run.h"

#include <atomic>
#include <utility>

#include "cf/value.h"
#include "plugin_error_codes.h"
#include "rastercore/progress.h"

namespace dialogs {

namespace {

/// The pause between a worker's requests to the main thread while it waits for an answer.
constexpr std::chrono::milliseconds kWaitStep{10};

/// A worker whose progress window has not been seen this long after it started does not print.
constexpr std::chrono::seconds kProgressWindowWait{5};
/// The job record's cancel byte asks the core to cancel with this value.
constexpr std::uint8_t kCancelRequested = 1;

/// A percent from the core as the bar shows it: whole, from 0 to 100.
int wholePercent(double percent) {
    constexpr double kFull = 100;
    return percent > 0 ? static_cast<int>(percent < kFull ? percent : kFull) : 0;
}

}  // namespace

ProgressRun::ProgressRun(ui::Port& port, const ui::Strings& strings)
    : m_port(port), m_strings(strings) {
    // The print core tells its progress on the local centre, on its worker's thread; the objects
    // point at values that live only while the notification is delivered.
    auto& core = cf::NotificationCenter::localCenter();
    m_valueObserver = core.addObserver(rastercore::kChangeProgressValueNotification, nullptr,
                                       [this](const cf::Notification& notification) {
                                           const auto* value =
                                               static_cast<const cf::Value*>(notification.object);
                                           if (value != nullptr && value->real()) {
                                               changeProgressBar(*value->real());
                                           }
                                       });
    m_stringObserver = core.addObserver(
        rastercore::kChangeProgressStringNotification, nullptr,
        [this](const cf::Notification& notification) {
            const auto* value = static_cast<const cf::Value*>(notification.object);
            if (value != nullptr && value->integer()) {
                changeProgressBarString(static_cast<std::int32_t>(*value->integer()));
            }
        });
}

ProgressRun::~ProgressRun() {
    if (m_worker.joinable()) {
        m_worker.join();
    }
}

void ProgressRun::start(std::int32_t kind, std::int32_t hostType) {
    m_progressCls = std::make_unique<kProgress_ZORVEX_common_V600_PS>(m_port, m_strings);
    ++m_progressRun;
    m_progressRunOver = 0;
    m_workerEnded = 0;
    m_progressCls->setupProgressWindow(kind, hostType);
    m_percent = 0;
    m_stringValue = 0;
    checkShowProgressWindow();
}

void ProgressRun::run(std::string_view parent, std::function<void()> work) {
    // The window's set-up settles before the worker starts asking for it.
    std::this_thread::sleep_for(kWaitStep);
    m_worker = std::thread([this, work = std::move(work)] {
        work();
        askMainThread(&ProgressRun::closeProgressWindow);
        m_workerEnded = 1;
    });
    // A worker that has already ended closes no window any more: the window is not run then.
    if (m_workerEnded == 0) {
        m_progressCls->showProgressWindow_forVPX(parent);
    }
    m_progressRunOver = 1;
    checkShowProgressWindow();
    if (m_workerEnded != 0 && m_ShowProgWindow != 0) {
        closeProgressWindow();
    }
    // Joined, not polled: the wait cannot end before the worker has started, nor while it runs.
    m_worker.join();
    m_progressCls.reset();
}

bool ProgressRun::waitForProgressWindow(
    std::optional<std::chrono::steady_clock::time_point> deadline) {
    askMainThread(&ProgressRun::checkShowProgressWindow);
    while (m_ShowProgWindow == 0) {
        // The run ended before its window was seen (the user cancelled at once, or there is no
        // window): nothing more will show it.
        if (m_progressRunOver != 0 || (deadline && std::chrono::steady_clock::now() > *deadline)) {
            return false;
        }
        std::this_thread::sleep_for(kWaitStep);
        askMainThread(&ProgressRun::checkShowProgressWindow);
    }
    return true;
}

std::uint64_t ProgressRun::printRecordCopy(std::vector<std::uint8_t>& record,
                                           const RecordPrint& print) {
    auto* table = reinterpret_cast<CoreCommonInfoTbl*>(record.data());
    // A cancel from the progress window reaches the copy's cancel byte even before the core
    // observes the cancel itself, so that a cancel while the job is set up is not lost.
    cf::NotificationCenter::Observer cancel = cf::NotificationCenter::localCenter().addObserver(
        rastercore::kRasterCoreCancelNotification, nullptr, [table](const cf::Notification&) {
            std::atomic_ref<std::uint8_t>(table->cancelRequest)
                .store(kCancelRequested, std::memory_order_release);
        });
    const bool seen = waitForProgressWindow(std::chrono::steady_clock::now() + kProgressWindowWait);
    const std::lock_guard lock(m_progressLock);
    return seen ? print(table) : plugin_error_codes::kErrPrintCanceled;
}

void ProgressRun::askMainThread(void (ProgressRun::*handOver)()) {
    m_port.postToMainThread(
        [this, alive = std::weak_ptr<bool>(m_alive), run = m_progressRun.load(), handOver] {
            if (alive.lock() && run == m_progressRun) {
                (this->*handOver)();
            }
        });
}

void ProgressRun::changeProgressBar(double percent) {
    m_percent = percent;
    setProgressValue();
}

void ProgressRun::changeProgressBarString(std::int32_t message) {
    m_stringValue = message;
    setProgressStringValue();
}

void ProgressRun::checkShowProgressWindow() {
    if (m_progressCls != nullptr) {
        m_ShowProgWindow = m_progressCls->checkShowProgressWindow();
    }
}

void ProgressRun::setProgressValue() {
    if (m_progressCls != nullptr) {
        m_progressCls->setProgressValue(wholePercent(m_percent));
    }
}

void ProgressRun::setProgressStringValue() {
    if (m_progressCls != nullptr) {
        m_progressCls->setStatusMessage(m_stringValue);
    }
}

void ProgressRun::closeProgressWindow() {
    if (m_progressCls != nullptr) {
        m_progressCls->closeProgressWindow_forVPX();
    }
}

}  // namespace dialogs
