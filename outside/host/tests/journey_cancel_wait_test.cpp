// Cancel while the print waits for its printer, through the real dialog on the offscreen platform:
// the printer takes the job but never reads its data (the sockets' buffers fill and the send
// waits), or it answers as offline (the job's open waits), or its process stops (SIGSTOP) at the
// job's data, so that it neither reads nor answers (the send waits, and the device library's
// check of the silent printer's status takes seconds). At a moment drawn at random after the
// wait began, the user clicks Cancel in the progress window; the print ends as cancelled within a
// second of that moment, for both host types. For the image editor the click reaches the window
// only when the waiting print lets the events through, which is what is measured. The time that
// the test's threads and the printer's process stood ready to run while the processors were busy
// with other tests, as the rule of support/processor_wait.h takes it, does not count: it is the
// machine's load, not a wait of the print. The print's own waits all count.
#include <unistd.h>

#include <QProgressBar>
#include <chrono>
#include <deque>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "journey_support.h"
#include "printer/printer_process.h"
#include "support/processor_wait.h"

namespace {

using Clock = std::chrono::steady_clock;

/// A print whose bar has not moved this long while its printer has the job, and that has not worked
/// meanwhile, waits in a send.
constexpr std::chrono::milliseconds kStalled{300};

enum class Wait { kSend, kOffline, kStopped };

// The test printer's options for each wait.
std::vector<std::string> printerOptions(Wait wait) {
    switch (wait) {
        case Wait::kSend:
            return {"--never-read"};
        case Wait::kOffline:
            return {"--offline"};
        case Wait::kStopped:
            return {"--stop-at-data", "--receive-buffer", "4096"};
    }
    return {};
}

struct CancelledWait {
    const char* what;
    host::HostType type;
    Wait wait;
};

class CancelWhileWaiting : public journey::JourneyTest,
                           public testing::WithParamInterface<CancelledWait> {};

// The progress window's bar, -1 while none shows.
int shownPercent() {
    QWidget* progress = journey::shownWindow(journey::kProgressWindow);
    auto* bar = progress != nullptr ? progress->findChild<QProgressBar*>("progressBar") : nullptr;
    return bar != nullptr ? bar->value() : -1;
}

/// Notes when the bar last moved, and how much the print has worked of late.
class BarWatch {
  public:
    /// Leaves the thread `looker`, the test's watch of the processor waits, out of the print's
    /// work, as the dialog's thread.
    explicit BarWatch(pid_t looker) : notPrinting_{kDialogThread, std::to_string(looker)} {}

    /// Whether the bar shows and has not moved for `still`, while the print worked less than a
    /// share of that time: it waits. On a busy machine a print that works, ready to run for most
    /// of the time while other tests hold the processors, can leave its bar still as long.
    bool stillFor(std::chrono::milliseconds still) {
        const Clock::time_point now = Clock::now();
        const int percent = shownPercent();
        if (percent != percent_) {
            percent_ = percent;
            moved_ = now;
        }
        work_.push_back({now, printWork()});
        while (work_.size() > 1 && now - work_[1].when >= still) {
            work_.pop_front();
        }
        const bool idle = now - work_.front().when >= still &&
                          work_.back().work - work_.front().work < still / kMostWorkWhileWaiting;
        return percent >= 0 && now - moved_ >= still && idle;
    }

  private:
    /// A print that waits works less than this share of the time.
    static constexpr int kMostWorkWhileWaiting = 4;

    struct Work {
        Clock::time_point when;
        std::chrono::nanoseconds work;
    };

    /// The time that the print's threads, every thread but the dialog's (which the user's looks
    /// keep busy) and the test's looker, have run or stood ready to run since the watch began,
    /// each thread's up to the last look at it.
    std::chrono::nanoseconds printWork() {
        for (const auto& [thread, schedule] : testsupport::threadSchedules()) {
            if (!notPrinting_.contains(thread)) {
                lastSeen_[thread] = schedule.running + schedule.waiting;
            }
        }
        std::chrono::nanoseconds work{};
        for (const auto& [thread, time] : lastSeen_) {
            const auto before = start_.find(thread);
            work += before != start_.end() ? time - before->second : time;
        }
        return work;
    }

    /// The threads' run and wait when the watch began, by thread id.
    static std::map<std::string, std::chrono::nanoseconds> printThreadTimes() {
        std::map<std::string, std::chrono::nanoseconds> times;
        for (const auto& [thread, schedule] : testsupport::threadSchedules()) {
            times[thread] = schedule.running + schedule.waiting;
        }
        return times;
    }

    inline static const std::string kDialogThread = std::to_string(::getpid());
    const std::set<std::string> notPrinting_;
    int percent_ = -1;
    Clock::time_point moved_ = Clock::now();
    std::map<std::string, std::chrono::nanoseconds> start_ = printThreadTimes();
    std::map<std::string, std::chrono::nanoseconds> lastSeen_;
    std::deque<Work> work_;
};

TEST_P(CancelWhileWaiting, ACancelClickEndsThePrintWithinASecond) {
    const CancelledWait& c = GetParam();
    testsupport::PrinterProcess printer(printerOptions(c.wait));
    ASSERT_FALSE(printer.address().empty()) << "the test printer did not start";
    std::string error;
    const bool sending = c.wait != Wait::kOffline;
    const auto shell =
        sending ? host::HostShell::create(journey::largePhoto(), c.type, "waiting.tif", &error)
                : machine_.hostShell(c.type, &error);
    ASSERT_NE(shell, nullptr) << error;

    // The wait began once the printer has the job and the bar stands still while the print does
    // not work, or when the window shows the printer offline.
    testsupport::ProcessorWaitRecorder threads({"self", std::to_string(printer.pid())});
    std::optional<Clock::time_point> waitBegan;
    const std::string offline = text(journey::kOfflineStatus);
    BarWatch bar(threads.lookingThread());
    const auto waiting = [&] {
        const bool began = sending ? printer.jobDataTime().has_value() && bar.stillFor(kStalled)
                                   : journey::progressStatus() == offline;
        if (began && !waitBegan) {
            waitBegan = Clock::now();
        }
        return waitBegan.has_value();
    };
    const std::chrono::milliseconds delay = journey::drawnDelay(journey::kLatestClick);
    Clock::time_point ended;
    std::string message;
    const journey::ScriptedUser::Step clickCancel = {
        "Cancel while the print waits",
        [&] {
            return waiting() && Clock::now() >= *waitBegan + delay &&
                   journey::shownButton(journey::kProgressWindow, "cancelButton") != nullptr;
        },
        [&] {
            journey::clickLater(journey::shownButton(journey::kProgressWindow, "cancelButton"));
        }};

    host::DialogChoices choices;
    choices.model = journey::kModel;
    choices.printerAddress = printer.address();
    const journey::DialogRun run =
        journey::runDialog(*shell, choices,
                           {journey::pressPrint(), clickCancel,
                            journey::noting(journey::answerAlert(&message), &ended),
                            journey::closeAfter(machine_.printer(), 0), journey::confirmClose()});
    EXPECT_EQ(run.error, "");
    EXPECT_TRUE(run.userDone) << "the user waited in vain for " << run.waitingFor;
    EXPECT_TRUE(run.unexpectedAlerts.empty()) << "first alert: " << run.unexpectedAlerts.front();
    EXPECT_EQ(message, text(journey::kCancelledMessage));
    ASSERT_TRUE(waitBegan.has_value());
    const Clock::time_point clicked = *waitBegan + delay;
    const std::chrono::nanoseconds heldBack = threads.heldBack(clicked, ended);
    EXPECT_LE(ended - clicked - heldBack, journey::kCancelTime)
        << "the click came " << delay.count() << " ms after the wait began and the print ended "
        << std::chrono::duration_cast<std::chrono::milliseconds>(ended - clicked).count()
        << " ms after the click, of which the test's threads and the printer waited "
        << std::chrono::duration_cast<std::chrono::milliseconds>(heldBack).count()
        << " ms for a processor";
}

INSTANTIATE_TEST_SUITE_P(
    Waits, CancelWhileWaiting,
    testing::Values(
        CancelledWait{"SendImageEditor", host::HostType::ImageEditor, Wait::kSend},
        CancelledWait{"SendPhotoApplication", host::HostType::PhotoApplication, Wait::kSend},
        CancelledWait{"OfflineImageEditor", host::HostType::ImageEditor, Wait::kOffline},
        CancelledWait{"OfflinePhotoApplication", host::HostType::PhotoApplication, Wait::kOffline},
        CancelledWait{"StoppedImageEditor", host::HostType::ImageEditor, Wait::kStopped},
        CancelledWait{"StoppedPhotoApplication", host::HostType::PhotoApplication, Wait::kStopped}),
    [](const testing::TestParamInfo<CancelledWait>& info) { return std::string(info.param.what); });

}  // namespace
