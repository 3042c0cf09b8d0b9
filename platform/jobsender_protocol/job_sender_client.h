// Reaching the job sender: its socket, its program, and events sent to it, starting it first
// when it does not run.
//
// One job sender serves one root spool folder (it holds the folder's lock, spool_folder_lock.h);
// its socket's name is made from that folder, so job senders of different spool folders (a user's
// and a test's) never meet. The spool folder is where its processes meet it: the job sender
// records there where it listens (socket_record.h), and every client looks there first, so that
// processes whose environments would choose different socket folders reach the one job sender.
// Every event names the spool folder it is meant for and waits for the job sender's answer, which
// names its own: an event counts as taken only when the job sender of this very spool folder,
// running as this user, answered it.
#pragma once

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>

#include "events/event.h"
#include "events/event_socket.h"
#include "events/socket_folder.h"
#include "jobsender_protocol/sender_failure.h"

namespace jobsender {

/// Names the job sender program to start; set empty, no job sender is ever started.
inline constexpr const char* kProgramVariable = "STRATOLINE_JOBSENDER";
/// The program under the driver root when the variable is not set.
inline constexpr const char* kProgramUnderDriverRoot =
    "Orvane/TARN/Utilities/JobSenderAgent/JobSenderAgent";
/// Names the socket file instead of the name made from the spool folder: for tests of two spool
/// folders whose sockets' names are the same.
inline constexpr const char* kSocketNameVariable = "STRATOLINE_JOBSENDER_SOCKET";
/// How long a started job sender has to begin listening.
inline constexpr std::chrono::milliseconds kStartWait{5000};

/// The spool folder `spoolRoot` as the job sender and its clients name it: its path made
/// absolute and canonical as far as it exists, without a final "/".
std::string spoolFolderIdentity(const std::filesystem::path& spoolRoot);

/// The place of the socket of the job sender of `spoolRoot`: "JobSenderAgent-<the first 24
/// hexadecimal digits of the SHA-256 of the folder's identity>.socket" in the socket folder.
events::SocketPlace jobSenderSocket(const std::filesystem::path& spoolRoot);

/// The job sender program: $STRATOLINE_JOBSENDER, else the one under the driver root; nothing
/// when the variable is set empty.
std::optional<std::filesystem::path> jobSenderProgram();

/// Sends `event`, naming `spoolRoot`, to the job sender of `spoolRoot` and waits at most `timeout`
/// for its answer, stored in `reply` when given: at the socket that the spool folder records, else
/// at jobSenderSocket's. When none runs and `start` is set, starts the program and sends once it,
/// or a job sender another process started meanwhile, listens, within kStartWait; where the spool
/// folder's lock cannot be had, none is started. kOk only when the job sender of this spool folder
/// answered; otherwise `failure` (if given) says why, but for a job sender that cannot be reached
/// and was not to be started: a program set empty is never started.
events::SendStatus sendToJobSender(const std::filesystem::path& spoolRoot,
                                   const events::Event& event, events::Event* reply,
                                   std::chrono::milliseconds timeout, bool start,
                                   SenderFailure* failure = nullptr);

}  // namespace jobsender
