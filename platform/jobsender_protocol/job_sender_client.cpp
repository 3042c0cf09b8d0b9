// Reaching the job sender, and starting it.
#include "jobsender_protocol/job_sender_client.h"

#include <glib.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <functional>
#include <mutex>
#include <set>
#include <string>
#include <thread>

#include "cf/folders.h"
#include "events/process_launch.h"
#include "jobsender_protocol/job_sender_events.h"
#include "jobsender_protocol/lock_holder.h"
#include "jobsender_protocol/socket_record.h"
#include "jobsender_protocol/spool_folder_lock.h"
#include "jobsender_protocol/terminal_text.h"

namespace jobsender {
namespace {

constexpr std::chrono::milliseconds kStartPoll{20};
/// Hexadecimal digits of the spool folder's hash in the socket's name: 96 bits, so that no two
/// spool folders' names meet in practice, in a name short enough for deep socket folders.
constexpr std::size_t kSocketNameDigits = 24;
constexpr const char* kFoldersSeparator = "; ";

std::string socketName(const std::string& identity) {
    if (const char* name = std::getenv(kSocketNameVariable); name != nullptr && name[0] != '\0') {
        return name;
    }
    gchar* digest = g_compute_checksum_for_string(G_CHECKSUM_SHA256, identity.data(),
                                                  static_cast<gssize>(identity.size()));
    const std::string digits(digest, kSocketNameDigits);
    g_free(digest);
    return "JobSenderAgent-" + digits + ".socket";
}

// Tells on standard error, once in the process for each, the socket folders passed over for
// `socket`.
void tellFoldersPassedOver(const events::SocketPlace& place) {
    static std::mutex mutex;
    static std::set<std::string> told;
    const std::lock_guard guard(mutex);
    for (const std::string& passed : place.passedOver) {
        const std::string line = std::string(program_invocation_short_name) + ": " +
                                 terminalTextOf(passed) + ": the job sender is reached through " +
                                 terminalTextOf(place.socket->parent_path().string()) +
                                 " instead\n";
        if (told.insert(line).second) {
            // One write, so that the lines of several threads never mix.
            [[maybe_unused]] const ssize_t written =
                ::write(STDERR_FILENO, line.data(), line.size());
        }
    }
}

std::string joined(const std::vector<std::string>& texts) {
    std::string all;
    for (const std::string& text : texts) {
        all += (all.empty() ? "" : kFoldersSeparator) + text;
    }
    return all;
}

void report(SenderFailure* failure, SenderFailure found) {
    if (failure != nullptr) {
        *failure = std::move(found);
    }
}

// What came of a send to `socket` whose answer is `answer`: kOk only when the job sender of the
// spool folder `identity` answered; otherwise `failure` says why.
events::SendStatus checked(events::SendStatus status, const events::Event& answer,
                           const std::string& identity, const std::filesystem::path& socket,
                           const events::SendDetail& detail, SenderFailure* failure) {
    using Kind = SenderFailure::Kind;
    switch (status) {
        case events::SendStatus::kOk:
            if (const auto named = spoolFolderOf(answer); named && *named == identity) {
                return status;
            } else if (named) {
                report(failure, SenderFailure::of(Kind::kOtherSpoolFolder, *named));
            } else {
                report(failure, SenderFailure::of(Kind::kUnreachable, socket, EPROTO));
            }
            return events::SendStatus::kBadReply;
        case events::SendStatus::kNoListener:
            return status;
        case events::SendStatus::kTimedOut:
            report(failure, SenderFailure::of(Kind::kNotAnswering, socket));
            return status;
        case events::SendStatus::kOtherUser: {
            SenderFailure other = SenderFailure::of(Kind::kOtherUser, socket);
            other.otherUser = detail.peer;
            report(failure, std::move(other));
            return status;
        }
        case events::SendStatus::kBadReply:
            report(failure, SenderFailure::of(Kind::kUnreachable, socket, EPROTO));
            return status;
        case events::SendStatus::kFailed:
            report(failure, SenderFailure::of(Kind::kUnreachable, socket, detail.error));
            return status;
    }
    return status;
}

// Starts the job sender `program` of `spoolRoot` and sends through `send` once it listens,
// within kStartWait. Each try looks for the record anew: the job sender that another session
// started meanwhile may be the one that took the spool folder's lock. Where that lock cannot be
// had, no job sender can run, and none is started.
events::SendStatus startAndSend(const std::filesystem::path& spoolRoot,
                                const std::filesystem::path& program,
                                const std::function<events::SendStatus()>& send,
                                SenderFailure* failure) {
    const auto lockProblem = [&](std::string why) {
        SenderFailure lock = SenderFailure::of(SenderFailure::Kind::kSpoolFolderLock,
                                               spoolFolderLockFile(spoolRoot));
        lock.reason = std::move(why);
        report(failure, std::move(lock));
        return events::SendStatus::kNoListener;
    };
    if (std::string why = whyNoSpoolFolderLock(spoolRoot); !why.empty()) {
        return lockProblem(std::move(why));
    }
    if (const int error = events::launchDetached(program, {}); error != 0) {
        report(failure, SenderFailure::of(SenderFailure::Kind::kCannotRun, program, error));
        return events::SendStatus::kNoListener;
    }
    events::SendStatus status = events::SendStatus::kNoListener;
    const auto deadline = std::chrono::steady_clock::now() + kStartWait;
    while (status == events::SendStatus::kNoListener &&
           std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(kStartPoll);
        status = send();
    }
    if (status != events::SendStatus::kNoListener) {
        return status;
    }
    if (SpoolFolderLock(spoolRoot, {}).status() == SpoolFolderLock::Status::kInUse) {
        return lockProblem(describeLockHolder(spoolFolderLockFile(spoolRoot)));
    }
    report(failure, SenderFailure::of(SenderFailure::Kind::kNoAnswer, program));
    return status;
}

}  // namespace

std::string spoolFolderIdentity(const std::filesystem::path& spoolRoot) {
    std::error_code error;
    std::filesystem::path root = std::filesystem::weakly_canonical(spoolRoot, error);
    if (error) {
        root = spoolRoot.lexically_normal();
    }
    std::string text = root.string();
    while (text.size() > 1 && text.back() == '/') {
        text.pop_back();
    }
    return text;
}

events::SocketPlace jobSenderSocket(const std::filesystem::path& spoolRoot) {
    return events::socketPlace(socketName(spoolFolderIdentity(spoolRoot)));
}

std::optional<std::filesystem::path> jobSenderProgram() {
    if (const char* program = std::getenv(kProgramVariable)) {
        if (program[0] == '\0') {
            return std::nullopt;
        }
        return std::filesystem::path(program);
    }
    return cf::Folders::driverRoot() / kProgramUnderDriverRoot;
}

events::SendStatus sendToJobSender(const std::filesystem::path& spoolRoot,
                                   const events::Event& event, events::Event* reply,
                                   std::chrono::milliseconds timeout, bool start,
                                   SenderFailure* failure) {
    report(failure, {});
    const std::string identity = spoolFolderIdentity(spoolRoot);
    const events::SocketPlace own = events::socketPlace(socketName(identity));
    const auto program = jobSenderProgram();
    events::Event named = event;
    named.wantsReply = true;
    putSpoolFolder(named, identity);
    events::Event answer;
    events::SendDetail detail;
    std::filesystem::path socket;
    // Where the running job sender recorded that it listens first, then where this process would
    // have it listen: a recorded socket where nobody listens is one of a job sender that died.
    const auto send = [&] {
        const auto recorded = recordedSocket(spoolRoot);
        if (recorded) {
            socket = *recorded;
            const auto status = events::sendEvent(socket, named, &answer, timeout, &detail);
            if (status != events::SendStatus::kNoListener || own.socket == recorded) {
                return status;
            }
        }
        if (!own.socket) {
            return events::SendStatus::kNoListener;
        }
        tellFoldersPassedOver(own);
        socket = *own.socket;
        return events::sendEvent(socket, named, &answer, timeout, &detail);
    };
    events::SendStatus status = send();
    if (status == events::SendStatus::kNoListener && !own.socket) {
        if (start && program) {
            SenderFailure noFolder = SenderFailure::of(SenderFailure::Kind::kNoEventsFolder);
            noFolder.reason = joined(own.passedOver);
            report(failure, std::move(noFolder));
        }
        return events::SendStatus::kFailed;
    }
    if (status == events::SendStatus::kNoListener && start && program) {
        status = startAndSend(spoolRoot, *program, send, failure);
        if (status == events::SendStatus::kNoListener) {
            return status;
        }
    }
    status = checked(status, answer, identity, socket, detail, failure);
    if (status == events::SendStatus::kOk && reply != nullptr) {
        *reply = std::move(answer);
    }
    return status;
}

}  // namespace jobsender
