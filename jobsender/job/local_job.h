// One spooled job: its spool folder, its description and printer, its growing data file, its
// state and progress, and the removal of its folder when it is thrown away.
//
// Every spool path comes from the spooling framework; the job reads "printerAddress",
// "JobInfo" and "JobData" in its folder and removes them at the end. All calls run on the job
// sender's one thread.
#pragma once

#include <sys/stat.h>

#include <cstdint>
#include <optional>
#include <string>
#include <utility>

#include "job/sent_so_far.h"
#include "jobsender_protocol/job_sender_events.h"

namespace jobsender {

/// The files of a job's spool folder that the job reads: its description and state, and its data.
inline constexpr const char* kJobInfoFile = "JobInfo";
inline constexpr const char* kJobDataFile = "JobData";

/// Job types: a stream of QDXA packets is the only one.
inline constexpr std::uint32_t kJobTypeQDXA = 1;

/// The job's file state beside 0 (good): the job is broken.
inline constexpr std::uint8_t kJobFileBroken = 128;

/// Why a job cannot be sent. Such a job is set aside: it stays in the queue, shown as broken,
/// and the jobs behind it are sent, until it is deleted.
enum class JobProblem {
    kNone,
    kNoSpoolFolder,     ///< no folder of the spool folder at its id (a link there is none)
    kNoPrinterAddress,  ///< its "printerAddress" is missing, no regular file or unreadable
    kNoJobInformation,  ///< its "JobInfo" cannot be read, or is none that a print writes
    kUnreadableData,    ///< its "JobData" is missing, no regular file or unreadable
    kNoPacket,          ///< its data holds something other than a packet
    kCutPacket,         ///< its data ends in the middle of a packet
    kAbandoned,         ///< its writer stopped writing it long ago
    kNotWhole,          ///< its writer ended before the job was whole
};

/// A short English phrase for `problem`, for the message that tells it.
const char* jobProblemText(JobProblem problem);

/// What GetState reports.
enum JobState : std::uint32_t {
    kStateWritten = 0,         ///< being written, not yet sent
    kStateWaiting = 1,         ///< complete, waiting to be sent
    kStateSendingWritten = 2,  ///< being sent while its data is still being written
    kStateSending = 3,         ///< being sent
    kStatePrinterStatus = 4,   ///< being sent, the printer reports a status (offline)
    kStateError = 5,           ///< broken
};

/// A job being written whose data has not changed for this long is taken as abandoned.
inline constexpr double kAbandonedAfterSeconds = 1800;

class CLocalJob {
  public:
    /// Reads the job's spool folder, printer address, job information and printer name, in this
    /// order; the first that fails leaves the rest empty and, unless it is the printer name (which
    /// is only shown), sets the job aside. The job exists all the same.
    explicit CLocalJob(std::uint32_t jobID);
    virtual ~CLocalJob();
    CLocalJob(const CLocalJob&) = delete;
    CLocalJob& operator=(const CLocalJob&) = delete;

    virtual std::uint32_t GetState();
    /// Percent over all copies, 0 to 100; -1 while the job is being written.
    virtual std::int32_t GetProgress();
    /// Closes the data file and removes the spool folder (to the trash when the folder is
    /// locked), renamed first to "<id>.removed" so that whatever of it stays is never taken for
    /// a job again; true when the folder is gone afterwards. Nothing is removed through a link: a
    /// link at the folder's name is removed as a link, and so are links inside it.
    virtual bool DeleteSpoolFolder();
    /// Renames the job's spool folder out of the names of jobs, durably (removed_folders.h): from
    /// then on the job is gone for whoever reads the spool folder, whatever becomes of this
    /// program, and only the removal of its folder is left. 0 when the folder has left the names
    /// of jobs (now or before, or there was none); else the error that keeps it there.
    int LeaveJobNames();
    /// The job's spool folder as it is named now; empty when it has none.
    const std::string& GetSpoolFolder() const { return spoolFolder_; }
    virtual std::uint32_t GetJobType();

    /// Opens "JobData" for reading; true when it is open. Only a regular file of the job's folder
    /// is opened: neither a link at the folder's name nor one at the file's is followed.
    bool OpenFile();
    void CloseFile();
    /// Closes and opens "JobData" again; false when the open fails.
    bool ReopenFile();
    /// Measures "JobData" into the file size; false (nothing changed) when it cannot be.
    bool CalculationFileSize();
    /// Reads exactly `*length` bytes of "JobData" at the send size and advances the send size by
    /// them. When fewer bytes are there (the data has not arrived yet, or the file gave less than
    /// its size promised), `*length` becomes 0 and nothing advances. False when the buffer or
    /// length is missing, or the file cannot be opened or read.
    bool ReadData(std::uint8_t* buffer, std::uint32_t* length);
    /// The single-stream flag of "JobInfo"; false (flag 0) when it cannot be read.
    bool ReadSingleJobFlagFromInfo(std::uint32_t* flag);
    /// True when the job's stream goes to its printer once: it asks for one copy (or none), or its
    /// printer makes the copies from the stream (its single-stream flag, read once).
    bool IsSentOnce();
    /// The state of the job's data that "JobInfo" records (kIOSAgencyJobBeingWritten,
    /// kIOSAgencyJobComplete, else to be dropped); false, state 2, when "JobInfo" is missing.
    bool ReadJobStateFromInfo(std::uint32_t* state);
    /// True when the job is being written and the spooling framework knows that its writer is
    /// gone (it ended, or died in the middle of the job): "JobInfo" holds all there will be.
    bool IsWriterGone();
    /// A job being written whose "JobData" was last changed more than kAbandonedAfterSeconds
    /// before `now` (seconds since the Unix epoch) is no longer being written and is set aside.
    /// A job whose writer is known to be gone is left to the end of its writing (IsWriterGone).
    /// False when "JobData" is missing.
    bool JobTimeOutCheck(double now);

    void* GetPrinterAddress() const { return printerAddress_; }
    std::uint32_t GetJobID() const { return jobID_; }
    const char* GetJobName() const { return jobName_; }
    const char* GetPrinterName() const { return printerName_; }
    std::uint32_t GetCopies() const { return copies_; }
    const char* GetComment() const { return comment_; }
    std::int64_t GetFileSize() const { return fileSize_; }
    std::int64_t GetSendSize() const { return sendSize_; }
    void SetSendSize(std::int64_t size) { sendSize_ = size; }
    std::uint32_t GetOutputNum() const { return outputNum_; }
    void SetOutputNum(std::uint32_t number) { outputNum_ = number; }
    std::uint8_t GetJobFileState() const { return jobFileState_; }
    /// Sets the job aside for `problem`: its file state becomes kJobFileBroken. A job set aside
    /// keeps its first problem, but a job that its writer left not whole is told as such: that is
    /// what explains the rest.
    void SetAside(JobProblem problem);
    JobProblem GetProblem() const { return problem_; }
    /// Tells, once, that the job is set aside and why; nothing when it is not set aside.
    void TellSetAside();
    std::uint8_t GetIsJobMake() const { return isJobMake_; }
    void SetIsJobMake(std::uint8_t flag) { isJobMake_ = flag; }
    std::uint8_t GetIsJobSend() const { return isJobSend_; }
    void SetIsJobSend(std::uint8_t flag) { isJobSend_ = flag; }
    std::uint8_t GetIsJobFinish() const { return isJobFinish_; }
    void SetIsJobFinish(std::uint8_t flag) { isJobFinish_ = flag; }
    std::int32_t GetStatusCode() const { return statusCode_; }
    void SetStatusCode(std::int32_t code) { statusCode_ = code; }
    /// What the job being sent waits for before its printer can be reached ("waiting for room on
    /// the disk: …"); empty when nothing holds it. While it is set the job shows as not yet sent
    /// (being written, or waiting), with the progress of the copies gone out whole.
    const std::string& GetWaitReason() const { return waitReason_; }
    void SetWaitReason(std::string reason) { waitReason_ = std::move(reason); }
    /// What of the job went out to its printer when the sender last let it go.
    const SentSoFar& GetSentToPrinter() const { return sentToPrinter_; }
    void SetSentToPrinter(const SentSoFar& sent) { sentToPrinter_ = sent; }
    CLocalJob* GetNextObj() const { return next_; }
    void SetNextObj(CLocalJob* job) { next_ = job; }

    /// Removal attempts of a job in the trash whose folder stayed, and when the next is due.
    int GetRemovalAttempts() const { return removalAttempts_; }
    double GetNextRemoval() const { return nextRemoval_; }
    void SetRemovalRetry(int attempts, double due) {
        removalAttempts_ = attempts;
        nextRemoval_ = due;
    }

  private:
    std::string spoolFile(const char* name) const;
    /// What is at `name` in the job's folder, a link taken as itself; none when nothing is there
    /// or the folder is none.
    std::optional<struct stat> spoolEntry(const char* name) const;
    /// Reads the printer address from "printerAddress", a regular file of the job's folder.
    bool ReadPrinterAddress();

    void* printerAddress_ = nullptr;
    std::string spoolFolder_;
    int dataFile_ = -1;
    std::uint8_t fileOpen_ = 0;
    std::int64_t fileSize_ = 0;
    std::int64_t sendSize_ = 0;
    std::uint32_t outputNum_ = 0;
    std::uint8_t jobFileState_ = 0;
    std::uint32_t jobID_ = 0;
    char jobName_[kTextFieldBytes] = {};
    char printerName_[kTextFieldBytes] = {};
    std::uint32_t copies_ = 0;
    char comment_[kTextFieldBytes] = {};
    std::uint8_t isJobMake_ = 0;
    std::uint8_t isJobSend_ = 0;
    std::uint8_t isJobFinish_ = 0;
    std::int32_t statusCode_ = 0;
    std::string waitReason_;
    SentSoFar sentToPrinter_;
    /// Whether the printer makes the copies from one stream, once read.
    std::optional<bool> singleStream_;
    CLocalJob* next_ = nullptr;
    int removalAttempts_ = 0;
    double nextRemoval_ = 0;
    JobProblem problem_ = JobProblem::kNone;
    bool problemTold_ = false;
};

/// The job as the job list shows it: its texts, copies, state, progress and what it waits for, or
/// why it cannot be sent when it is set aside.
JobEntry listEntryOf(CLocalJob& job);

}  // namespace jobsender
