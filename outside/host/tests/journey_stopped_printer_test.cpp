// A print whose printer stops answering once the job's data begins, through the real dialog on
// the offscreen platform, for both host types: the test printer's process stops itself (SIGSTOP),
// and its small receive buffer leaves the job's bytes in this host's queue. The whole job lies in
// the sockets' buffers, so only the job's close can tell whether the printer took it. A printer
// that stays stopped fails the print, told as a printer that stopped answering, once it has taken
// nothing for the device library's stall limit (shortened through the library's settings file),
// its progress window telling the printer offline well before that (a stopped printer answers
// no status question either), and the history says not finished; a printer resumed (SIGCONT) a
// moment later takes the job, the print ends without an alert and the history says finished.
// The time that the test's threads stood ready to run while the processors were busy with other
// tests, as the rule of support/processor_wait.h takes it, does not count against the time the
// offline state takes to show: it is the machine's load, not a wait of the print.
#include <signal.h>

#include <chrono>
#include <fstream>
#include <memory>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "history/print_jobs.h"
#include "journey_support.h"
#include "printer/printer_process.h"
#include "settings/settings_folders.h"
#include "support/processor_wait.h"
#include "support/scoped_variable.h"
#include "support/temporary_folder.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr double kStallLimit = 2.0;  // seconds
constexpr auto kResumeAfter = std::chrono::seconds(1);
// A printer that stopped taking the job, and answers no status question, is told as offline within
// this time.
constexpr auto kOfflineToldWithin = std::chrono::seconds(2);

/// The device library's settings file with a short stall limit, in force for the test's process
/// from before the library first reads it.
class ShortStallLimit {
  protected:
    ShortStallLimit() {
        const std::filesystem::path settings = folder_.path() / "Settings.plist";
        std::ofstream(settings) << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                                   "<plist version=\"1.0\"><dict><key>JobStallLimit</key><real>"
                                << kStallLimit << "</real></dict></plist>\n";
        variable_ = std::make_unique<testsupport::ScopedVariable>("STRATOLINE_DOVO_SETTINGS",
                                                                  settings.c_str());
    }

  private:
    testsupport::TemporaryFolder folder_;
    std::unique_ptr<testsupport::ScopedVariable> variable_;
};

/// A photograph whose job the sockets' buffers hold whole.
host::Image smallPhoto() {
    constexpr std::uint32_t kWidth = 240;
    constexpr std::uint32_t kHeight = 160;
    constexpr double kPpi = 300;
    host::Image photo = journey::gradientImage(kWidth, kHeight, kPpi);
    photo.iccProfile = journey::desktopSrgbProfile();
    return photo;
}

long long milliseconds(Clock::duration time) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(time).count();
}

struct StoppedPrinter {
    const char* what;
    host::HostType type;
    bool resumed;
};

class StoppedPrinterJourney : private ShortStallLimit,
                              public journey::JourneyTest,
                              public testing::WithParamInterface<StoppedPrinter> {
  protected:
    testsupport::PrinterProcess printer_{{"--stop-at-data", "--receive-buffer", "4096"}};
};

TEST_P(StoppedPrinterJourney, OnlyAJobThePrinterTookIsPrinted) {
    const StoppedPrinter& c = GetParam();
    ASSERT_FALSE(printer_.address().empty()) << "the test printer did not start";
    std::string error;
    const auto shell = host::HostShell::create(smallPhoto(), c.type, "small.tif", &error);
    ASSERT_NE(shell, nullptr) << error;

    testsupport::ProcessorWaitRecorder threads;
    std::vector<journey::ScriptedUser::Step> steps = {journey::pressPrint()};
    std::string message;
    std::optional<Clock::time_point> offlineTold;
    if (c.resumed) {
        steps.push_back({"Resume the printer",
                         [&] {
                             const auto stopped = printer_.jobDataTime();
                             return stopped && Clock::now() >= *stopped + kResumeAfter;
                         },
                         [&] { printer_.sendSignal(SIGCONT); }});
    } else {
        // Once the printer has stopped, the person reads that it is offline, long before the
        // print is given up.
        steps.push_back({"the progress window telling the stopped printer offline",
                         [&] {
                             return printer_.jobDataTime().has_value() &&
                                    journey::progressStatus() == text(journey::kOfflineStatus);
                         },
                         [&] { offlineTold = Clock::now(); }});
        steps.push_back(journey::answerAlert(&message));
    }
    journey::append(steps, {journey::closeAfter(machine_.printer(), 0), journey::confirmClose()});
    host::DialogChoices choices;
    choices.model = journey::kModel;
    choices.printerAddress = printer_.address();
    const journey::DialogRun run = journey::runDialog(*shell, choices, std::move(steps));
    EXPECT_EQ(run.error, "");
    EXPECT_TRUE(run.userDone) << "the user waited in vain for " << run.waitingFor;
    EXPECT_TRUE(run.unexpectedAlerts.empty()) << "first alert: " << run.unexpectedAlerts.front();
    if (!c.resumed) {
        EXPECT_EQ(message, text("MESS_PRINTING_ERROR_NO_ANSWER"));
        ASSERT_TRUE(offlineTold.has_value());
        const Clock::time_point stopped = *printer_.jobDataTime();
        const std::chrono::nanoseconds heldBack = threads.heldBack(stopped, *offlineTold);
        EXPECT_LE(*offlineTold - stopped - heldBack, kOfflineToldWithin)
            << "told " << milliseconds(*offlineTold - stopped)
            << " ms after the printer stopped, of which the test's threads waited "
            << milliseconds(heldBack) << " ms for a processor";
    }

    const PrintJobsPtr history = LoadJobHistory(
        journey::kModel,
        c.type == host::HostType::PhotoApplication ? kProductFolderVPX : kProductFolderStratoline);
    ASSERT_NE(history, nullptr);
    ASSERT_FALSE(history->entries.empty());
    EXPECT_EQ(history->entries.front().PrintFinish,
              c.resumed ? journey::kFinished : journey::kNotFinished);
}

INSTANTIATE_TEST_SUITE_P(
    Prints, StoppedPrinterJourney,
    testing::Values(
        StoppedPrinter{"StaysStoppedImageEditor", host::HostType::ImageEditor, false},
        StoppedPrinter{"StaysStoppedPhotoApplication", host::HostType::PhotoApplication, false},
        StoppedPrinter{"ResumedImageEditor", host::HostType::ImageEditor, true},
        StoppedPrinter{"ResumedPhotoApplication", host::HostType::PhotoApplication, true}),
    [](const testing::TestParamInfo<StoppedPrinter>& info) {
        return std::string(info.param.what);
    });

}  // namespace
