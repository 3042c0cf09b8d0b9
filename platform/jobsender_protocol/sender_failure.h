// Why the job sender of a spool folder did not take an event, in words a person reads.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <string>

namespace jobsender {

struct SenderFailure {
    enum class Kind {
        kNone,              ///< it answered, or none runs and none was to be started
        kNoEventsFolder,    ///< no folder of this user's own can hold its socket
        kCannotRun,         ///< its program is missing or cannot be run
        kNoAnswer,          ///< its program was started but did not listen within kStartWait
        kNotAnswering,      ///< it listens, but took the event or answered not within the wait
        kOtherUser,         ///< the program at its socket runs as another user
        kOtherSpoolFolder,  ///< the job sender at its socket serves another spool folder
        kUnreachable,       ///< its socket could not be reached, or gave no job sender's answer
        kJobNotTaken,       ///< it answered, but does not hold the job
        kSpoolFolderLock,   ///< none can run: the spool folder's lock (`where`) cannot be had
        kBadAnswer,         ///< it answered with an acknowledgement that is none of the job's
    };
    Kind kind = Kind::kNone;
    /// The program, the socket, or the other spool folder, as the kind says.
    std::filesystem::path where;
    int error = 0;        ///< the errno of the step that failed, else 0
    uid_t otherUser = 0;  ///< the user of the program at the socket, for kOtherUser
    /// Why each socket folder was passed over, for kNoEventsFolder; why the lock cannot be had,
    /// for kSpoolFolderLock.
    std::string reason;

    static SenderFailure of(Kind kind, std::filesystem::path where = {}, int error = 0) {
        SenderFailure failure;
        failure.kind = kind;
        failure.where = std::move(where);
        failure.error = error;
        return failure;
    }
};

/// What `failure` means, as one clause a person reads after "not sent yet: ".
std::string describeSenderFailure(const SenderFailure& failure);

/// When a job kept for `failure` is sent, as one sentence a person reads.
std::string whenKeptJobIsSent(const SenderFailure& failure);

}  // namespace jobsender
