// A print in the background whose job sender cannot be started, through the real dialog on the
// offscreen platform: printing in the background switched on in the environment settings, then
// Print. The dialog's alert tells that the print is kept in the spool folder and why it was not
// sent, the job stays there whole, the printer receives nothing, and the history has the print
// as not finished.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "history/print_jobs.h"
#include "journey_support.h"
#include "printed_gradient.h"
#include "settings/settings_folders.h"
#include "support/scoped_variable.h"

namespace {

namespace fs = std::filesystem;

constexpr char kEnvironmentWindow[] = "PLEnvironmentSet";
constexpr char kCannotRun[] = "MESS_SPOOLED_SENDER_CANNOT_RUN";

using BackgroundJourney = journey::JourneyTest;

// The data of each job folder of the spool folder.
std::vector<std::vector<std::uint8_t>> spooledJobData() {
    std::vector<std::vector<std::uint8_t>> jobs;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(std::getenv("STRATOLINE_SPOOL"), error)) {
        if (entry.is_directory()) {
            std::ifstream data(entry.path() / "JobData", std::ios::binary);
            jobs.emplace_back(std::istreambuf_iterator<char>(data),
                              std::istreambuf_iterator<char>());
        }
    }
    return jobs;
}

TEST_F(BackgroundJourney, AJobSenderThatCannotBeStartedIsToldAndTheJobKept) {
    const testsupport::ScopedVariable missingSender("STRATOLINE_JOBSENDER",
                                                    "/nonexistent/JobSenderAgent");
    std::string error;
    const auto shell = machine_.hostShell(host::HostType::ImageEditor, &error);
    ASSERT_NE(shell, nullptr) << error;
    std::string message;
    const journey::DialogRun run =
        journey::runDialog(machine_, *shell, host::DialogKind::Print,
                           {journey::press(journey::kMainWindow, "environmentButton"),
                            journey::switchOn(kEnvironmentWindow, "backgroundPrintChk"),
                            journey::press(kEnvironmentWindow, "okButton"), journey::pressPrint(),
                            journey::answerAlert(&message),
                            journey::closeAfter(machine_.printer(), 0), journey::confirmClose()});
    EXPECT_EQ(run.error, "");
    EXPECT_TRUE(run.userDone) << "the user waited in vain for " << run.waitingFor;
    EXPECT_TRUE(run.unexpectedAlerts.empty()) << "first alert: " << run.unexpectedAlerts.front();
    EXPECT_EQ(message, text(kCannotRun));

    const std::vector<std::vector<std::uint8_t>> kept = spooledJobData();
    ASSERT_EQ(kept.size(), 1u) << "the spool folder holds no single job";
    // Whole, as the job's own stream says: its packets and commands run to the job's end.
    EXPECT_TRUE(modeltest::decodedJob(kept.front(), &error).ok)
        << "the kept job is not whole: " << error;
    EXPECT_TRUE(machine_.printer().jobs().empty());
    const PrintJobsPtr history = LoadJobHistory(journey::kModel, kProductFolderStratoline);
    ASSERT_NE(history, nullptr);
    ASSERT_FALSE(history->entries.empty());
    EXPECT_EQ(history->entries.front().PrintFinish, journey::kNotFinished);
}

}  // namespace
