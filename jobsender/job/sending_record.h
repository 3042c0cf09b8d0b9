// What the job sender is sending, as it outlives the program, in the root spool folder:
// "SendingJob", the id of the job being sent, the number of its copy concerned (from 1) and that
// copy's stage, each an unsigned 32-bit big-endian number:
//   about to open: the copies before it went to the printer whole, and nothing of this copy has;
//     recorded before the printer is asked for the copy's device job, and at once when the copy
//     before it closed;
//   sending: the copy's device job is open; recorded before its first byte goes.
// The record is there from the first copy's opening until the job's end is recorded (its folder
// renamed out of the names of jobs) or its device job is closed unfinished. A job sender that
// finds it when it starts knows that the one before ended without warning in the middle of that
// job, and exactly how far it had come: a job whose copy was being sent may have been printed, so
// it is not sent again unasked. A record of 8 bytes, as earlier job senders wrote, holds no stage:
// its copy was being sent.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace jobsender {

class CLocalJob;

inline constexpr const char* kSendingJobFile = "SendingJob";

enum class CopyStage : std::uint32_t {
    kAboutToOpen = 0,  ///< nothing of the copy has gone to the printer
    kSending = 1,      ///< the copy's device job is open
};

struct SendingJob {
    std::uint32_t jobID = 0;
    std::uint32_t copy = 0;  ///< from 1
    CopyStage stage = CopyStage::kSending;
};

/// Records that `sending` is being sent, replacing "SendingJob" of `root` whole and durably; false
/// (errno set) when it cannot be written.
bool recordSendingJob(const std::filesystem::path& root, const SendingJob& sending);

/// The job that `root` records as being sent: "SendingJob" read as a regular file of the folder (a
/// link or anything else at its name is none) of one of its two sizes, with a stage that a job
/// sender writes; none otherwise.
std::optional<SendingJob> recordedSendingJob(const std::filesystem::path& root);

/// Whether clearSendingJob makes the removal durable at once.
enum class RecordRemoval {
    kSynced,
    kUnsynced,  ///< for the record of a job whose folder left the names of jobs durably
};

/// Removes the record of `root`, durably unless told; true when none is left.
bool clearSendingJob(const std::filesystem::path& root,
                     RecordRemoval removal = RecordRemoval::kSynced);

/// True when a job sender that ended with `sending` recorded may have had the printer print some
/// of the job: a copy was being sent, or one went whole before. A record of the first copy about to
/// be opened sent nothing: that job is sent as any other.
bool mayHavePrinted(const SendingJob& sending);

/// Why the queue is stopped for `job`, which the record `sending` holds: a job sender ended in the
/// middle of its sending. The reason names the copies that went whole and the one that was being
/// sent, when the job has several sent one by one, and what a restart sends.
std::string interruptedSendingReason(CLocalJob& job, const SendingJob& sending);

}  // namespace jobsender
