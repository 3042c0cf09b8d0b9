// Reaching the job sender, and starting it.
#include "job_sender_client.h"

#include <glib.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <mutex>
#include <set>
#include <string>
#include <thread>

#include "cf/folders.h"
#include "events/process_launch.h"
#include "protocol/job_sender_events.h"

namespace jobsender {
namespace {

// Sends one event to the job sender of a spool folder and accepts the answer only from the right
// one. The folder's path is brought to one canonical text, which is hashed into the socket's name
// and also travels in the event; the answer must name the same text before the send counts as
// done. When nothing listens and the caller allows a start, the program is launched and the send
// repeated until something listens or the wait runs out. Reasons for failing go into an optional
// SenderFailure, cleared first.
constexpr std::chrono::milliseconds kStartPoll{20};
/// Hexadecimal digits of the spool folder's hash in the socket's name: 96 bits, so that no two
/// spool folders' names meet in practice, in a name short enough for deep socket folders.
constexpr std::size_t kSocketNameDigits = 24;
constexpr const char* kFoldersSeparator = "; ";

// A non-empty variable replaces the hashed name whatever the folder is, so two folders can then
// share one socket name; the comparison in checked still tells their job senders apart.
std::string socketName(const std::string& identity) {
    if (const char* name = std::getenv(kSocketNameVariable); name != nullptr && name[0] != '\0') {
        return name;
    }
    gchar* digest = g_compute_checksum_for_string(G_CHECKSUM_SHA256, identity.data(),
                                                  static_cast<gssize>(identity.size()));
    // Keeps the first 24 of the digest's 64 digits, copied before the digest is freed.
    const std::string digits(digest, kSocketNameDigits);
    g_free(digest);
    return "JobSenderAgent-" + digits + ".socket";
}

// Tells on standard error, once in the process for each, the socket folders passed over for
// `socket`.
void tellFoldersPassedOver(const events::SocketPlace& place) {
    static std::mutex mutex;
    static std::set<std::string> told;
    // The set outlives the call and is shared by all threads, so the guard covers both the lookup
    // and the write. Its key is the whole line: a folder passed over in favour of another socket
    // folder is told again.
    const std::lock_guard guard(mutex);
    for (const std::string& passed : place.passedOver) {
        const std::string line = std::string(program_invocation_short_name) + ": " + passed +
                                 ": the job sender is reached through " +
                                 place.socket->parent_path().string() + " instead\n";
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
            // An answer alone is not enough: it must name this spool folder. One that names
            // another folder, or none, turns kOk into kBadReply, with a different reason for each.
            if (const auto named = spoolFolderOf(answer); named && *named == identity) {
                return status;
            } else if (named) {
                report(failure, SenderFailure::of(Kind::kOtherSpoolFolder, *named));
            } else {
                report(failure, SenderFailure::of(Kind::kUnreachable, socket, EPROTO));
            }
            return events::SendStatus::kBadReply;
        // No reason is recorded here: without a start, a job sender that does not run is an
        // ordinary result, and failed starts are reported by sendToJobSender itself.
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

}  // namespace

std::string spoolFolderIdentity(const std::filesystem::path& spoolRoot) {
    std::error_code error;
    // Resolves links in the part of the path that exists, so a folder not made yet still gets an
    // identity and two routes to one folder give the same text. On an error the path is only
    // tidied as text.
    std::filesystem::path root = std::filesystem::weakly_canonical(spoolRoot, error);
    if (error) {
        root = spoolRoot.lexically_normal();
    }
    std::string text = root.string();
    // "/spool/jobs/" and "/spool/jobs" must hash alike; the size check keeps the root "/" from
    // becoming empty.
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
        // Set but empty differs from unset: empty means no program to start, unset falls through
        // to the driver root.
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
    // Clears what an earlier send left in the caller's object, so a reason found afterwards
    // belongs to this send.
    report(failure, {});
    const std::string identity = spoolFolderIdentity(spoolRoot);
    const events::SocketPlace place = events::socketPlace(socketName(identity));
    const auto program = jobSenderProgram();
    if (!place.socket) {
        // The missing socket folder is explained only to a caller that wanted a start and has a
        // program for it; others get kFailed with an empty reason.
        if (!start || !program) {
            return events::SendStatus::kFailed;
        }
        SenderFailure noFolder = SenderFailure::of(SenderFailure::Kind::kNoEventsFolder);
        noFolder.foldersPassed = joined(place.passedOver);
        report(failure, std::move(noFolder));
        return events::SendStatus::kFailed;
    }
    tellFoldersPassedOver(place);
    events::Event named = event;
    // A reply is asked for even when the caller wants none, since the answer is what shows whose
    // job sender was reached.
    named.wantsReply = true;
    putSpoolFolder(named, identity);
    events::Event answer;
    events::SendDetail detail;
    const auto send = [&] {
        return events::sendEvent(*place.socket, named, &answer, timeout, &detail);
    };
    events::SendStatus status = send();
    // Only a missing listener leads to a launch; a job sender that times out or answers wrongly is
    // not started a second time.
    if (status == events::SendStatus::kNoListener && start && program) {
        if (const int error = events::launchDetached(*program, {}); error != 0) {
            report(failure, SenderFailure::of(SenderFailure::Kind::kCannotRun, *program, error));
            return status;
        }
        const auto deadline = std::chrono::steady_clock::now() + kStartWait;
        // With a 20 ms pause and a 5000 ms wait this makes at most about 250 tries. The deadline
        // is looked at between sends only, so a send begun just before it still runs to its own
        // timeout.
        while (status == events::SendStatus::kNoListener &&
               std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(kStartPoll);
            status = send();
        }
        if (status == events::SendStatus::kNoListener) {
            report(failure, SenderFailure::of(SenderFailure::Kind::kNoAnswer, *program));
            return status;
        }
    }
    status = checked(status, answer, identity, *place.socket, detail, failure);
    // The caller's reply is written only once the answer has passed the check; on other results it
    // stays as it was.
    if (status == events::SendStatus::kOk && reply != nullptr) {
        *reply = std::move(answer);
    }
    return status;
}

}  // namespace jobsender
