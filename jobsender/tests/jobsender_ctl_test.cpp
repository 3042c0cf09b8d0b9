// jobsender-ctl's list as a person runs it: the job sender's answer when it comes at once, else the
// queue as the spool folder keeps it, within a second whatever the job sender does; outside text
// shown as a terminal shows it safely, each job on its own line.
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "agent_process.h"
#include "bytes/utf8_text.h"
#include "cf/property_list.h"
#include "ctl_run.h"
#include "fake_job_sender.h"
#include "sender_fixture.h"

namespace {

using namespace sendertest;

/// A list waits at most this long for a job sender that does not answer.
constexpr std::chrono::seconds kListAnswer{1};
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

/// Whether a terminal shows `output` as it is: well-formed UTF-8 whose only control characters
/// are the listing's own tabs and line feeds; no escape, carriage return, delete or C1 control
/// character (U+0080 to U+009F, 0xC2 then 0x80 to 0x9F).
testing::AssertionResult showsAsItIs(const std::string& output) {
    constexpr unsigned char kFirstPrintable = 0x20, kDelete = 0x7F, kC1Lead = 0xC2, kAfterC1 = 0xA0;
    std::string_view rest = output;
    while (!rest.empty()) {
        const std::size_t at = output.size() - rest.size();
        const std::size_t length = bytes::utf8CharacterLength(rest);
        if (length == 0) {
            return testing::AssertionFailure()
                   << "no UTF-8 at byte " << at << ": " << testing::PrintToString(output);
        }
        const auto lead = static_cast<unsigned char>(rest[0]);
        const bool listingControl = lead == '\t' || lead == '\n';
        const bool c1 =
            length == 2 && lead == kC1Lead && static_cast<unsigned char>(rest[1]) < kAfterC1;
        if ((lead < kFirstPrintable && !listingControl) || lead == kDelete || c1) {
            return testing::AssertionFailure() << "a control character at byte " << at << ": "
                                               << testing::PrintToString(output);
        }
        rest.remove_prefix(length);
    }
    return testing::AssertionSuccess();
}

// No job sender answers: none runs, or one is stopped (SIGSTOP), as one that is busy with a
// printer that hangs answers nothing for seconds. The list comes within a second all the same,
// from the spool folder, and says so and why: each kept job with its state, a job that cannot be
// sent with why, none that was cancelled, and the queue's stop reason.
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
    const std::vector<std::string> listing = {
        "queue: stopped: " + reason,
        kColumns,
        std::to_string(kept) + "\twaiting\t0%\t2\tkept.tif\t" + kPrinter + "\tfor the wall",
        std::to_string(writing.id()) + "\tbeing written\t-\t1\twriting.tif\t" + kPrinter + "\t",
        std::to_string(broken) +
            "\tcannot be sent: its printer address cannot be read\t0%\t0\t\t\t",
    };

    struct Case {
        const char* jobSender;
        bool running;
        const char* why;
    };
    // What a list costs that waits for no job sender: the start and the leak check of the
    // sanitized tool alone take tenths of a second on a busy machine, which a person's build does
    // not; the list of a job sender that does not answer takes at most a second more.
    std::chrono::steady_clock::duration unheld{};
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
        const auto start = std::chrono::steady_clock::now();
        EXPECT_EQ(control("list", &output), 0) << output;
        const auto took = std::chrono::steady_clock::now() - start;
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
