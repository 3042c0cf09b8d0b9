// Why the job sender did not take an event, told.
#include "jobsender_protocol/sender_failure.h"

#include <cstring>

#include "jobsender_protocol/job_sender_client.h"
#include "jobsender_protocol/terminal_text.h"

namespace jobsender {
namespace {

// An error of 0 means no errno was kept, so it gets words of its own: strerror(0) would put a text
// such as "Success" into a sentence about a failure.
std::string reasonOf(int error) {
    return error != 0 ? std::string(std::strerror(error)) : std::string("no reason given");
}

}  // namespace

// The places named and the folders passed over come from outside: from the environment, or from
// the answer of whatever listens at the socket.
std::string describeSenderFailure(const SenderFailure& failure) {
    // Cases below use this cleaned text, never failure.where itself; a new case has to do the
    // same, and pass failure.reason through terminalTextOf too.
    const std::string where = terminalTextOf(failure.where.string());
    using Kind = SenderFailure::Kind;
    switch (failure.kind) {
        case Kind::kNone:
            return "the job sender runs";
        case Kind::kNoEventsFolder:
            return "no folder of this user's own can hold the job sender's socket (" +
                   terminalTextOf(failure.reason) + ")";
        case Kind::kCannotRun:
            return "the job sender program " + where + " cannot be run (" +
                   reasonOf(failure.error) + ")";
        case Kind::kNoAnswer:
            // The cast drops fractions of a second: a wait of 2500 ms would read as "2 seconds".
            return "the job sender program " + where + " was started but did not answer within " +
                   std::to_string(
                       std::chrono::duration_cast<std::chrono::seconds>(kStartWait).count()) +
                   " seconds";
        case Kind::kNotAnswering:
            return "the job sender at " + where + " does not answer";
        case Kind::kOtherUser:
            // SenderFailure::of leaves otherUser at 0, so it must be set separately for this kind,
            // or the sentence names user id 0, which is root.
            return "the socket " + where + " is held by a program of another user (user id " +
                   std::to_string(failure.otherUser) + "), to which nothing was sent";
        case Kind::kOtherSpoolFolder:
            return "the job sender's socket is held by the job sender of another spool folder, " +
                   where;
        case Kind::kUnreachable:
            return "the job sender's socket " + where + " cannot be reached (" +
                   reasonOf(failure.error) + ")";
        case Kind::kJobNotTaken:
            return "the job sender of the spool folder " + where +
                   " answered that its queue does not hold the job (deleted there, or lost)";
        case Kind::kSpoolFolderLock:
            // The reason follows "since", so it has to be a clause such as describeLockHolder
            // builds.
            return "no job sender can serve the spool folder: its lock " + where +
                   " cannot be had, since " + terminalTextOf(failure.reason);
        case Kind::kBadAnswer:
            return "the job sender of the spool folder " + where +
                   " answered with an acknowledgement that cannot be read as one of the job";
    }
    // Reached only if kind holds a value that is none of the enumerators, as each of them returns
    // above.
    return {};
}

// Only the kind decides the sentence; kinds are grouped by what must happen before the job can go
// out.
std::string whenKeptJobIsSent(const SenderFailure& failure) {
    using Kind = SenderFailure::Kind;
    switch (failure.kind) {
        case Kind::kNoAnswer:
        case Kind::kNotAnswering:
            return "It is sent as soon as the job sender answers; if it has quit, the next "
                   "background print starts one.";
        case Kind::kOtherUser:
        case Kind::kOtherSpoolFolder:
            return "It is sent once that program has left the socket: the next background print "
                   "then starts a job sender of this spool folder.";
        // A job sender did answer here, so the sentence promises no new one from the next print.
        case Kind::kJobNotTaken:
        case Kind::kBadAnswer:
            return "It is sent when the job sender next starts and finds it in the spool folder.";
        case Kind::kSpoolFolderLock:
            return "It is sent once a job sender can take that lock: the next background print "
                   "then starts one.";
        // Takes kNone, kNoEventsFolder, kCannotRun and kUnreachable; a kind added later also lands
        // here unless given its own case.
        default:
            return "It is sent once a job sender runs: the next background print starts one.";
    }
}

}  // namespace jobsender
