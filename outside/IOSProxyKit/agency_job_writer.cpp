// The writer side of the job-spooling framework: a spooled job is opened into a new spool
// folder, its stream appended to "JobData", and its "JobInfo" marked complete or cancelled. The
// writer holds the job's writer lock from the open until the job's final state is recorded.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <system_error>

#include "DovoCommonLib/ios_printer_address.h"
#include "IOSProxyKit/ios_agency.h"
#include "agency_notice.h"
#include "bytes/utf8_text.h"
#include "cf/list_text.h"
#include "cf/own_folder.h"
#include "cf/property_list.h"
#include "cf/value.h"
#include "jobsender_protocol/job_sender_client.h"
#include "jobsender_protocol/job_sender_events.h"
#include "jobsender_protocol/lock_holder.h"
#include "jobsender_protocol/terminal_text.h"
#include "spool_folder.h"
#include "spool_write_failure.h"

namespace {

constexpr mode_t kPrivateFolder = 0700;
constexpr mode_t kPrivateFile = 0600;
/// Texts are kept to what a 256-byte, zero-terminated field of the job sender holds.
constexpr std::size_t kMaxTextBytes = 255;
/// How long the job sender has to answer, once it listens, the announcement of a new job, and
/// the end of a job's writing: the print is handed off only when it answered that.
constexpr std::chrono::milliseconds kOpenAnswerWait{2000};
constexpr std::chrono::milliseconds kCloseAnswerWait{5000};
/// Free ids tried after the highest one in use before the open gives up.
constexpr int kIdAttempts = 64;
/// How long a print waits for the spool folder's lock, which another print holds while it makes its
/// job, and the job sender while it writes "JobList", each for a moment. One that does not let it
/// go (stopped, or held by a slow disk) does not hold the print: its job is made unlisted, which
/// the print tells, and the job sender takes it in from the job's announcement, or from its folder
/// when it next starts or before it quits.
constexpr std::chrono::seconds kRootLockWait{1};
/// How often a job being written looks whether it was deleted meanwhile: a deleted job's print
/// stops writing it within a second.
constexpr std::chrono::milliseconds kDeletedCheckInterval{250};

struct AgencyJob {
    std::filesystem::path root;
    std::uint32_t id = 0;
    std::filesystem::path folder;
    /// The folder as it was made: a job deleted while it is written leaves the names of jobs (it
    /// is renamed, or removed), and its writer finds another folder, or none, at its name.
    struct stat made {};
    cf::Value info;
    std::optional<spool::JobWriterLock> writer;
    int data = -1;
    /// Why the job sender did not answer the job's announcement when the job was opened.
    jobsender::SenderFailure senderFailure;
    /// When the next send looks whether the job was deleted, and whether one found it so.
    std::chrono::steady_clock::time_point nextDeletedCheck{};
    bool foundDeleted = false;

    ~AgencyJob() {
        if (data >= 0) {
            ::close(data);
        }
    }
};

/// True while the job's folder stands at its name: it has not been deleted.
bool isStillListed(const AgencyJob& job) {
    struct stat now {};
    return ::lstat(job.folder.c_str(), &now) == 0 && S_ISDIR(now.st_mode) &&
           now.st_dev == job.made.st_dev && now.st_ino == job.made.st_ino;
}

/// The code of a write that failed with `error`: a disk without room, and a spool folder that
/// cannot be written at all (a read-only file system, a folder this user may not write in), are
/// told apart, so that the user learns why the job could not be spooled.
int32_t writeFailure(int error) {
    if (error == ENOSPC || error == EDQUOT || error == EFBIG) {
        return kIOSAgencyErrDiskFull;
    }
    if (error == EROFS || error == EACCES || error == EPERM) {
        return kIOSAgencyErrSpoolFolderRefused;
    }
    return kIOSAgencyErrIO;
}

/// `text` as a person reads it (cf::listTextOf: a Latin-1 file name's byte as U+FFFD), cut to at
/// most kMaxTextBytes at a whole character. Each byte of the text becomes at least one of the
/// list text, so its first kMaxTextBytes bytes give all that fits.
std::string listText(const char* text) {
    if (text == nullptr) {
        return {};
    }
    std::string kept = cf::listTextOf(std::string_view(text, strnlen(text, kMaxTextBytes)));
    kept.resize(bytes::utf8CutLength(kept, kMaxTextBytes));
    return kept;
}

/// The id after the highest one ever given or in use (in the job list or as a folder), wrapping
/// past the largest id to 1: a job's id is never given to another while ids last.
std::uint32_t nextCandidate(const std::filesystem::path& root,
                            const std::vector<std::uint32_t>& queued) {
    std::uint32_t highest = spool::lastGivenJobId(root);
    if (!queued.empty()) {
        highest = std::max(highest, *std::max_element(queued.begin(), queued.end()));
    }
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(root, error)) {
        if (const auto id = spool::jobIdOfFolderName(entry.path().filename().string())) {
            highest = std::max(highest, *id);
        }
    }
    return highest == UINT32_MAX ? 1 : highest + 1;
}

/// Makes the folder of a new job: its id, or nothing. The folder is made only where none stands,
/// so that two writers never share one, whether or not the spool folder's lock is held.
std::optional<std::uint32_t> makeJobFolder(const std::filesystem::path& root,
                                           const std::vector<std::uint32_t>& queued) {
    std::uint32_t id = nextCandidate(root, queued);
    for (int attempt = 0; attempt < kIdAttempts; ++attempt) {
        if (std::find(queued.begin(), queued.end(), id) == queued.end()) {
            if (::mkdir(spool::jobFolder(root, id).c_str(), kPrivateFolder) == 0) {
                return id;
            }
            if (errno != EEXIST) {
                return std::nullopt;
            }
        }
        id = id == UINT32_MAX ? 1 : id + 1;
    }
    return std::nullopt;
}

/// Tells the job sender `event`, starting it when it does not run and `start` is set, and waits at
/// most `wait` for its answer: true when the job sender of this spool folder answered, its answer
/// then in `answer`; else `failure` says why (nothing, when none runs and none was to be started).
/// The job is in its folder whatever comes of this: a job sender started later finds it there.
bool tellJobSender(const std::filesystem::path& root, const events::Event& event,
                   events::Event* answer, std::chrono::milliseconds wait, bool start,
                   jobsender::SenderFailure& failure) {
    return jobsender::sendToJobSender(root, event, answer, wait, start, &failure) ==
           events::SendStatus::kOk;
}

/// The job's name as a terminal shows it.
std::string jobName(const AgencyJob& job) {
    const cf::Value* name = job.info.find(spool::kJobNameKey);
    return jobsender::terminalTextOf(name != nullptr && name->string() != nullptr ? *name->string()
                                                                                  : "");
}

/// The close's answer for a complete job that the job sender did not take, told on standard error
/// with the reason; 0 when there is no reason (no job sender was to be started).
int32_t keptJobFailure(const AgencyJob& job, const jobsender::SenderFailure& failure) {
    using Kind = jobsender::SenderFailure::Kind;
    int32_t code = kIOSAgencyNoErr;
    switch (failure.kind) {
        case Kind::kNone:
            return kIOSAgencyNoErr;
        case Kind::kCannotRun:
            code = kIOSAgencyErrSenderCannotRun;
            break;
        case Kind::kNoAnswer:
        case Kind::kNotAnswering:
        case Kind::kJobNotTaken:
            code = kIOSAgencyErrSenderNoAnswer;
            break;
        case Kind::kNoEventsFolder:
        case Kind::kOtherUser:
        case Kind::kOtherSpoolFolder:
        case Kind::kUnreachable:
        case Kind::kSpoolFolderLock:
        case Kind::kBadAnswer:
            code = kIOSAgencyErrSenderUnreachable;
            break;
    }
    agency::tellNotice("the print \"%s\" is kept in the spool folder %s and not sent yet: %s. %s",
                       jobName(job).c_str(), jobsender::terminalTextOf(job.folder.string()).c_str(),
                       jobsender::describeSenderFailure(failure).c_str(),
                       jobsender::whenKeptJobIsSent(failure).c_str());
    return code;
}

/// Why the job sender stopped its queue, in its own words, as a sentence of its own after the
/// sentences around it (a blank first); empty when it gave no reason. Its words are a clause of
/// their own, which may hold a semicolon or a colon and name what to do: set amid another sentence
/// they read as a part of it.
std::string stopReasonSentence(const std::string& reason) {
    if (reason.empty()) {
        return {};
    }
    const std::string words = jobsender::terminalTextOf(reason);
    return " The job sender says why: " + words + (words.ends_with('.') ? "" : ".");
}

/// The close's answer for a complete job that the job sender took into its stopped queue, told on
/// standard error with the queue's reason and how to restart it.
int32_t stoppedQueueWait(const AgencyJob& job, const std::string& reason) {
    agency::tellNotice(
        "the print \"%s\" waits in the job sender's queue, which is stopped, and is not sent "
        "yet.%s The print is sent once the queue is restarted: jobsender-ctl restart.",
        jobName(job).c_str(), stopReasonSentence(reason).c_str());
    return kIOSAgencyErrSenderStopped;
}

/// What the printer was sent of a deleted job, as the end of a sentence that begins with its
/// delete: in the job sender's words (`sentToPrinter`, none when it sent nothing), or that it is
/// not known when the job sender did not answer.
std::string sentBeforeDelete(const std::optional<std::string>& sentToPrinter) {
    if (!sentToPrinter) {
        return "; the job sender did not answer, so whether its printer was sent any of it is not "
               "known";
    }
    if (sentToPrinter->empty()) {
        return ", and nothing of it was sent to the printer";
    }
    return "; before, " + jobsender::terminalTextOf(*sentToPrinter);
}

/// The close's answer for a job deleted while it was written, told on standard error with what of
/// it its printer was sent before.
int32_t deletedJob(const AgencyJob& job, const std::optional<std::string>& sentToPrinter) {
    agency::tellNotice(
        "the print \"%s\" was deleted from the job sender's queue while it was "
        "written%s.",
        jobName(job).c_str(), sentBeforeDelete(sentToPrinter).c_str());
    return kIOSAgencyErrJobDeleted;
}

/// The close of a job deleted while it was written, found gone from the names of jobs before its
/// end was recorded: nothing more is written for it, and a job sender that runs is told to drop
/// it, answering what of it the printer was sent. 0 for a print that its user cancelled all the
/// same, else kIOSAgencyErrJobDeleted.
int32_t closeDeletedJob(const AgencyJob& job, bool cancelled) {
    jobsender::SenderFailure ignored;
    events::Event answer;
    const bool answered = tellJobSender(job.root, jobsender::jobEndEvent(job.id, true), &answer,
                                        kOpenAnswerWait, false, ignored);
    if (cancelled) {
        return kIOSAgencyNoErr;
    }
    const auto taken = answered ? jobsender::readJobAcknowledgement(answer) : std::nullopt;
    const bool told = taken && taken->jobID == job.id && taken->deleted;
    return deletedJob(job, told ? std::optional(taken->sentToPrinter) : std::nullopt);
}

/// Tells on standard error that a complete job was handed to the job sender's running queue behind
/// the job it is sending: which job, to which printer, and how many more wait before it.
void tellQueuedBehind(const AgencyJob& job, const jobsender::QueuedBehind& behind) {
    const std::uint32_t others = behind.jobsAhead > 1 ? behind.jobsAhead - 1 : 0;
    const std::string more = others == 0 ? std::string("; it is sent once that job is done")
                                         : ", and behind " + std::to_string(others) +
                                               " more; it is sent once they are done";
    agency::tellNotice(
        "the print \"%s\" is handed to the job sender and queued behind job %u \"%s\", which it "
        "is sending to %s%s.",
        jobName(job).c_str(), behind.jobID, jobsender::terminalTextOf(behind.jobName).c_str(),
        jobsender::terminalTextOf(behind.printerName).c_str(), more.c_str());
}

/// The close's answer for a complete job: 0 when the job sender answered that it holds the job in
/// its running queue (told when it waits behind another job); kIOSAgencyErrJobDeleted when it
/// answered that the job was deleted; otherwise the job stays in the spool folder and standard
/// error says why. A job that has left the names of jobs once its end was recorded may have been
/// sent as well as deleted: only the job sender's answer tells.
int32_t handOffResult(const AgencyJob& job, bool answered, const events::Event& answer,
                      jobsender::SenderFailure failure) {
    using Kind = jobsender::SenderFailure::Kind;
    if (answered) {
        const auto taken = jobsender::readJobAcknowledgement(answer);
        if (taken && taken->jobID == job.id) {
            if (taken->deleted) {
                return deletedJob(job, taken->sentToPrinter);
            }
            if (taken->stopped) {
                return stoppedQueueWait(job, taken->stopReason);
            }
            if (taken->behind) {
                tellQueuedBehind(job, *taken->behind);
            }
            return kIOSAgencyNoErr;
        }
        // An acknowledgement that cannot be read, or of another job, takes nothing as printed.
        failure = jobsender::SenderFailure::of(
            jobsender::holdsJobAcknowledgement(answer) ? Kind::kBadAnswer : Kind::kJobNotTaken,
            job.root);
    } else if (failure.kind == Kind::kNone) {
        // None runs, and none was started now: why the open could not start one.
        failure = job.senderFailure;
    }
    return keptJobFailure(job, failure);
}

bool writeJobInfo(const AgencyJob& job) {
    return cf::writePropertyListFile(job.folder / spool::kJobInfoFile, job.info,
                                     cf::PropertyListFormat::Xml) == cf::PlistStatus::Ok;
}

// Fills the new job's folder: the writer's lock, printer address, job information, an empty data
// file. The lock comes first, so that the job is never seen without it. The name, in the job's
// folder, of what could not be made, or empty.
std::string fillJobFolder(AgencyJob& job, void* printerAddress) {
    if (::lstat(job.folder.c_str(), &job.made) != 0 || !job.writer.emplace(job.folder).locked()) {
        return spool::kJobWriterLockFile;
    }
    const std::string address = (job.folder / spool::kPrinterAddressFile).string();
    if (IOS_WritePrinterAddressToFile(printerAddress, address.c_str()) != kIOS_NoErr) {
        return spool::kPrinterAddressFile;
    }
    if (!writeJobInfo(job)) {
        return spool::kJobInfoFile;
    }
    job.data = ::open((job.folder / spool::kJobDataFile).c_str(),
                      O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, kPrivateFile);
    return job.data >= 0 ? std::string() : spool::kJobDataFile;
}

// The code of a job that could not be spooled in `root` because `file` of it could not be written
// for `error` (0 when the failing step did not tell), told on standard error with that file and,
// where the file system says it, why: the print then says what kept it from the printer, not that
// the printer failed.
int32_t spoolingFailure(const char* documentName, const std::filesystem::path& root,
                        const std::string& file, int error) {
    agency::tellNotice("the print \"%s\" is not spooled: %s.", listText(documentName).c_str(),
                       jobsender::terminalTextOf(spool::whyNotWritten(root, file, error)).c_str());
    return writeFailure(error);
}

// Makes the job's folder and adds the job to "JobList", under the root folder's lock where it can
// be had within kRootLockWait, in a root folder of this user's own only: one that others can
// write, or a link, is refused and told on standard error. A step that fails leaves errno set, or
// 0 when it does not tell.
int32_t makeSpooledJob(AgencyJob& job, void* printerAddress, const char* documentName,
                       uint16_t copies, const char* comment, uint8_t singleJob) {
    const std::filesystem::path root = spool::rootSpoolFolder();
    spool::makeRootFolder(root);
    if (const std::string why = cf::whyNotOwnFolder(root); !why.empty()) {
        agency::tellNotice("the print \"%s\" is not spooled: the spool folder %s is not used: %s.",
                           listText(documentName).c_str(), root.c_str(), why.c_str());
        return kIOSAgencyErrSpoolFolderRefused;
    }
    const spool::RootLock lock(root, kRootLockWait);
    std::vector<std::uint32_t> queued = spool::readJobList(root);
    errno = 0;
    const std::optional<std::uint32_t> id = makeJobFolder(root, queued);
    if (!id) {
        return spoolingFailure(documentName, root, "", errno);
    }
    job.root = root;
    job.id = *id;
    job.folder = spool::jobFolder(root, *id);
    job.info = cf::Value::emptyDictionary();
    job.info.set(spool::kJobIdKey, static_cast<std::int64_t>(*id));
    job.info.set(spool::kJobNameKey, listText(documentName));
    job.info.set(spool::kCopiesKey, static_cast<std::int32_t>(copies));
    job.info.set(spool::kCommentKey, listText(comment));
    job.info.set(spool::kSingleJobKey, singleJob != 0);
    job.info.set(spool::kJobFileStateKey, static_cast<std::int32_t>(spool::kJobBeingWritten));
    queued.push_back(*id);
    errno = 0;
    // The id is recorded as given once its job is whole: an open that fails gives none away.
    std::string failed = fillJobFolder(job, printerAddress);
    if (!failed.empty()) {
        failed = (std::filesystem::path(std::to_string(*id)) / failed).string();
    } else if (!spool::recordGivenJobId(root, *id)) {
        failed = spool::kLastJobIdFile;
    } else if (lock.locked() && !spool::writeJobList(root, queued)) {
        failed = spool::kJobListFile;
    }
    if (!failed.empty()) {
        const int error = errno;
        std::error_code ignored;
        std::filesystem::remove_all(job.folder, ignored);
        return spoolingFailure(documentName, root, failed, error);
    }
    if (lock.heldByAnother()) {
        agency::tellNotice(
            "the spool folder's lock is held by %s: the print \"%s\" is spooled without being "
            "listed, and the job sender takes it from its announcement.",
            jobsender::lockHolder(root).c_str(), jobName(job).c_str());
    }
    return kIOSAgencyNoErr;
}

}  // namespace

IOS_AGENCY_API int32_t IOS_Agency_JobOpen(void** job, void* printerAddress,
                                          const char* documentName, uint16_t copies,
                                          const char* comment, uint8_t singleJob) {
    if (job == nullptr) {
        return kIOSAgencyErrParam;
    }
    *job = nullptr;
    agency::forgetNotice();
    if (printerAddress == nullptr || copies > kIOSAgencyMaxCopies) {
        return kIOSAgencyErrParam;
    }
    std::unique_ptr<AgencyJob> opened(new (std::nothrow) AgencyJob);
    if (!opened) {
        return kIOSAgencyErrMemory;
    }
    const int32_t made =
        makeSpooledJob(*opened, printerAddress, documentName, copies, comment, singleJob);
    if (made != kIOSAgencyNoErr) {
        return made;
    }
    tellJobSender(opened->root, jobsender::newJobEvent(opened->id), nullptr, kOpenAnswerWait, true,
                  opened->senderFailure);
    *job = opened.release();
    return kIOSAgencyNoErr;
}

// A job deleted while it is written takes no more data: its print learns so within a second and
// stops, and its close tells what became of it.
IOS_AGENCY_API int32_t IOS_Agency_JobSend(void* job, const void* data, uint32_t* length) {
    if (job == nullptr || length == nullptr) {
        return kIOSAgencyErrParam;
    }
    const std::uint32_t offered = *length;
    *length = 0;
    if (offered != 0 && data == nullptr) {
        return kIOSAgencyErrParam;
    }
    auto& writing = *static_cast<AgencyJob*>(job);
    if (const auto now = std::chrono::steady_clock::now(); now >= writing.nextDeletedCheck) {
        writing.nextDeletedCheck = now + kDeletedCheckInterval;
        writing.foundDeleted = writing.foundDeleted || !isStillListed(writing);
    }
    if (writing.foundDeleted) {
        return kIOSAgencyErrJobDeleted;
    }
    const int descriptor = writing.data;
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    while (*length < offered) {
        const ssize_t written = ::write(descriptor, bytes + *length, offered - *length);
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written <= 0) {
            return written < 0 ? writeFailure(errno) : kIOSAgencyErrIO;
        }
        *length += static_cast<std::uint32_t>(written);
    }
    return kIOSAgencyNoErr;
}

IOS_AGENCY_API int32_t IOS_Agency_JobClose(void* job, uint8_t cancelled) {
    if (job == nullptr) {
        return kIOSAgencyErrParam;
    }
    const std::unique_ptr<AgencyJob> closing(static_cast<AgencyJob*>(job));
    agency::forgetNotice();
    // Data that may not have reached the disk is never handed on as complete.
    errno = 0;
    bool dataWhole = ::fsync(closing->data) == 0;
    dataWhole = ::close(closing->data) == 0 && dataWhole;
    const int32_t dataFailure = dataWhole ? kIOSAgencyNoErr : writeFailure(errno);
    closing->data = -1;
    const bool complete = cancelled == 0 && dataWhole;
    // A job deleted while it was written has left the names of jobs: its end is never recorded. A
    // print that ends it as cancelled on finding it deleted did not cancel it itself.
    const bool cancelledByItsUser = cancelled != 0 && !closing->foundDeleted;
    if (closing->foundDeleted || !isStillListed(*closing)) {
        return closeDeletedJob(*closing, cancelledByItsUser);
    }
    closing->info.set(
        spool::kJobFileStateKey,
        static_cast<std::int32_t>(complete ? spool::kJobComplete : spool::kJobCancelled));
    errno = 0;
    const bool recorded = writeJobInfo(*closing);
    const int32_t infoFailure = recorded ? kIOSAgencyNoErr : writeFailure(errno);
    if (!recorded && !isStillListed(*closing)) {
        return closeDeletedJob(*closing, cancelledByItsUser);
    }
    // A job sender that did not answer at the open is not started again: the person learns why
    // at once, not after a second wait for a start.
    const bool start = closing->senderFailure.kind == jobsender::SenderFailure::Kind::kNone;
    jobsender::SenderFailure failure;
    events::Event answer;
    const bool answered =
        tellJobSender(closing->root, jobsender::jobEndEvent(closing->id, !complete), &answer,
                      complete ? kCloseAnswerWait : kOpenAnswerWait, start, failure);
    // Unrecorded, the job still says it is being written: the lock file stays behind, unlocked,
    // and tells the job sender that its writer is gone.
    if (recorded) {
        closing->writer->releaseFinal();
    }
    if (infoFailure != kIOSAgencyNoErr) {
        return infoFailure;
    }
    if (cancelled != 0) {
        return kIOSAgencyNoErr;
    }
    return dataFailure != kIOSAgencyNoErr ? dataFailure
                                          : handOffResult(*closing, answered, answer, failure);
}
