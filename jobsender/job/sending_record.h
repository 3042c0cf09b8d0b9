// What the job sender is sending, as it outlives the program, in the root spool folder:
// "SendingJob", 8 bytes, the id of the job whose copy has a device job open at its printer and the
// number of that copy (from 1), each an unsigned 32-bit big-endian number. It is there from the
// moment that copy's device job is open, before its first byte goes, until the job's end is
// recorded in "JobList" or its device job is closed unfinished. A job sender that finds it when it
// starts knows that the one before ended without warning in the middle of that job: the printer
// may have printed it, so the job is not sent again unasked.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace jobsender {

class CLocalJob;

inline constexpr const char* kSendingJobFile = "SendingJob";

struct SendingJob {
    std::uint32_t jobID = 0;
    std::uint32_t copy = 0;  ///< from 1
};

/// Records, under the spool folder's lock, that `sending` is being sent, replacing "SendingJob" of
/// `root` whole and durably; false when it cannot be written.
bool recordSendingJob(const std::filesystem::path& root, const SendingJob& sending);

/// The job that `root` records as being sent: "SendingJob" read as a regular file of the folder (a
/// link or anything else at its name is none) of exactly its size; none otherwise.
std::optional<SendingJob> recordedSendingJob(const std::filesystem::path& root);

/// Removes the record of `root` under the spool folder's lock, durably; true when none is left.
bool clearSendingJob(const std::filesystem::path& root);

/// Why the queue is stopped for `job`, which the record `sending` holds: a job sender ended in the
/// middle of its sending, and the printer may have printed it. The copy is told when the job has
/// several, sent one by one, and the record's copy is one of them.
std::string interruptedSendingReason(CLocalJob& job, const SendingJob& sending);

}  // namespace jobsender
