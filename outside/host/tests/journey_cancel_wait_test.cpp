// Cancel while the print waits for its printer, through the real dialog on the offscreen platform:
// the printer takes the job but never reads its data (the sockets' buffers fill and the send
// waits), or it answers as offline (the job's open waits), or its process stops (SIGSTOP) at the
// job's data, so that it neither reads nor answers (the send waits, and the device library's
// check of the silent printer's status takes seconds). At a moment drawn at random after the
// wait began, the user clicks Cancel in the progress window; the print ends as cancelled within a
// second of that moment, for both host types. For the image editor the click reaches the window
// only when the waiting print lets the events through, which is what is measured.
#include <QProgressBar>
#include <chrono>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "journey_support.h"
#include "printer/printer_process.h"

namespace {

using Clock = std::chrono::steady_clock;

/// A print whose bar has not moved this long while its printer has the job waits in a send.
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

/// Notes when the bar last moved.
class BarWatch {
  public:
    /// Whether the bar shows and has not moved for `still`.
    bool stillFor(std::chrono::milliseconds still) {
        const int percent = shownPercent();
        if (percent != percent_) {
            percent_ = percent;
            moved_ = Clock::now();
        }
        return percent >= 0 && Clock::now() - moved_ >= still;
    }

  private:
    int percent_ = -1;
    Clock::time_point moved_ = Clock::now();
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

    // The wait began once the printer has the job and the bar stands still, or when the window
    // shows the printer offline.
    std::optional<Clock::time_point> waitBegan;
    const std::string offline = text(journey::kOfflineStatus);
    BarWatch bar;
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
    EXPECT_LE(ended - (*waitBegan + delay), journey::kCancelTime)
        << "the click came " << delay.count() << " ms after the wait began";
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
