// jobsender-ctl: lists the job sender's queue, stops and restarts it, and deletes jobs.
//
// jobsender-ctl list
//     the queue, head first (the job being sent first): whether it is stopped and why, and each
//     job's state, or what it waits for. The job sender's answer holds the first jobs of a long
//     queue; the rest are listed after them as the spool folder keeps them. When the job sender
//     does not answer at once (it does not run, or is stopped), the queue as the spool folder
//     keeps it, after a line that says so and why
// jobsender-ctl stop
//     stops the queue (starting the job sender stopped if it is not running)
// jobsender-ctl restart
//     restarts the queue (starting the job sender if it is not running) and says what became of
//     it: running, or stopped again at once (its next job's end cannot be recorded), with why,
//     status 1
// jobsender-ctl delete ID
//     deletes a job and says which; the job being sent is stopped first, and a second delete
//     removes it. No job of that id, or a spool folder that cannot record the delete: says so,
//     status 1
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "IOSProxyKit/ios_agency.h"
#include "cf/own_folder.h"
#include "ctl/queue_listing.h"
#include "ctl/spool_queue.h"
#include "jobsender_protocol/job_sender_client.h"
#include "jobsender_protocol/job_sender_events.h"
#include "jobsender_protocol/terminal_text.h"

namespace {

using namespace jobsender;

constexpr int kExitOk = 0;
constexpr int kExitUsage = 1;
constexpr int kExitNoSuchJob = 1;
constexpr int kExitNotDeleted = 1;
constexpr int kExitStoppedAgain = 1;
constexpr int kExitUnreachable = 2;
constexpr int kExitNotRunning = 3;
constexpr std::chrono::milliseconds kReplyWait{10000};
/// How long a list waits for the job sender's answer before it lists the spool folder instead:
/// short enough that the list comes within a second, even from a program slowed by the
/// sanitizers, while a job sender that no printer holds answers within milliseconds.
constexpr std::chrono::milliseconds kListWait{300};

int usage() {
    std::fprintf(stderr, "usage: jobsender-ctl list | stop | restart | delete ID\n");
    return kExitUsage;
}

// Says why the job sender did not take the command: what `why` tells, when it tells anything.
int failure(events::SendStatus status, const SenderFailure& why) {
    const std::string reason = why.kind == SenderFailure::Kind::kNone
                                   ? std::string()
                                   : ": " + terminalTextOf(describeSenderFailure(why));
    if (status == events::SendStatus::kNoListener) {
        std::fprintf(stderr, "jobsender-ctl: the job sender is not running%s\n", reason.c_str());
        return kExitNotRunning;
    }
    std::fprintf(stderr, "jobsender-ctl: the job sender cannot be reached%s\n", reason.c_str());
    return kExitUnreachable;
}

// Why the list comes from the spool folder, as one clause.
std::string whyNotAnswered(events::SendStatus status, const SenderFailure& failure) {
    switch (status) {
        case events::SendStatus::kOk:
            return "the job sender's answer cannot be read";
        case events::SendStatus::kNoListener:
            return "the job sender is not running";
        case events::SendStatus::kTimedOut:
            return describeSenderFailure(failure) + " within " + std::to_string(kListWait.count()) +
                   " ms (it is stopped, or the machine keeps it from running)";
        default:
            return failure.kind == SenderFailure::Kind::kNone ? "the job sender cannot be reached"
                                                              : describeSenderFailure(failure);
    }
}

// The job sender's own list when it answers in time; else the spool folder's, which is a list all
// the same.
int list(const std::filesystem::path& root) {
    events::Event reply;
    SenderFailure failure;
    const auto status = sendToJobSender(root, getInfoEvent(), &reply, kListWait, false, &failure);
    auto answered = status == events::SendStatus::kOk ? readJobList(reply) : std::nullopt;
    if (answered) {
        if (answered->jobs.size() == kMaxJobRecords) {
            std::unordered_set<std::uint32_t> listed;
            for (const JobEntry& job : answered->jobs) {
                listed.insert(job.jobID);
            }
            const std::vector<JobEntry> rest = jobsInSpoolFolder(root, listed);
            answered->jobs.insert(answered->jobs.end(), rest.begin(), rest.end());
        }
        printQueue(stdout, *answered);
        return kExitOk;
    }
    std::printf("listed from the spool folder %s: %s\n", terminalTextOf(root.string()).c_str(),
                terminalTextOf(whyNotAnswered(status, failure)).c_str());
    printQueue(stdout, queueInSpoolFolder(root));
    return kExitOk;
}

// Tells a running job sender `event`, its answer into `reply` when one is wanted; one that does
// not run is started with the launch flags `flags`, and told again when an answer is wanted.
events::SendStatus command(const std::filesystem::path& root, const events::Event& event,
                           std::int32_t flags, events::Event* reply, SenderFailure& why) {
    const auto status = sendToJobSender(root, event, reply, kReplyWait, false, &why);
    if (status != events::SendStatus::kNoListener) {
        return status;
    }
    const auto started =
        sendToJobSender(root, openApplicationEvent(flags), nullptr, kReplyWait, true, &why);
    return started == events::SendStatus::kOk && reply != nullptr
               ? sendToJobSender(root, event, reply, kReplyWait, false, &why)
               : started;
}

int stop(const std::filesystem::path& root) {
    SenderFailure why;
    const auto status = command(root, stopEvent(), kLaunchStopQueue, nullptr, why);
    return status == events::SendStatus::kOk ? kExitOk : failure(status, why);
}

// The job sender answers a restart with its queue as the restart left it.
int restart(const std::filesystem::path& root) {
    SenderFailure why;
    events::Event reply;
    const auto status = command(root, restartEvent(), kLaunchRestartQueue, &reply, why);
    if (status != events::SendStatus::kOk) {
        return failure(status, why);
    }
    const auto queue = readJobList(reply);
    if (!queue) {
        std::fprintf(stderr,
                     "jobsender-ctl: the job sender took the restart, but its answer does not say "
                     "what became of the queue\n");
        return kExitUnreachable;
    }
    if (!queue->stopped) {
        printQueueState(stdout, *queue);
        return kExitOk;
    }
    const std::string reason =
        queue->stopReason.empty() ? std::string() : ": " + terminalTextOf(queue->stopReason);
    std::fprintf(stderr, "jobsender-ctl: the queue stopped again at once%s\n", reason.c_str());
    return kExitStoppedAgain;
}

int remove(const std::filesystem::path& root, std::string_view idText) {
    char* end = nullptr;
    const std::string text(idText);
    const unsigned long long id = std::strtoull(text.c_str(), &end, 10);
    if (text.empty() || *end != '\0' || text[0] == '-' || id > UINT32_MAX) {
        return usage();
    }
    SenderFailure why;
    events::Event reply;
    const auto status = sendToJobSender(root, deleteJobEvent(static_cast<std::uint32_t>(id)),
                                        &reply, kReplyWait, true, &why);
    if (status != events::SendStatus::kOk) {
        return failure(status, why);
    }
    const auto answer = readDeleteAnswer(reply);
    if (!answer || answer->jobID != id) {
        std::fprintf(stderr,
                     "jobsender-ctl: the job sender took the delete of job %llu, but its answer "
                     "does not say what became of the job\n",
                     id);
        return kExitUnreachable;
    }
    const std::string name = terminalTextOf(answer->jobName);
    switch (answer->outcome) {
        case DeleteOutcome::kDeleted:
            std::printf("deleted job %u \"%s\"\n", answer->jobID, name.c_str());
            return kExitOk;
        case DeleteOutcome::kStoppedToDelete:
            std::printf(
                "job %u \"%s\" is being sent: the queue was stopped to delete it; delete "
                "it again to remove it, then restart the queue\n",
                answer->jobID, name.c_str());
            return kExitOk;
        case DeleteOutcome::kNotDeleted:
            std::fprintf(stderr, "jobsender-ctl: job %u \"%s\" cannot be deleted: %s\n",
                         answer->jobID, name.c_str(),
                         terminalTextOf(answer->notDeletedReason).c_str());
            return kExitNotDeleted;
        case DeleteOutcome::kNoSuchJob:
            break;
    }
    std::fprintf(stderr, "jobsender-ctl: no job of the queue has the id %u\n", answer->jobID);
    return kExitNoSuchJob;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        return usage();
    }
    char root[kIOSAgencyPathBufferSize] = {};
    const std::int32_t found = IOS_Agency_GetRootSpoolFolder(root);
    const std::filesystem::path spoolRoot(fieldText(root, sizeof(root)));
    if (found == kIOSAgencyErrSpoolFolderRefused) {
        std::fprintf(stderr, "jobsender-ctl: the spool folder %s is not used: %s\n",
                     terminalTextOf(spoolRoot.string()).c_str(),
                     cf::whyNotOwnFolder(spoolRoot).c_str());
        return kExitUnreachable;
    }
    if (found != kIOSAgencyNoErr) {
        std::fprintf(stderr, "jobsender-ctl: no root spool folder\n");
        return kExitUnreachable;
    }
    const std::string_view command = argv[1];
    if (command == "list" && argc == 2) {
        return list(spoolRoot);
    }
    if (command == "stop" && argc == 2) {
        return stop(spoolRoot);
    }
    if (command == "restart" && argc == 2) {
        return restart(spoolRoot);
    }
    if (command == "delete" && argc == 3) {
        return remove(spoolRoot, argv[2]);
    }
    return usage();
}
