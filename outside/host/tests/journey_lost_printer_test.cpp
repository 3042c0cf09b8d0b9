// A print whose printer goes away, through the real dialog on the offscreen platform: the test
// printer's process is killed, stopped or silenced once the first bytes of the job's data have
// arrived, or nothing listens on the printer's address when Print is pressed. The dialog tells that
// the connection to the printer was lost, or that the job could not be opened, within a few seconds
// of the printer's going and enters the print into the history as not finished, for both host
// types. A click on Cancel soon after the printer went away ends the print within a second: after
// a killed printer, the print has mostly ended by itself before the click; a silenced printer
// (its process stopped, SIGSTOP, as a printer cut off from the network: nothing answers and no
// connection is reset), whose connections hold few bytes unread, keeps the print waiting in its
// send, so that the click lands while it waits and the cancel has to give up the print's
// exchanges with a printer that never answers.
// The time that the test's threads stood ready to run while the processors were busy with other
// tests does not count against these limits, as the rule of support/processor_wait.h takes it:
// it is the machine's load, not a wait of the print. The print's own waits all count.
#include <signal.h>

#include <gtest/gtest.h>

#include "history/print_jobs.h"
#include "journey_support.h"
#include "printer/printer_process.h"
#include "settings/settings_folders.h"
#include "support/processor_wait.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr std::chrono::seconds kSignalWait{60};
constexpr int kNothingListens = 0;
/// The longest the dialog may take to tell that the printer went away.
constexpr std::chrono::seconds kNoticeTime{2};
/// The alert of a print whose printer went away while the job's data went out.
constexpr char kConnectionLost[] = "MESS_PRINTING_ERROR_CONNECTION_LOST";

/// How the test printer reads a job's data.
enum class Reading {
    kAtOnce,  ///< as fast as it comes
    /// Its connections hold few bytes unread, so that the print waits in its send soon after the
    /// printer stops reading.
    kFewUnread,
    /// A trickle (kTrickleBytes every kTricklePause), so that the job is still arriving once the
    /// printer, stopped by SIGTERM, has taken the 2 s it gives the jobs already connected to
    /// finish: some 2.5 MiB of a photo's job of tens of MiB. A quiet machine sends the whole job
    /// within those 2 s to a printer that reads it as it comes, which then prints it.
    kSlowly,
};
/// The pace of a printer that reads slowly: 64 KiB every 50 ms.
constexpr char kTrickleBytes[] = "65536";
constexpr char kTricklePause[] = "50";  ///< milliseconds

struct LostPrinter {
    const char* what;
    host::HostType type;
    int signal;           ///< sent to the printer's process at the job's data; kNothingListens
    const char* message;  ///< the alert's text key
    /// The alert comes within kNoticeTime; not so for a printer that takes its time to stop and
    /// keeps its control port a while without answering.
    bool noticedSoon;
    Reading reading = Reading::kAtOnce;
};

/// The test printer's options for `lost`.
std::vector<std::string> printerOptions(const LostPrinter& lost) {
    switch (lost.reading) {
        case Reading::kAtOnce:
            break;
        case Reading::kFewUnread:
            return {"--receive-buffer", "4096"};
        case Reading::kSlowly:
            return {"--trickle", kTrickleBytes, "--trickle-pause", kTricklePause};
    }
    return {};
}

class LostPrinterJourney : public journey::JourneyTest,
                           public testing::WithParamInterface<LostPrinter> {
  protected:
    void SetUp() override {
        journey::JourneyTest::SetUp();
        ASSERT_FALSE(printer_.address().empty()) << "the test printer did not start";
        address_ = printer_.address();
        if (GetParam().signal == kNothingListens) {
            printer_.stop();
        } else {
            printer_.signalOnJobData(GetParam().signal);
        }
    }

    /// Prints a large photograph to the printer that goes away, taking `steps` between the click
    /// on Print and the answer to the alert; notes the alert's message and when it was answered.
    journey::DialogRun print(std::vector<journey::ScriptedUser::Step> steps) {
        std::string error;
        const auto shell =
            host::HostShell::create(journey::largePhoto(), GetParam().type, "lost.tif", &error);
        if (shell == nullptr) {
            journey::DialogRun failed;
            failed.error = error;
            return failed;
        }
        host::DialogChoices choices;
        choices.model = journey::kModel;
        choices.printerAddress = address_;
        steps.insert(steps.begin(), journey::noting(journey::pressPrint(), &pressed_));
        journey::append(steps,
                        {journey::noting(journey::answerAlert(&message_), &alerted_),
                         journey::closeAfter(machine_.printer(), 0), journey::confirmClose()});
        return journey::runDialog(*shell, choices, std::move(steps));
    }

    /// The time from `from` to the alert, less what the test's threads lost meanwhile to the
    /// other tests on the processors; the failure's words tell both.
    Clock::duration timeToAlert(Clock::time_point from, std::string* told) {
        const std::chrono::nanoseconds heldBack = threads_.heldBack(from, alerted_);
        *told = "the alert came " + std::to_string(milliseconds(alerted_ - from)) +
                " ms after it, of which the test's threads waited " +
                std::to_string(milliseconds(heldBack)) + " ms for a processor";
        return alerted_ - from - heldBack;
    }

    /// When the printer went away: its signal was sent, or Print was pressed with nothing
    /// listening; none yet.
    std::optional<Clock::time_point> goneAt() {
        if (GetParam().signal == kNothingListens) {
            return pressed_ == Clock::time_point{} ? std::nullopt : std::optional(pressed_);
        }
        return printer_.jobDataTime();
    }

    static long long milliseconds(Clock::duration time) {
        return std::chrono::duration_cast<std::chrono::milliseconds>(time).count();
    }

    testsupport::ProcessorWaitRecorder threads_;
    testsupport::PrinterProcess printer_{printerOptions(GetParam())};
    std::string address_;
    Clock::time_point pressed_;
    Clock::time_point alerted_;
    std::string message_;
};

void expectRunDone(const journey::DialogRun& run) {
    EXPECT_EQ(run.error, "");
    EXPECT_TRUE(run.userDone) << "the user waited in vain for " << run.waitingFor;
    EXPECT_TRUE(run.unexpectedAlerts.empty()) << "first alert: " << run.unexpectedAlerts.front();
}

TEST_P(LostPrinterJourney, TheDialogTellsTheErrorSoonAndTheHistorySaysNotFinished) {
    const LostPrinter& lost = GetParam();
    const journey::DialogRun run = print({});
    expectRunDone(run);
    if (lost.signal != kNothingListens) {
        EXPECT_TRUE(printer_.waitForJobData(kSignalWait)) << "no job data arrived";
    }
    EXPECT_EQ(message_, text(lost.message));
    const std::optional<Clock::time_point> gone = goneAt();
    ASSERT_TRUE(gone.has_value());
    if (lost.noticedSoon) {
        std::string told;
        EXPECT_LE(timeToAlert(*gone, &told), kNoticeTime) << "the printer went away, and " << told;
    }

    const PrintJobsPtr history = LoadJobHistory(
        journey::kModel, lost.type == host::HostType::PhotoApplication ? kProductFolderVPX
                                                                       : kProductFolderStratoline);
    ASSERT_NE(history, nullptr);
    ASSERT_FALSE(history->entries.empty());
    EXPECT_EQ(history->entries.front().PrintFinish, journey::kNotFinished);
}

INSTANTIATE_TEST_SUITE_P(
    Prints, LostPrinterJourney,
    testing::Values(LostPrinter{"KilledImageEditor", host::HostType::ImageEditor, SIGKILL,
                                kConnectionLost, true},
                    LostPrinter{"KilledPhotoApplication", host::HostType::PhotoApplication, SIGKILL,
                                kConnectionLost, true},
                    LostPrinter{"StoppedPhotoApplication", host::HostType::PhotoApplication,
                                SIGTERM, kConnectionLost, false, Reading::kSlowly},
                    LostPrinter{"RefusedImageEditor", host::HostType::ImageEditor, kNothingListens,
                                "MESS_CHECKPRINTER_ALERT", true},
                    LostPrinter{"RefusedPhotoApplication", host::HostType::PhotoApplication,
                                kNothingListens, "MESS_CHECKPRINTER_ALERT", true}),
    [](const testing::TestParamInfo<LostPrinter>& info) { return std::string(info.param.what); });

// At a moment drawn after the printer went away, the user clicks Cancel in the progress window;
// the print ends within a second of that moment, as cancelled or, after a killed printer, with its
// error. A print that ended with its alert before the moment leaves nothing to click; a silenced
// printer keeps the print waiting, so the click always comes and the print ends as cancelled.
class CancelAfterLostPrinter : public LostPrinterJourney {};

TEST_P(CancelAfterLostPrinter, ACancelClickEndsThePrintWithinASecond) {
    const std::chrono::milliseconds delay = journey::drawnDelay(journey::kLatestClick);
    const auto cancelButton = [] {
        return journey::shownButton(journey::kProgressWindow, "cancelButton");
    };
    bool clicked = false;
    const journey::ScriptedUser::Step clickCancel = {
        "Cancel after the printer went away",
        [&] {
            const std::optional<Clock::time_point> gone = goneAt();
            return journey::shownAlert() != nullptr ||
                   (gone.has_value() && Clock::now() >= *gone + delay && cancelButton() != nullptr);
        },
        [&] {
            if (QAbstractButton* cancel = cancelButton()) {
                journey::clickLater(cancel);
                clicked = true;
            }
        }};
    const journey::DialogRun run = print({clickCancel});
    expectRunDone(run);
    const LostPrinter& lost = GetParam();
    if (lost.signal == SIGSTOP) {
        EXPECT_TRUE(clicked) << "the print ended before the click, with: " << message_;
    }
    EXPECT_TRUE(message_ == text(journey::kCancelledMessage) || message_ == text(lost.message))
        << message_;
    const std::optional<Clock::time_point> gone = goneAt();
    ASSERT_TRUE(gone.has_value());
    std::string told;
    EXPECT_LE(timeToAlert(*gone + delay, &told), journey::kCancelTime)
        << "the click came " << delay.count() << " ms after the printer went away, and " << told;
}

INSTANTIATE_TEST_SUITE_P(
    Prints, CancelAfterLostPrinter,
    // A silenced printer would keep the print waiting for the device library's stall limit, a
    // minute, far longer than the click takes to come: only a cancelled print ends sooner.
    testing::Values(LostPrinter{"KilledImageEditor", host::HostType::ImageEditor, SIGKILL,
                                kConnectionLost, true},
                    LostPrinter{"SilencedImageEditor", host::HostType::ImageEditor, SIGSTOP,
                                journey::kCancelledMessage, false, Reading::kFewUnread},
                    LostPrinter{"SilencedPhotoApplication", host::HostType::PhotoApplication,
                                SIGSTOP, journey::kCancelledMessage, false, Reading::kFewUnread}),
    [](const testing::TestParamInfo<LostPrinter>& info) { return std::string(info.param.what); });

}  // namespace
