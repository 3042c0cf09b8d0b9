// Reaching the job sender: its socket, its program, and events sent to it, starting it first
// when it does not run.
//
// One job sender serves one root spool folder; its socket's name is made from that folder, so
// job senders of different spool folders (a user's and a test's) never meet.
#pragma once

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>

#include "events/event.h"
#include "events/event_socket.h"

namespace jobsender {

/// Names the job sender program to start; set empty, no job sender is ever started.
inline constexpr const char* kProgramVariable = "STRATOLINE_JOBSENDER";
/// The program under the driver root when the variable is not set.
inline constexpr const char* kProgramUnderDriverRoot =
    "Orvane/TARN/Utilities/JobSenderAgent/JobSenderAgent";
/// How long a started job sender has to begin listening.
inline constexpr std::chrono::milliseconds kStartWait{5000};

/// The socket of the job sender of `spoolRoot`: "JobSenderAgent-<16 hexadecimal digits made from
/// the folder's path>.socket" in the socket folder; nothing when there is no socket folder.
std::optional<std::filesystem::path> jobSenderSocket(const std::filesystem::path& spoolRoot);

/// The job sender program: $STRATOLINE_JOBSENDER, else the one under the driver root; nothing
/// when the variable is set empty.
std::optional<std::filesystem::path> jobSenderProgram();

/// Why a job sender that was to be started does not listen.
struct StartFailure {
    enum class Kind {
        kNone,            ///< it listens, or it was not to be started
        kNoEventsFolder,  ///< no folder for its socket, or one this user cannot make sockets in
        kCannotRun,       ///< the program is missing or cannot be run
        kNoAnswer,        ///< it was started but did not listen within kStartWait
    };
    Kind kind = Kind::kNone;
    std::filesystem::path where;  ///< the events folder, or the program
    int error = 0;                ///< the errno of the folder's check or of the start, else 0
};

/// What `failure` means, as one sentence a person reads (without the final stop).
std::string describeStartFailure(const StartFailure& failure);

/// Sends `event` to the job sender of `spoolRoot` (see events::sendEvent). When none runs and
/// `start` is set, starts the program and sends once it listens, within kStartWait; when that
/// fails, `failure` (if given) says why. A program set empty is never started, and no failure.
events::SendStatus sendToJobSender(const std::filesystem::path& spoolRoot,
                                   const events::Event& event, events::Event* reply,
                                   std::chrono::milliseconds timeout, bool start,
                                   StartFailure* failure = nullptr);

}  // namespace jobsender
