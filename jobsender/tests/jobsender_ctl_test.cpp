// jobsender-ctl's list as a person runs it: the job sender's answer when it comes at once, else the
// queue as the spool folder keeps it, within a second whatever the job sender does; outside text
// shown as a terminal shows it safely, each job on its own line.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "agent_process.h"
#include "cf/property_list.h"
#include "ctl_run.h"
#include "fake_job_sender.h"
#include "sender_fixture.h"
#include "support/processor_time.h"
#include "support/scoped_variable.h"
#include "terminal_check.h"

namespace {

using namespace sendertest;

/// A list waits at most this long for a job sender that does not answer.
constexpr std::chrono::seconds kListAnswer{1};
/// A large queue, and the time that its list may take beyond the list of an empty queue, on a
/// processor and on the clock less what other work took from it: the second promised to a person,
/// in the build a person runs. The sanitized debug build that the tests run makes this work about
/// three times as slow: the list of 2,000 jobs of the largest job information takes 0.2 s without
/// the sanitizers and 0.6 s with them, less their quarantine (see listCost), on an idle desktop
/// machine; a continuous-integration run's loaded virtual machine gave the same list five times
/// that processor time. So the sanitized build's allowance is five seconds; what the list waits
/// for itself, which no processor speeds up, has the second alone in every build.
constexpr std::size_t kLargeQueue = 2000;
constexpr std::chrono::milliseconds kLargeQueueCost{JOBSENDER_TOOLS_SANITIZED ? 5000 : 1000};
/// The largest "JobInfo" a job sender reads, and one far larger, which it does not read.
constexpr std::size_t kLargestJobInfo = 8 * 1024;
constexpr std::size_t kUnreadJobInfo = 64 * 1024;
/// Bytes of a job's name or comment that the list shows: its 256-byte field, less the terminator.
constexpr std::size_t kShownText = 255;
constexpr const char* kColumns = "ID\tSTATE\tPROGRESS\tCOPIES\tNAME\tPRINTER\tCOMMENT";
constexpr const char* kPrinter = "192.0.2.7";

/// Keeps a process stopped (SIGSTOP) while it lives.
class StoppedProcess {
  public:
    explicit StoppedProcess(pid_t pid) : pid_(pid) { ::kill(pid_, SIGSTOP); }
    ~StoppedProcess() { ::kill(pid_, SIGCONT); }
    StoppedProcess(const StoppedProcess&) = delete;
    StoppedProcess& operator=(const StoppedProcess&) = delete;

  private:
    pid_t pid_;
};

std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

Bytes bytesOf(std::string_view text) {
    return Bytes(text.begin(), text.end());
}

/// What one list cost: the processor time of the tool and of any process it waited for, and how
/// it spent its time on the clock.
struct ListCost {
    std::chrono::microseconds processor{};
    ToolTime time;
};

/// The address sanitizer's options for a list whose time is measured, added to the environment's:
/// its quarantine, which keeps each freed block from use again, is off, since with it each block
/// the list allocates takes fresh pages from the kernel, half of the list's processor time in the
/// sanitized build and the part that a loaded virtual machine lengthened most; and so is its leak
/// check at the end, whose helper task scans the memory while the tool waits for it, time that
/// would count as the tool's own wait, and lengthens most on a busy machine. Every other run of
/// the tool keeps both.
class MeasuredSanitizer {
  public:
    MeasuredSanitizer() : options_("ASAN_OPTIONS", measured().c_str()) {}

  private:
    static std::string measured() {
        const char* options = std::getenv("ASAN_OPTIONS");
        return (options != nullptr ? std::string(options) + ":" : std::string()) +
               "quarantine_size_mb=0:detect_leaks=0";
    }

    testsupport::ScopedVariable options_;
};

/// jobsender-ctl list, measured: its output, and what it cost.
ListCost listCost(std::string& output) {
    const MeasuredSanitizer sanitizer;
    ListCost cost;
    const auto before = testsupport::processorTime(RUSAGE_CHILDREN);
    EXPECT_EQ(control("list", &output, &cost.time), 0) << output.substr(0, 1000);
    cost.processor = testsupport::processorTime(RUSAGE_CHILDREN) - before;
    return cost;
}

double seconds(std::chrono::nanoseconds duration) {
    return std::chrono::duration<double>(duration).count();
}

/// Copies the files of job `model` into the folders of `ids`, made when missing, each "JobInfo"
/// holding its own job's id as the writer writes it, and lists `model` and `ids` in "JobList".
void copyJob(const std::filesystem::path& root, std::uint32_t model,
             const std::vector<std::uint32_t>& ids) {
    const auto from = spool::jobFolder(root, model);
    const std::string info = text(fileBytes(from / spool::kJobInfoFile));
    const std::string idKey = std::string("<key>") + spool::kJobIdKey + "</key>";
    const std::string idOpen = "<integer>";
    const std::size_t idStart = info.find(idOpen, info.find(idKey)) + idOpen.size();
    const std::size_t idEnd = info.find("</integer>", idStart);
    ASSERT_EQ(info.substr(idStart, idEnd - idStart), std::to_string(model)) << info;
    for (const std::uint32_t id : ids) {
        const auto to = spool::jobFolder(root, id);
        std::filesystem::create_directory(to);
        for (const char* file : {spool::kPrinterAddressFile, spool::kJobDataFile}) {
            std::filesystem::copy_file(from / file, to / file,
                                       std::filesystem::copy_options::overwrite_existing);
        }
        writeFile(to / spool::kJobInfoFile,
                  bytesOf(info.substr(0, idStart) + std::to_string(id) + info.substr(idEnd)));
    }
    std::vector<std::uint32_t> listed = {model};
    listed.insert(listed.end(), ids.begin(), ids.end());
    ASSERT_TRUE(spool::writeJobList(root, listed));
}

// No job sender answers: none runs, or one is stopped (SIGSTOP) and answers nothing for seconds.
// The list comes within a second all the same, from the spool folder, and says so and why: each
// kept job with its state, a job that cannot be sent with why, none that was cancelled, a job whose
// folder no list names after the listed ones, and the queue's stop reason.
TEST(QueueTool, WithoutAnAnswerItListsTheSpoolFolderWithinASecond) {
    const SenderEnvironment environment;
    const std::string reason = "the printer 192.0.2.7 failed; restart the queue to send the jobs";
    writeFile(environment.spoolRoot() / "ApplicationState", {0, 0, 0, 1});
    writeFile(environment.spoolRoot() / "StopReason", bytesOf(reason));
    PrinterAddress printer;
    const std::uint32_t kept =
        spoolJob(printer, stream({10}), 2, false, "kept.tif", "for the wall");
    SpooledJob writing(printer, "writing.tif", 1, "");
    const std::uint32_t broken = spoolJob(printer, stream({10}), 1, false, "broken.tif", "");
    writeFile(spool::jobFolder(environment.spoolRoot(), broken) / spool::kPrinterAddressFile,
              Bytes(300, 0xA7));
    SpooledJob cancelled(printer, "cancelled.tif");
    cancelled.close(true);
    // A job that a print made while another held the spool folder's lock: in its folder, in no
    // list, and taken in by the next job sender all the same.
    const std::uint32_t unlisted = spoolJob(printer, stream({10}), 1, false, "unlisted.tif", "");
    std::vector<std::uint32_t> listed = spool::readJobList(environment.spoolRoot());
    std::erase(listed, unlisted);
    ASSERT_TRUE(spool::writeJobList(environment.spoolRoot(), listed));
    const std::vector<std::string> listing = {
        "queue: stopped: " + reason,
        kColumns,
        std::to_string(kept) + "\twaiting\t0%\t2\tkept.tif\t" + kPrinter + "\tfor the wall",
        std::to_string(writing.id()) + "\tbeing written\t-\t1\twriting.tif\t" + kPrinter + "\t",
        std::to_string(broken) +
            "\tcannot be sent: its printer address cannot be read\t0%\t0\t\t\t",
        std::to_string(unlisted) + "\twaiting\t0%\t1\tunlisted.tif\t" + kPrinter + "\t",
    };

    struct Case {
        const char* jobSender;
        bool running;
        const char* why;
    };
    // What a list costs that waits for no job sender: the start and the leak check of the
    // sanitized tool alone take tenths of a second on a busy machine, which a person's build does
    // not; the list of a job sender that does not answer takes at most a second more. Each list's
    // time is its time on the clock less the time it stood ready to run while the processors were
    // busy with other tests; its own waits all count, and never come to a second.
    std::chrono::nanoseconds unheld{};
    for (const Case& c : {Case{"not running", false, "the job sender is not running"},
                          Case{"stopped", true, "does not answer within"}}) {
        SCOPED_TRACE(c.jobSender);
        std::optional<AgentProcess> agent;
        std::optional<StoppedProcess> stopped;
        if (c.running) {
            agent.emplace();
            stopped.emplace(agent->pid());
        }
        std::string output;
        ToolTime time;
        {
            const MeasuredSanitizer sanitizer;
            EXPECT_EQ(control("list", &output, &time), 0) << output;
        }
        EXPECT_LT(time.ownWaits(), kListAnswer)
            << "the list waited " << seconds(time.ownWaits()) << " s";
        const auto took = time.clockLessLost();
        if (c.running) {
            EXPECT_LT(took - unheld, kListAnswer) << "the list waited for the job sender";
        } else {
            unheld = took;
        }
        const std::vector<std::string> lines = linesOf(output);
        ASSERT_FALSE(lines.empty());
        const std::string from =
            "listed from the spool folder " + environment.spoolRoot().string() + ": ";
        EXPECT_EQ(lines[0].substr(0, from.size()), from);
        EXPECT_NE(lines[0].find(c.why), std::string::npos) << lines[0];
        EXPECT_EQ(std::vector<std::string>(lines.begin() + 1, lines.end()), listing);
    }
}

// A queue of thousands of jobs, listed within a second whatever the size of each job's
// information: a small one; the largest that a job sender reads, whose name and comment the list
// cuts to their fields; and one far larger, which no writer makes and which is listed unread, as a
// job that cannot be sent. Each job's information is its own, as in any queue. The queue is listed
// with no job sender running and, for the small jobs, with one that answers (its queue stopped):
// its answer holds the first jobs, and the list holds every job all the same, in the queue's
// order. What is bounded is each part of the list's time beyond that of the list of an empty
// queue (the start and the leak check of the sanitized tool): what it waited for itself (a sleep,
// a lock, an answer) never comes to a second; its processor time, which a busy machine stretches
// far less than the time on the clock, and its time on the clock less what other work took from
// it stay within the allowance.
TEST(QueueTool, ALargeQueueIsListedWithinASecondWhateverTheSizeOfItsJobs) {
    const SenderEnvironment environment;
    std::string output;
    const ListCost empty = listCost(output);
    PrinterAddress printer;
    const std::uint32_t model = spoolJob(printer, stream({10}), 2, false, "photo.tif", "note");
    std::vector<std::uint32_t> copies;
    for (std::uint32_t id = model + 1; copies.size() + 1 < kLargeQueue; ++id) {
        copies.push_back(id);
    }
    const auto info = spool::jobFolder(environment.spoolRoot(), model) / spool::kJobInfoFile;
    // Name and comment share a "JobInfo" of a given size but for the room of its other entries.
    constexpr std::size_t kOtherEntries = 1024;
    const auto textFilling = [](std::size_t size) {
        return std::string((size - kOtherEntries) / 2, 'x');
    };
    const std::string unread = "\tcannot be sent: its job information cannot be read\t0%\t0\t\t\t";

    struct Case {
        const char* jobs;
        std::size_t size;
        std::string text;
        bool jobSender;
    };
    for (const Case& c :
         {Case{"small", 0, "", false}, Case{"small, the job sender answering", 0, "", true},
          Case{"of the largest job information", kLargestJobInfo, textFilling(kLargestJobInfo),
               false},
          Case{"of job information too large to read", kUnreadJobInfo, textFilling(kUnreadJobInfo),
               false}}) {
        SCOPED_TRACE(c.jobs);
        if (!c.text.empty()) {
            cf::Value written;
            ASSERT_EQ(cf::readPropertyListFile(info, written), cf::PlistStatus::Ok);
            written.set(spool::kJobNameKey, c.text);
            written.set(spool::kCommentKey, c.text);
            ASSERT_EQ(cf::writePropertyListFile(info, written, cf::PropertyListFormat::Xml),
                      cf::PlistStatus::Ok);
            ASSERT_GT(std::filesystem::file_size(info), c.size - kOtherEntries);
            ASSERT_LE(std::filesystem::file_size(info), c.size);
        }
        copyJob(environment.spoolRoot(), model, copies);
        std::optional<AgentProcess> agent;
        if (c.jobSender) {
            writeFile(environment.spoolRoot() / "ApplicationState", {0, 0, 0, 1});
            agent.emplace();
        }
        const ListCost list = listCost(output);
        const auto processor = list.processor - empty.processor;
        const auto clock = list.time.clockLessLost() - empty.time.clockLessLost();
        EXPECT_LT(list.time.ownWaits(), kListAnswer)
            << "the list of " << kLargeQueue << " jobs waited " << seconds(list.time.ownWaits())
            << " s";
        EXPECT_LT(processor, kLargeQueueCost) << "the list of " << kLargeQueue << " jobs took "
                                              << seconds(processor) << " s of processor time";
        EXPECT_LT(clock, kLargeQueueCost)
            << "the list of " << kLargeQueue << " jobs took " << seconds(clock) << " s";
        const std::vector<std::string> lines = linesOf(output);
        // The spool folder's list says first where it comes from.
        const std::size_t headLines = c.jobSender ? 2 : 3;
        ASSERT_EQ(lines.size(), kLargeQueue + headLines) << output.substr(0, 1000);
        EXPECT_EQ(lines[0], c.jobSender ? "queue: stopped"
                                        : "listed from the spool folder " +
                                              environment.spoolRoot().string() +
                                              ": the job sender is not running")
            << output.substr(0, 1000);
        const std::string name = c.text.empty() ? "photo.tif" : c.text.substr(0, kShownText);
        const std::string comment = c.text.empty() ? "note" : c.text.substr(0, kShownText);
        const std::string shown = c.size > kLargestJobInfo ? unread
                                                           : "\twaiting\t0%\t2\t" + name + "\t" +
                                                                 kPrinter + "\t" + comment;
        const std::size_t firstJob = headLines;
        EXPECT_EQ(lines[firstJob], std::to_string(model) + shown);
        for (std::size_t i = 0; i < copies.size(); ++i) {
            ASSERT_EQ(lines[firstJob + 1 + i], std::to_string(copies[i]) + shown)
                << "job " << i + 1;
        }
        if (agent) {
            EXPECT_EQ(agent->terminate(), jobsender::kExitDone);
            std::filesystem::remove(environment.spoolRoot() / "ApplicationState");
        }
    }
}

// Outside text that would work the terminal or break the listing's lines: escape sequences, a
// line feed, a carriage return, a tab, a delete and a C1 control character in a job's name and
// comment, and bytes that are not UTF-8 in the stop reason, whether the job sender answers with
// them or they are read from the spool folder; and a job sender whose answer holds bytes that are
// not UTF-8 in every text. Each control character shows as its picture, each byte that starts no
// UTF-8 character as U+FFFD, and each job stays on its line.
TEST(QueueTool, OutsideTextIsShownSafelyOneJobALine) {
    const SenderEnvironment environment;
    writeFile(environment.spoolRoot() / "ApplicationState", {0, 0, 0, 1});
    writeFile(environment.spoolRoot() / "StopReason",
              bytesOf("\x1b]0;owned\x07 stopped\r\nby \xff\xc3 printer"));
    PrinterAddress printer;
    const std::uint32_t hostile = spoolJob(printer, stream({10}));
    const auto info = spool::jobFolder(environment.spoolRoot(), hostile) / spool::kJobInfoFile;
    cf::Value written;
    ASSERT_EQ(cf::readPropertyListFile(info, written), cf::PlistStatus::Ok);
    // Only the binary form holds control characters as they are. The name ends in the C1 control
    // sequence introducer, then "2J": clear the screen.
    written.set(spool::kJobNameKey,
                "\x1b[31mred\nline\r\t\x7f\xc2\x9b"
                "2J");
    written.set(spool::kCommentKey, "\x1b[1Aup");
    ASSERT_EQ(cf::writePropertyListFile(info, written, cf::PropertyListFormat::Binary),
              cf::PlistStatus::Ok);
    const std::uint32_t next = spoolJob(printer, stream({10}), 1, false, "next.tif", "note");
    const std::string stopLine = "queue: stopped: ␛]0;owned␇ stopped␍␊by �� printer";
    const std::string hostileLine =
        std::to_string(hostile) + "\twaiting\t0%\t1\t␛[31mred␊line␍␉␡�2J\t" + kPrinter + "\t␛[1Aup";
    const std::string nextLine =
        std::to_string(next) + "\twaiting\t0%\t1\tnext.tif\t" + kPrinter + "\tnote";

    const std::string identity = jobsender::spoolFolderIdentity(environment.spoolRoot());
    const auto answerNotUtf8 = [&](const events::Event& event) {
        jobsender::JobListReply list;
        list.stopped = true;
        list.stopReason = "\xff\x1b[2J";
        list.jobs.push_back({.jobID = 7,
                             .jobName = "\xfe\x1b[31m\nname",
                             .printerName = "\xc3(",
                             .copies = 1,
                             .comment = "\x80\r",
                             .state = jobsender::kStateWaiting,
                             .progress = 0,
                             .reason = "\xed\xa0\x80 waits"});
        list.jobs.push_back({.jobID = 8,
                             .jobName = "next.tif",
                             .printerName = kPrinter,
                             .copies = 1,
                             .comment = "note",
                             .state = jobsender::kStateWaiting,
                             .progress = 0,
                             .reason = ""});
        events::Event reply = events::replyTo(event);
        jobsender::putSpoolFolder(reply, identity);
        jobsender::putJobList(reply, list);
        return reply;
    };

    enum class Source { kJobSender, kSpoolFolder, kAnswerNotUtf8 };
    struct Case {
        const char* label;
        Source source;
        std::vector<std::string> listing;
    };
    const std::string fromSpool = "listed from the spool folder " +
                                  environment.spoolRoot().string() +
                                  ": the job sender is not running";
    const Case cases[] = {
        {"the job sender's answer",
         Source::kJobSender,
         {stopLine, kColumns, hostileLine, nextLine}},
        {"the spool folder",
         Source::kSpoolFolder,
         {fromSpool, stopLine, kColumns, hostileLine, nextLine}},
        {"an answer that is not UTF-8",
         Source::kAnswerNotUtf8,
         {"queue: stopped: �␛[2J", kColumns, "7\t��� waits\t0%\t1\t�␛[31m␊name\t�(\t�␍",
          std::string("8\twaiting\t0%\t1\tnext.tif\t") + kPrinter + "\tnote"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        std::optional<AgentProcess> agent;
        std::optional<FakeJobSender> fake;
        if (c.source == Source::kJobSender) {
            agent.emplace();
        } else if (c.source == Source::kAnswerNotUtf8) {
            fake.emplace(environment.spoolRoot(), answerNotUtf8);
        }
        // What the tool wrote is shown escaped: as it is, it could work the terminal of the run.
        std::string output;
        EXPECT_EQ(control("list", &output), 0) << testing::PrintToString(output);
        EXPECT_TRUE(showsAsItIs(output));
        EXPECT_EQ(linesOf(output), c.listing);
    }
}

}  // namespace
