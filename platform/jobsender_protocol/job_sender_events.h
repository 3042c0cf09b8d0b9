// The job sender's events and the byte layouts of their values.
//
// Processes tell the job sender about spooled jobs with events of class 'EVae'; the direct
// parameter (keyword '----') of each carries one of the records below. Multi-byte numbers are
// big-endian, except the 'long' flags of 'oapp', which are in the host's order. Texts are 256-byte
// fields, zero-terminated and zero after the terminator.
//
// The job list reply carries beside its records, as parameters of their own that readers of the
// records alone never look at, why each job waits and why the queue is stopped: 'MAJR' holds one
// zero-terminated UTF-8 text for each 'MAJD' record, in their order (empty when the job waits for
// nothing in particular), and 'MASR' of type 'utf8' the stopped queue's reason, when one is
// known.
//
// Every event of a client names the spool folder it is meant for in 'MASF' (type 'utf8'), and
// every reply names the job sender's: a job sender takes no event meant for another spool folder,
// and a client takes no answer of one. The reply to the end of a job's writing ('MATE') carries,
// when the job sender holds the job complete, its acknowledgement 'MAJA' (job id, and whether the
// queue is stopped) and, when stopped, the queue's reason in 'MASR'; when the queue runs and
// another job is being sent, the job waits behind that one, told in 'MAQB' (the job being sent,
// its name and printer, and how many jobs are ahead of the one acknowledged); when the job was
// deleted, what of it its printer was sent, in the job sender's words, in 'MASP' (type 'utf8'),
// there only when something was. The reply to a delete
// ('MADE') tells what became of the job: 'MADA' (job id, and whether it was deleted, stopped to be
// deleted or none of the queue) with the job's name in 'MANM' of type 'utf8'.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "events/event.h"

namespace jobsender {

using events::fourCharCode;

inline constexpr events::FourCharCode kClassJobSender = fourCharCode("EVae");
inline constexpr events::FourCharCode kEventNewJob = fourCharCode("MAIE");   ///< 'MAOI'
inline constexpr events::FourCharCode kEventJobEnd = fourCharCode("MATE");   ///< 'MACI'
inline constexpr events::FourCharCode kEventStop = fourCharCode("MAST");     ///< no parameter
inline constexpr events::FourCharCode kEventRestart = fourCharCode("MARE");  ///< no parameter
inline constexpr events::FourCharCode kEventDelete = fourCharCode("MADE");   ///< 'MADI'
inline constexpr events::FourCharCode kEventGetInfo =
    fourCharCode("MAGI");  ///< reply 'MAJI' 'MAJD'
/// Class 'aevt': the application's launch (with 'long' flags) and its quit.
inline constexpr events::FourCharCode kEventOpenApplication = fourCharCode("oapp");
inline constexpr events::FourCharCode kEventQuit = fourCharCode("quit");

inline constexpr events::FourCharCode kTypeNewJob = fourCharCode("MAOI");
inline constexpr events::FourCharCode kTypeJobEnd = fourCharCode("MACI");
inline constexpr events::FourCharCode kTypeDeleteJob = fourCharCode("MADI");
inline constexpr events::FourCharCode kTypeJobInfo = fourCharCode("MAJI");
inline constexpr events::FourCharCode kTypeJobData = fourCharCode("MAJD");
inline constexpr events::FourCharCode kKeyJobReasons = fourCharCode("MAJR");
inline constexpr events::FourCharCode kTypeJobReasons = fourCharCode("MAJR");
inline constexpr events::FourCharCode kKeyStopReason = fourCharCode("MASR");
inline constexpr events::FourCharCode kTypeText = fourCharCode("utf8");
inline constexpr events::FourCharCode kKeySpoolFolder = fourCharCode("MASF");
inline constexpr events::FourCharCode kKeyJobAcknowledgement = fourCharCode("MAJA");
inline constexpr events::FourCharCode kTypeJobAcknowledgement = fourCharCode("MAJA");
inline constexpr events::FourCharCode kKeySentToPrinter = fourCharCode("MASP");
inline constexpr events::FourCharCode kKeyQueuedBehind = fourCharCode("MAQB");
inline constexpr events::FourCharCode kTypeQueuedBehind = fourCharCode("MAQB");
inline constexpr events::FourCharCode kKeyDeleteAnswer = fourCharCode("MADA");
inline constexpr events::FourCharCode kTypeDeleteAnswer = fourCharCode("MADA");
inline constexpr events::FourCharCode kKeyJobName = fourCharCode("MANM");
inline constexpr events::FourCharCode kKeyNotDeletedReason = fourCharCode("MADR");
/// The error number of the reply to an event meant for another spool folder.
inline constexpr std::int32_t kErrOtherSpoolFolder = -1751;

/// Flags of 'oapp' ('long'): bit 0 stops the queue; else bit 1 restarts it.
inline constexpr std::int32_t kLaunchStopQueue = 1;
inline constexpr std::int32_t kLaunchRestartQueue = 2;

inline constexpr std::size_t kTextFieldBytes = 256;
/// Job records in one job list reply at most.
inline constexpr std::size_t kMaxJobRecords = 40;

#pragma pack(push, 1)
/// 'MAOI' (new job) and 'MADI' (delete a job).
struct JobIdRecord {
    std::uint8_t jobID[4];
};
/// 'MACI': end of a job's writing.
struct JobEndRecord {
    std::uint8_t jobID[4];
    std::uint8_t cancelled;  ///< 1: the job was cancelled
    std::uint8_t reserved[3];
};
/// 'MAJI': the head of the job list reply.
struct JobInfoRecord {
    std::uint8_t count[4];  ///< records in the 'MAJD' attribute
    std::uint8_t stopped;   ///< 1 when the queue is stopped
    std::uint8_t reserved[3];
};
/// 'MAJA': the job sender took the job whose writing ended, complete, or its user deleted it.
struct JobAcknowledgementRecord {
    std::uint8_t jobID[4];
    std::uint8_t stopped;  ///< 1 when the job waits in the stopped queue until it is restarted
    std::uint8_t deleted;  ///< 1 when the job was deleted while it was written: it is not sent
    std::uint8_t reserved[2];
};
/// 'MAQB': the job being sent that an acknowledged job waits behind in the running queue.
struct QueuedBehindRecord {
    std::uint8_t jobID[4];      ///< the job being sent
    std::uint8_t jobsAhead[4];  ///< jobs before the acknowledged one, the job being sent among them
    char jobName[kTextFieldBytes];
    char printerName[kTextFieldBytes];  ///< where the job is being sent
};
/// 'MADA': what became of the job that a delete named.
struct DeleteAnswerRecord {
    std::uint8_t jobID[4];
    std::uint8_t outcome;  ///< a DeleteOutcome
    std::uint8_t reserved[3];
};
/// 'MAJD': one job of the job list reply.
struct JobDataRecord {
    std::uint8_t jobID[4];
    char jobName[kTextFieldBytes];
    char printerName[kTextFieldBytes];
    std::uint8_t copies[4];
    char comment[kTextFieldBytes];
    std::uint8_t state[4];
    std::uint8_t progress[4];  ///< signed; -1 while the job is being written
};
#pragma pack(pop)
static_assert(sizeof(JobIdRecord) == 4);
static_assert(sizeof(JobEndRecord) == 8);
static_assert(offsetof(JobEndRecord, cancelled) == 4);
static_assert(sizeof(JobInfoRecord) == 8);
static_assert(offsetof(JobInfoRecord, stopped) == 4);
static_assert(sizeof(JobAcknowledgementRecord) == 8);
static_assert(offsetof(JobAcknowledgementRecord, stopped) == 4);
static_assert(offsetof(JobAcknowledgementRecord, deleted) == 5);
static_assert(sizeof(QueuedBehindRecord) == 520);
static_assert(offsetof(QueuedBehindRecord, printerName) == 264);
static_assert(sizeof(DeleteAnswerRecord) == 8);
static_assert(offsetof(DeleteAnswerRecord, outcome) == 4);
static_assert(sizeof(JobDataRecord) == 784);
static_assert(offsetof(JobDataRecord, printerName) == 260);
static_assert(offsetof(JobDataRecord, copies) == 516);
static_assert(offsetof(JobDataRecord, comment) == 520);
static_assert(offsetof(JobDataRecord, state) == 776);
static_assert(offsetof(JobDataRecord, progress) == 780);

/// One job as the job list reply shows it.
struct JobEntry {
    std::uint32_t jobID = 0;
    std::string jobName;
    std::string printerName;
    std::uint32_t copies = 0;
    std::string comment;
    std::uint32_t state = 0;
    std::int32_t progress = 0;
    /// What the job waits for, in words that stand for its state ("waiting for room on the disk:
    /// …"); empty when it waits for nothing in particular.
    std::string reason;
};

/// The job list reply: the queue's first jobs, head first, and whether the queue is stopped and
/// why, when that is known.
struct JobListReply {
    bool stopped = false;
    std::string stopReason;
    std::vector<JobEntry> jobs;
};

/// The job being sent that a job handed off waits behind.
struct QueuedBehind {
    std::uint32_t jobID = 0;
    std::uint32_t jobsAhead = 0;
    std::string jobName;
    std::string printerName;

    bool operator==(const QueuedBehind&) const = default;
};

/// What the job sender answers when a job's writing ends: the job was deleted while it was written
/// (and what of it its printer was sent before), or, ended complete, it is queued, in a queue that
/// is stopped, and why when known, or behind the job being sent.
struct JobAcknowledgement {
    std::uint32_t jobID = 0;
    bool stopped = false;
    std::string stopReason;
    bool deleted = false;
    /// In a running queue, the job being sent that this one waits behind; none when no other job
    /// is being sent.
    std::optional<QueuedBehind> behind;  /// Of a deleted job, what its printer was sent, as a
                                         /// clause ("the printer was sent 195 KB of
    /// its 1.5 MB and may print it cut"); empty when nothing was.
    std::string sentToPrinter;
};

/// What became of the job that a delete named.
enum class DeleteOutcome : std::uint8_t {
    kNoSuchJob = 0,        ///< no job of the queue has that id
    kDeleted = 1,          ///< the job left the queue
    kStoppedToDelete = 2,  ///< the job is being sent: the queue was stopped so that it can be
    kNotDeleted = 3,       ///< the spool folder cannot record the delete: the job stays queued
};

/// The job sender's answer to a delete: the job's id and name, what became of it, and why a job
/// that stays queued could not be deleted.
struct DeleteAnswer {
    std::uint32_t jobID = 0;
    DeleteOutcome outcome = DeleteOutcome::kNoSuchJob;
    std::string jobName;
    std::string notDeletedReason;
};

/// The events that processes send to the job sender.
events::Event newJobEvent(std::uint32_t jobID);
events::Event jobEndEvent(std::uint32_t jobID, bool cancelled);
events::Event deleteJobEvent(std::uint32_t jobID);
events::Event stopEvent();
events::Event restartEvent();
events::Event getInfoEvent();
/// 'oapp', with its flags when given.
events::Event openApplicationEvent(std::optional<std::int32_t> flags);
events::Event quitEvent();

/// The job id of a 'MAOI' or 'MADI' value; nothing when it is not exactly 4 bytes.
std::optional<std::uint32_t> readJobId(std::span<const std::uint8_t> value);
/// The job id and cancel flag of a 'MACI' value; nothing when it is not exactly 8 bytes.
std::optional<std::pair<std::uint32_t, bool>> readJobEnd(std::span<const std::uint8_t> value);
/// The flags of a 'long' value; nothing when it is not exactly 4 bytes.
std::optional<std::int32_t> readLong(std::span<const std::uint8_t> value);

/// Names `spoolFolder` (its identity, see spoolFolderIdentity) in `event` or a reply.
void putSpoolFolder(events::Event& event, std::string_view spoolFolder);
/// The spool folder that `event` or a reply names; nothing when it names none.
std::optional<std::string> spoolFolderOf(const events::Event& event);

/// Puts the acknowledgement of a job into the reply to its 'MATE': the job it waits behind only
/// in a running queue, its texts cut to their fields.
void putJobAcknowledgement(events::Event& reply, const JobAcknowledgement& acknowledgement);
/// The acknowledgement of a reply; nothing when it holds none, or one that is no acknowledgement:
/// of another type or size, or whose stopped or deleted flag is neither 0 nor 1. The job it waits
/// behind is read in a running queue only, from a 'MAQB' of its size; any other reads as none.
std::optional<JobAcknowledgement> readJobAcknowledgement(const events::Event& reply);
/// Whether a reply carries an acknowledgement ('MAJA') at all, one that can be read or not.
bool holdsJobAcknowledgement(const events::Event& reply);

/// Puts the answer to a delete into its reply.
void putDeleteAnswer(events::Event& reply, const DeleteAnswer& answer);
/// The answer of a delete's reply; nothing when it holds none, or one of another size or with an
/// outcome that no job sender puts.
std::optional<DeleteAnswer> readDeleteAnswer(const events::Event& reply);

/// Puts the job list reply into `reply`: 'MAJI' as the direct parameter and the records as the
/// attribute '----' of type 'MAJD' (no bytes when there are no jobs), with the jobs' reasons in
/// 'MAJR' and the stop reason, when there is one, in 'MASR'. At most kMaxJobRecords jobs are
/// put; the records' texts are cut to their fields, the reasons are whole.
void putJobList(events::Event& reply, const JobListReply& list);
/// The job list of a reply; nothing when its 'MAJI' or 'MAJD' is missing, their sizes disagree
/// or the stopped flag of 'MAJI' is neither 0 nor 1. Reasons that are missing (a job sender that
/// gives none), or a 'MAJR' that does not hold one text for each record, read as none.
std::optional<JobListReply> readJobList(const events::Event& reply);

/// Fills the `size` bytes of `field`: at most size - 1 bytes of `text` (a longer text is cut
/// before the UTF-8 character that does not fit whole), then zeros to the end of the field.
void fillTextField(char* field, std::size_t size, std::string_view text);

/// The text of a zero-terminated field of `size` bytes; without a terminator, all its bytes.
std::string_view fieldText(const char* field, std::size_t size);

}  // namespace jobsender
