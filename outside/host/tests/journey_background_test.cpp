// A print in the background whose job sender cannot be started, or does not answer, through the
// real dialog on the offscreen platform: printing in the background switched on in the
// environment settings, then Print. The dialog's alert tells that the print is kept in the spool
// folder and why it is not sent yet, the job stays there whole, the printer receives nothing, and
// the history has the print as not finished; a job sender that answers again sends it once.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <thread>
#include <utility>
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
constexpr char kNoAnswer[] = "MESS_SPOOLED_SENDER_NO_ANSWER";
/// How long the job sender has to listen, and to send the job once it runs again.
constexpr std::chrono::seconds kJobSenderWait{60};
constexpr std::chrono::milliseconds kPoll{20};

class BackgroundJourney : public journey::JourneyTest {
  protected:
    // Prints in the background through the dialog: the alert must be the message of `key`, and the
    // spool folder must keep the job whole, which is given back; the printer receives nothing.
    std::vector<std::uint8_t> printKept(const char* key);
};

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

// The steps of a background print: switched on in the environment settings, Print, the alert
// answered, the dialog closed.
std::vector<journey::ScriptedUser::Step> printInTheBackground(journey::JourneyMachine& machine,
                                                              std::string* message) {
    return {journey::press(journey::kMainWindow, "environmentButton"),
            journey::switchOn(kEnvironmentWindow, "backgroundPrintChk"),
            journey::press(kEnvironmentWindow, "okButton"),
            journey::pressPrint(),
            journey::answerAlert(message),
            journey::closeAfter(machine.printer(), 0),
            journey::confirmClose()};
}

// The built job sender, run as the spooling framework runs it, until the object ends.
class JobSenderProcess {
  public:
    JobSenderProcess() {
        pid_ = ::fork();
        if (pid_ == 0) {
            ::execl(JOURNEY_JOB_SENDER, JOURNEY_JOB_SENDER, static_cast<char*>(nullptr));
            ::_exit(127);
        }
    }
    ~JobSenderProcess() {
        ::kill(pid_, SIGCONT);
        ::kill(pid_, SIGTERM);
        ::waitpid(pid_, nullptr, 0);
    }
    JobSenderProcess(const JobSenderProcess&) = delete;
    JobSenderProcess& operator=(const JobSenderProcess&) = delete;

    void signal(int number) const { ::kill(pid_, number); }

  private:
    pid_t pid_ = -1;
};

bool waitUntil(const std::function<bool()>& done) {
    const auto deadline = std::chrono::steady_clock::now() + kJobSenderWait;
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        std::this_thread::sleep_for(kPoll);
    }
    return true;
}

bool holdsASocket(const fs::path& folder) {
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(folder, error)) {
        if (entry.is_socket()) {
            return true;
        }
    }
    return false;
}

std::vector<std::uint8_t> BackgroundJourney::printKept(const char* key) {
    std::string error;
    const auto shell = machine_.hostShell(host::HostType::ImageEditor, &error);
    if (shell == nullptr) {
        ADD_FAILURE() << error;
        return {};
    }
    std::string message;
    const journey::DialogRun run = journey::runDialog(machine_, *shell, host::DialogKind::Print,
                                                      printInTheBackground(machine_, &message));
    EXPECT_EQ(run.error, "");
    EXPECT_TRUE(run.userDone) << "the user waited in vain for " << run.waitingFor;
    EXPECT_TRUE(run.unexpectedAlerts.empty()) << "first alert: " << run.unexpectedAlerts.front();
    EXPECT_EQ(message, text(key));
    EXPECT_TRUE(machine_.printer().jobs().empty());
    std::vector<std::vector<std::uint8_t>> kept = spooledJobData();
    if (kept.size() != 1) {
        ADD_FAILURE() << "the spool folder holds no single job";
        return {};
    }
    // Whole, as the job's own stream says: its packets and commands run to the job's end.
    EXPECT_TRUE(modeltest::decodedJob(kept.front(), &error).ok)
        << "the kept job is not whole: " << error;
    return std::move(kept.front());
}

TEST_F(BackgroundJourney, AJobSenderThatCannotBeStartedIsToldAndTheJobKept) {
    const testsupport::ScopedVariable missingSender("STRATOLINE_JOBSENDER",
                                                    "/nonexistent/JobSenderAgent");
    printKept(kCannotRun);
    const PrintJobsPtr history = LoadJobHistory(journey::kModel, kProductFolderStratoline);
    ASSERT_NE(history, nullptr);
    ASSERT_FALSE(history->entries.empty());
    EXPECT_EQ(history->entries.front().PrintFinish, journey::kNotFinished);
}

// A job sender that runs but does not answer (stopped) is not told printed: the alert says that
// the print is kept until the job sender answers, and once it runs again it sends the job, once.
TEST_F(BackgroundJourney, AJobSenderThatDoesNotAnswerIsToldAndSendsTheJobOnceItRuns) {
    const fs::path events = fs::path(std::getenv("TMPDIR")) / "events";
    fs::create_directories(events);
    const testsupport::ScopedVariable eventsFolder("STRATOLINE_EVENTS", events.c_str());
    const testsupport::ScopedVariable sender("STRATOLINE_JOBSENDER", JOURNEY_JOB_SENDER);
    const JobSenderProcess jobSender;
    ASSERT_TRUE(waitUntil([&] { return holdsASocket(events); })) << "the job sender did not listen";
    jobSender.signal(SIGSTOP);
    const std::vector<std::uint8_t> kept = printKept(kNoAnswer);
    ASSERT_FALSE(kept.empty());

    jobSender.signal(SIGCONT);
    ASSERT_TRUE(machine_.printer().waitForJobs(1, kJobSenderWait))
        << "the job sender did not send the kept job once it ran again";
    EXPECT_TRUE(waitUntil([] { return spooledJobData().empty(); }));
    const auto printed = machine_.printer().jobs();
    ASSERT_EQ(printed.size(), 1u);
    // The kept job's page, whatever the packets around it say of the job sender's sending.
    const std::vector<std::uint8_t> received(printed.front().data.begin(),
                                             printed.front().data.end());
    std::string error;
    const auto page = modeltest::decodedJob(received, &error);
    ASSERT_TRUE(page.ok) << error;
    EXPECT_EQ(page.commands, modeltest::decodedJob(kept, &error).commands)
        << "the printer did not receive the kept job's page";
}

}  // namespace
