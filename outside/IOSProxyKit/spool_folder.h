// The spool folder of the job-spooling framework, shared by the job writer and the job reader.
//
// The root spool folder is $STRATOLINE_SPOOL, else $XDG_DATA_HOME/Orvane/IOSProxyKit/Spool, else
// ~/.local/share/Orvane/IOSProxyKit/Spool. It holds
//   "JobList": the ids of the queued jobs, head first, each an unsigned 32-bit big-endian
//       number, nothing else;
//   "ApplicationState": the job sender's own state (4 bytes), and "StopReason" beside it while
//       the job sender's queue is stopped for a reason it knows ("StopReasonJob" the job it names);
//   "SendingJob": the job sender's record of the job it is sending, and how far it has come;
//   "JobSenderLock": empty; the one job sender of the spool folder holds its lock (flock) while it
//       runs, and no job sender runs without it;
//   "JobSenderSocket": the path of the socket where that job sender listens, there while it runs,
//       so that every process of the user reaches it, whatever socket folder its own environment
//       would choose;
//   "LastJobID": the highest id ever given to a job of the folder (4 bytes, big-endian), so that
//       each new job has an id that no job of the folder had before, and an id read from a list
//       names that job or none;
//   one folder per job, named by the job's id in decimal (renamed to "<id>.removed" as the job
//       leaves, sent or deleted, before it is removed), holding
//     "printerAddress": the device library's printer-address property list,
//     "JobInfo": an XML property list, a dictionary of "JobID" (integer), "JobName" (string),
//         "Copies" (integer), "Comment" (string), "SingleJob" (Boolean) and "JobFileState"
//         (integer, a JobFileState below),
//     "JobData": the job's QDXA packet stream,
//     "JobWriterLock": empty; while the job is written, its writer holds an exclusive lock
//         (flock) on it, which the kernel releases when the writer ends, however it ends. The
//         writer removes it once "JobInfo" holds the job's final state, so it is left behind,
//         unlocked, only by a writer that died (a job without it comes from a writer that keeps
//         no lock: only the job sender's time-out can tell that its writer died).
// The root folder is used only when it is a folder of the user's own that no other user can write,
// reached without following a link at its name. Whoever makes a job folder or changes "JobList"
// holds the root folder's lock and replaces "JobList" as a whole (a temporary file renamed over
// it), so readers never see half a list, and no job is lost between a read of the list and the
// write of the next.
// Every file of the spool folder is read only when it is a regular file of a sane size, opened
// without waiting: anything else at its name counts as unreadable. A link is never followed out
// of the spool folder: a link at a job folder's name is no job folder, and a link at a job's file
// is no file.
#pragma once

#include <cerrno>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <vector>

#include "cf/regular_file.h"

namespace spool {

inline constexpr const char* kRootVariable = "STRATOLINE_SPOOL";
inline constexpr const char* kJobListFile = "JobList";
inline constexpr const char* kPrinterAddressFile = "printerAddress";
inline constexpr const char* kJobInfoFile = "JobInfo";
inline constexpr const char* kJobDataFile = "JobData";
inline constexpr const char* kJobWriterLockFile = "JobWriterLock";
inline constexpr const char* kLastJobIdFile = "LastJobID";

/// Ids a "JobList" holds at most; a longer file is no list a writer or the job sender made.
inline constexpr std::size_t kMaxJobListIds = 65536;

inline constexpr const char* kJobIdKey = "JobID";
inline constexpr const char* kJobNameKey = "JobName";
inline constexpr const char* kCopiesKey = "Copies";
inline constexpr const char* kCommentKey = "Comment";
inline constexpr const char* kSingleJobKey = "SingleJob";
inline constexpr const char* kJobFileStateKey = "JobFileState";

/// What "JobFileState" says of the job's data.
enum JobFileState : std::int32_t {
    kJobBeingWritten = 0,
    kJobComplete = 1,
    kJobCancelled = 2,  ///< to be dropped by the job sender
};

/// The root spool folder (not created here).
std::filesystem::path rootSpoolFolder();

/// Makes the root spool folder (owner only) and its parents when missing; true when it is a
/// folder afterwards.
bool makeRootFolder(const std::filesystem::path& root);

/// The spool folder of job `id` under `root`.
std::filesystem::path jobFolder(const std::filesystem::path& root, std::uint32_t id);

/// The folder of job `id` under `root` when it is a folder there; a link at its name is none.
std::optional<std::filesystem::path> existingJobFolder(const std::filesystem::path& root,
                                                       std::uint32_t id);

/// The file at `file` of the root spool folder or of a job's folder read whole into `out` when it
/// holds at most `largest` bytes, as cf::readRegularFile reads it, except that a link at the
/// file's name or at its folder's name is never followed: it is no regular file. `out` is
/// untouched on any failure.
cf::FileReadStatus readJobFile(const std::filesystem::path& file, std::size_t largest,
                               std::vector<std::uint8_t>& out);

/// The job id a folder name stands for: decimal digits only, no leading zero, 1 or more.
std::optional<std::uint32_t> jobIdOfFolderName(const std::string& name);

/// The root folder's lock: an exclusive lock on the folder itself, held while the object lives.
class RootLock {
  public:
    /// Waits for the lock at most `wait` (none: tries once): not locked when another holds it
    /// still.
    RootLock(const std::filesystem::path& root, std::chrono::milliseconds wait);
    ~RootLock();
    RootLock(const RootLock&) = delete;
    RootLock& operator=(const RootLock&) = delete;
    bool locked() const { return descriptor_ >= 0; }
    /// True when the lock was not had because another process holds it.
    bool heldByAnother() const { return error_ == EWOULDBLOCK; }

  private:
    int descriptor_ = -1;
    int error_ = 0;
};

/// The writer's lock on its job: "JobWriterLock" made in the job's folder and locked while the
/// object lives.
class JobWriterLock {
  public:
    explicit JobWriterLock(const std::filesystem::path& jobFolder);
    /// Unlocks; the file stays, as a sign that the writer ended before the job's state was final.
    ~JobWriterLock();
    JobWriterLock(const JobWriterLock&) = delete;
    JobWriterLock& operator=(const JobWriterLock&) = delete;
    bool locked() const { return descriptor_ >= 0; }
    /// Removes the file, then unlocks: the job's final state is recorded.
    void releaseFinal();

  private:
    std::filesystem::path file_;
    int descriptor_ = -1;
};

/// Whether the writer of a job is still at work.
enum class JobWriter {
    kWriting,  ///< its lock is held
    kGone,     ///< its lock is free: the writer ended or died
    kUnknown,  ///< no lock to tell by
};

/// The writer of the job whose folder is `jobFolder`.
JobWriter jobWriter(const std::filesystem::path& jobFolder);

/// The ids of the bytes of a "JobList": one per whole 4-byte word, a shorter tail ignored.
std::vector<std::uint32_t> parseJobList(std::span<const std::uint8_t> bytes);

/// The bytes of a "JobList" holding `ids`.
std::vector<std::uint8_t> encodeJobList(const std::vector<std::uint32_t>& ids);

/// The bytes of "JobList" into `bytes`, read as readJobFile reads: a regular file of
/// kMaxJobListIds ids at most. `bytes` is untouched on any failure.
cf::FileReadStatus readJobListBytes(const std::filesystem::path& root,
                                    std::vector<std::uint8_t>& bytes);

/// The ids of "JobList" (`parseJobList` of readJobListBytes) into `ids`; `ids` is untouched on
/// any failure.
cf::FileReadStatus readJobListFile(const std::filesystem::path& root,
                                   std::vector<std::uint32_t>& ids);

/// The ids of "JobList" (readJobListFile); empty when there is none.
std::vector<std::uint32_t> readJobList(const std::filesystem::path& root);

/// Replaces "JobList" with `ids`; false when it cannot be written.
bool writeJobList(const std::filesystem::path& root, const std::vector<std::uint32_t>& ids);

/// The highest id given to a job of `root`, as "LastJobID" records it (read as readJobFile
/// reads); 0 when none is recorded.
std::uint32_t lastGivenJobId(const std::filesystem::path& root);

/// Records `id` in "LastJobID" of `root` as the highest id given; false when it cannot be
/// written.
bool recordGivenJobId(const std::filesystem::path& root, std::uint32_t id);

}  // namespace spool
