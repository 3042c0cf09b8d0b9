// A print whose printer goes away, through the real dialog on the offscreen platform: the test
// printer's process is killed or stopped once the first bytes of the job's data have arrived, or
// nothing listens on the printer's address when Print is pressed. The dialog tells the print core's
// error and enters the print into the history as not finished, for both host types.
#include <signal.h>

#include <gtest/gtest.h>

#include "history/print_jobs.h"
#include "journey_support.h"
#include "printer/printer_process.h"
#include "settings/settings_folders.h"

namespace {

constexpr std::chrono::seconds kSignalWait{60};
constexpr int kNothingListens = 0;
constexpr std::int32_t kNotFinished = 0;

struct LostPrinter {
    const char* what;
    host::HostType type;
    int signal;           ///< sent to the printer's process at the job's data; kNothingListens
    const char* message;  ///< the alert's text key
};

class LostPrinterJourney : public journey::JourneyTest,
                           public testing::WithParamInterface<LostPrinter> {};

TEST_P(LostPrinterJourney, TheDialogTellsTheErrorAndTheHistorySaysNotFinished) {
    const LostPrinter& lost = GetParam();
    testsupport::PrinterProcess printer;
    ASSERT_FALSE(printer.address().empty()) << "the test printer did not start";
    const std::string address = printer.address();
    if (lost.signal == kNothingListens) {
        printer.stop();
    } else {
        printer.signalOnJobData(lost.signal);
    }
    std::string error;
    const auto shell =
        host::HostShell::create(journey::largePhoto(), lost.type, "lost.tif", &error);
    ASSERT_NE(shell, nullptr) << error;

    host::DialogChoices choices;
    choices.model = journey::kModel;
    choices.printerAddress = address;
    std::string message;
    const journey::DialogRun run =
        journey::runDialog(*shell, choices,
                           {journey::pressPrint(), journey::answerAlert(&message),
                            journey::closeAfter(machine_.printer(), 0), journey::confirmClose()});
    EXPECT_EQ(run.error, "");
    EXPECT_TRUE(run.userDone) << "the user waited in vain for " << run.waitingFor;
    EXPECT_TRUE(run.unexpectedAlerts.empty()) << "first alert: " << run.unexpectedAlerts.front();
    if (lost.signal != kNothingListens) {
        EXPECT_TRUE(printer.waitForJobData(kSignalWait)) << "no job data arrived";
    }
    EXPECT_EQ(message, text(lost.message));

    const PrintJobsPtr history = LoadJobHistory(
        journey::kModel, lost.type == host::HostType::PhotoApplication ? kProductFolderVPX
                                                                       : kProductFolderStratoline);
    ASSERT_NE(history, nullptr);
    ASSERT_FALSE(history->entries.empty());
    EXPECT_EQ(history->entries.front().PrintFinish, kNotFinished);
}

INSTANTIATE_TEST_SUITE_P(
    Prints, LostPrinterJourney,
    testing::Values(LostPrinter{"KilledImageEditor", host::HostType::ImageEditor, SIGKILL,
                                "MESS_PRINTING_ERROR"},
                    LostPrinter{"StoppedPhotoApplication", host::HostType::PhotoApplication,
                                SIGTERM, "MESS_PRINTING_ERROR"},
                    LostPrinter{"RefusedImageEditor", host::HostType::ImageEditor, kNothingListens,
                                "MESS_CHECKPRINTER_ALERT"},
                    LostPrinter{"RefusedPhotoApplication", host::HostType::PhotoApplication,
                                kNothingListens, "MESS_CHECKPRINTER_ALERT"}),
    [](const testing::TestParamInfo<LostPrinter>& info) { return std::string(info.param.what); });

}  // namespace
