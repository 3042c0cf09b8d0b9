// The order in which a job's sending and its end reach the disk. A copy's bytes leave only once
// the record that they may have been printed, and its name, are durable. A job sent or deleted
// leaves the names of jobs
// first (its folder "<id>" renamed to "<id>.removed"), and only then does "JobList" forget it. A
// power cut in between that kept the new "JobList" but lost the rename would leave a folder under
// a job's name that no list holds, which the next job sender takes in as a job and sends again: so
// the rename is made durable, by a sync of the spool folder, before "JobList" is replaced. The
// order is read from the program's own system calls, traced by strace with their descriptors'
// paths: what a power cut would find needs no power cut to be seen.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <regex>
#include <string>
#include <utility>
#include <vector>

#include "agent_process.h"
#include "agent_under_strace.h"
#include "app/stopped_state.h"
#include "counting_printer.h"
#include "job/removed_folders.h"
#include "job/sending_record.h"
#include "sender_fixture.h"
#include "support/missing_environment.h"

namespace {

namespace fs = std::filesystem;
using namespace sendertest;

/// The calls that put a job's end on the disk: renames, and the syncs that make them durable.
constexpr char kEndCalls[] = "trace=rename,renameat,renameat2,fsync,fdatasync";

/// Those calls and the writes to sockets, whose bytes strace writes in hexadecimal where they are
/// not all ASCII (-x).
constexpr char kSendingCalls[] =
    "trace=rename,renameat,renameat2,fsync,fdatasync,write,sendto,sendmsg,writev";
/// The start of a packet of a job's data as strace writes it: the magic, the version and flags,
/// and the operation SendData (0x001A), which the device library's own exchanges never send.
const std::regex kDataPacketStart(R"re("\\xcd\\xca\\x[0-9a-f]{2}\\x[0-9a-f]{2}\\x00\\x1a)re");

/// One call as strace writes it, each descriptor followed by its path (-y).
struct TracedCall {
    std::string name;
    std::string arguments;
};

/// The calls of the trace `file` of a program and its threads (-f), in the order they began.
std::vector<TracedCall> tracedCalls(const fs::path& file) {
    // "[thread ]name(arguments) = result", or "… <unfinished ...>" where a call of another thread
    // came between the call's start and its end; the line of its end is not a call.
    static const std::regex kCall(
        R"re(^(?:[0-9]+ +)?(\w+)\((.*?)(?:\) += .*| <unfinished \.\.\.>)$)re");
    std::ifstream trace(file);
    std::vector<TracedCall> calls;
    for (std::string line; std::getline(trace, line);) {
        std::smatch match;
        if (std::regex_match(line, match, kCall)) {
            calls.push_back({match[1].str(), match[2].str()});
        }
    }
    return calls;
}

/// The calls, one a line, as the failure's words.
std::string listed(const std::vector<TracedCall>& calls) {
    std::string lines;
    for (const TracedCall& call : calls) {
        lines += call.name + "(" + call.arguments + ")\n";
    }
    return lines;
}

/// The paths that `call` renamed from and to; none for a call that is no rename.
std::optional<std::pair<fs::path, fs::path>> renamed(const TracedCall& call) {
    static const std::regex kByPath(R"re(^"([^"]*)", "([^"]*)"$)re");
    // A folder's descriptor with its path (or the working folder), then a name in it; twice.
    static const std::string kInFolder = R"re((?:[0-9]+<([^>]*)>|AT_FDCWD), "([^"]*)")re";
    static const std::regex kInFolders("^" + kInFolder + ", " + kInFolder + "(?:, .*)?$");
    std::smatch match;
    if (call.name == "rename" && std::regex_match(call.arguments, match, kByPath)) {
        return std::pair{fs::path(match[1].str()), fs::path(match[2].str())};
    }
    if ((call.name == "renameat" || call.name == "renameat2") &&
        std::regex_match(call.arguments, match, kInFolders)) {
        return std::pair{fs::path(match[1].str()) / match[2].str(),
                         fs::path(match[3].str()) / match[4].str()};
    }
    return std::nullopt;
}

/// The path of what `call` made durable; none for a call that is no sync.
std::optional<fs::path> synced(const TracedCall& call) {
    static const std::regex kDescriptor(R"re(^[0-9]+<(.*)>$)re");
    std::smatch match;
    if ((call.name == "fsync" || call.name == "fdatasync") &&
        std::regex_match(call.arguments, match, kDescriptor)) {
        return fs::path(match[1].str());
    }
    return std::nullopt;
}

/// True when `call` writes the start of a packet of a job's data to a socket.
bool sendsJobData(const TracedCall& call) {
    return (call.name == "write" || call.name == "sendto" || call.name == "sendmsg" ||
            call.name == "writev") &&
           std::regex_search(call.arguments, kDataPacketStart);
}

/// True when `traced` and `expected` name the same file: the trace gives a descriptor's path
/// with its links resolved, and a path as the program wrote it.
bool samePath(const fs::path& traced, const fs::path& expected) {
    return fs::weakly_canonical(traced) == fs::weakly_canonical(expected);
}

/// A queue stopped by the person, for no job's sake: its jobs wait.
const jobsender::StoppedState kStoppedQueue{.stopped = true, .reason = "", .jobID = 0};

enum class JobEnd { kSent, kDeleted };

struct JobEndCase {
    const char* what;
    JobEnd end;
};

class JobEndOrder : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string why;
        if (!AgentUnderStrace::available(why)) {
            SKIP_OR_FAIL_IN_CI() << why;
        }
    }
};

// A job sent whole, and a job deleted while it waits in a stopped queue: after the rename of its
// folder out of the names of jobs, the spool folder is synced before "JobList" is replaced.
TEST_F(JobEndOrder, TheJobsFolderLeavesTheNamesOfJobsDurablyBeforeJobListForgetsIt) {
    const JobEndCase cases[] = {
        {"a job sent", JobEnd::kSent},
        {"a job deleted in a stopped queue", JobEnd::kDeleted},
    };
    const Bytes data = stream({3000, 40});
    for (const JobEndCase& c : cases) {
        SCOPED_TRACE(c.what);
        const SenderEnvironment environment;
        const fs::path root = environment.spoolRoot();
        CountingPrinter printer;
        const PrinterAddress address(printer.printer().address().c_str());
        if (c.end == JobEnd::kDeleted) {
            ASSERT_TRUE(jobsender::saveStoppedState(root, kStoppedQueue));
        }
        const std::uint32_t id = spoolJob(address, data);
        const fs::path trace = environment.folder() / "trace";
        AgentUnderStrace agent({"-f", "-y", "-o", trace.string(), "-e", kEndCalls},
                               environment.folder() / "told");
        ASSERT_TRUE(waitFor([] { return agentJobList().has_value(); }))
            << "the job sender does not answer";
        if (c.end == JobEnd::kDeleted) {
            events::Event event = jobsender::deleteJobEvent(id);
            event.wantsReply = true;
            ASSERT_TRUE(tellAgent(event).has_value()) << "the delete was not answered";
        }
        EXPECT_TRUE(waitFor([] {
            const auto list = agentJobList();
            return list && list->jobs.empty();
        })) << "the job did not end";
        agent.end();
        EXPECT_EQ(printer.wholeCopies(data), c.end == JobEnd::kSent ? 1u : 0u);

        const std::vector<TracedCall> calls = tracedCalls(trace);
        const fs::path folder = spool::jobFolder(root, id);
        const fs::path leftFolder =
            root / jobsender::removedFolderName(folder.filename().string(), 1);
        const auto left = std::find_if(calls.begin(), calls.end(), [&](const TracedCall& call) {
            const auto paths = renamed(call);
            return paths && samePath(paths->first, folder) && samePath(paths->second, leftFolder);
        });
        ASSERT_NE(left, calls.end())
            << "the job's folder was not renamed to " << leftFolder << "; the calls:\n"
            << listed(calls);
        const auto forgotten = std::find_if(left + 1, calls.end(), [&](const TracedCall& call) {
            const auto paths = renamed(call);
            return paths && samePath(paths->second, root / spool::kJobListFile);
        });
        ASSERT_NE(forgotten, calls.end())
            << "\"JobList\" was not replaced after the rename; the calls:\n"
            << listed(calls);
        EXPECT_TRUE(std::any_of(left + 1, forgotten,
                                [&](const TracedCall& call) {
                                    const auto path = synced(call);
                                    return path && samePath(*path, root);
                                }))
            << "the spool folder was not synced between the rename of the job's folder and the "
               "replacement of \"JobList\"; the calls:\n"
            << listed(calls);
    }
}

// Before the first byte of a copy's data leaves for the printer, the record of its sending is
// synced, and so is the spool folder after the record's last rename: a crash of the machine
// once bytes have left finds the record that says the printer may have printed them.
TEST_F(JobEndOrder, ACopysRecordAndItsNameAreDurableBeforeItsDataLeaves) {
    const Bytes data = stream({3000, 40});
    const SenderEnvironment environment;
    const fs::path root = environment.spoolRoot();
    const fs::path record = root / jobsender::kSendingJobFile;
    CountingPrinter printer;
    const PrinterAddress address(printer.printer().address().c_str());
    spoolJob(address, data);
    const fs::path trace = environment.folder() / "trace";
    AgentUnderStrace agent({"-f", "-y", "-x", "-o", trace.string(), "-e", kSendingCalls},
                           environment.folder() / "told");
    EXPECT_TRUE(waitFor([] {
        const auto list = agentJobList();
        return list && list->jobs.empty();
    })) << "the job did not end";
    agent.end();
    EXPECT_EQ(printer.wholeCopies(data), 1u);

    const std::vector<TracedCall> calls = tracedCalls(trace);
    const auto sent = std::find_if(calls.begin(), calls.end(), sendsJobData);
    ASSERT_NE(sent, calls.end()) << "no data was seen leaving; the calls:\n" << listed(calls);
    const auto named =
        std::find_if(std::make_reverse_iterator(sent), calls.rend(), [&](const TracedCall& call) {
            const auto paths = renamed(call);
            return paths && samePath(paths->second, record);
        });
    ASSERT_NE(named, calls.rend()) << "no record was written before the data; the calls:\n"
                                   << listed(calls);
    const auto syncedBetween = [&](const fs::path& path) {
        return std::any_of(named.base(), sent, [&](const TracedCall& call) {
            const auto what = synced(call);
            return what && samePath(*what, path);
        });
    };
    EXPECT_TRUE(syncedBetween(record)) << "the record was not synced before the data left; the "
                                          "calls:\n"
                                       << listed(calls);
    EXPECT_TRUE(syncedBetween(root)) << "the spool folder was not synced after the record's "
                                        "rename and before the data left; the calls:\n"
                                     << listed(calls);
}

}  // namespace
