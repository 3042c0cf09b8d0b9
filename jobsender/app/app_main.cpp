// The application object: its life, the processing loop, the idle quit, the quit confirmation
// and the stopped state.
#include "app/app_main.h"

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "IOSProxyKit/ios_agency.h"
#include "cf/folders.h"
#include "job/removed_folders.h"
#include "job/sending_record.h"
#include "job/tell.h"
#include "spool_write_failure.h"

namespace jobsender {
namespace {

std::optional<std::filesystem::path> rootSpoolFolder() {
    char root[kIOSAgencyPathBufferSize] = {};
    if (IOS_Agency_GetRootSpoolFolder(root) != kIOSAgencyNoErr) {
        return std::nullopt;
    }
    return std::filesystem::path(fieldText(root, sizeof(root)));
}

// kIdleQuitSeconds, or the shorter time that kIdleQuitVariable gives.
double idleQuitSeconds() {
    static const double seconds = [] {
        const char* value = std::getenv(kIdleQuitVariable);
        if (value == nullptr) {
            return kIdleQuitSeconds;
        }
        char* end = nullptr;
        const double given = std::strtod(value, &end);
        const bool shorter = end != value && *end == '\0' && given > 0 && given < kIdleQuitSeconds;
        return shorter ? given : kIdleQuitSeconds;
    }();
    return seconds;
}

}  // namespace

CAppMain::CAppMain(events::EventDispatcher& dispatcher, AppServices& services)
    : services_(services) {
    installHandlers(dispatcher);
    jobList_ = std::make_unique<CJobList>();
    qdxaSender_ = std::make_unique<CJobSendQDXA>();
    qdxaSender_->SetCopyStaged([this](CLocalJob& job, std::uint32_t copy, CopyStage stage) {
        return recordSending(job, copy, stage);
    });
    qdxaSender_->SetReleased(
        [this](CLocalJob& job, const SentSoFar& sent) { jobReleased(job, sent); });
    sender_ = qdxaSender_.get();
    const double now = services_.now();
    std::vector<std::uint32_t> unlisted;
    jobList_->LoadJobList(now, &unlisted);
    if (const auto root = rootSpoolFolder()) {
        startWork_ = StartWork(*root, std::move(unlisted));
        startWork_.Step(*jobList_, now);
    }
    endAbandonedWritings();
    LoadApplicationState();
    stopForInterruptedSending();
    lastActive_ = now;
    lastTimeOutScan_ = now;
}

// The sender closes an open device job as cancelled: the job is no longer being sent. A job some of
// which went out to the printer (a copy whole, or bytes of the copy being sent) keeps its record,
// so that the next start stops the queue for it and says how far it had come, where it would send
// it again unasked; only a job of which nothing went out is sent again by itself.
CAppMain::~CAppMain() {
    const bool anythingOut = recordKeptFor_ != 0 || (qdxaSender_->GetSendingJob() != nullptr &&
                                                     qdxaSender_->SentOfCurrentJob().AnythingOut());
    qdxaSender_->SetReleased({});
    qdxaSender_.reset();
    if (sendingRecorded_ && !spoolFolderLeft_ && !anythingOut) {
        if (const auto root = rootSpoolFolder()) {
            clearSendingJob(*root);
        }
    }
    jobList_.reset();
}

std::chrono::milliseconds CAppMain::JobProcessing() {
    if (startWork_.Pending()) {
        startWork_.Step(*jobList_, services_.now());
    }
    jobList_->SaveOwedJobList(services_.now());
    checkWriters();
    CLocalJob* job = sender_->GetSendingJob();
    if (sender_->GetStopFlag() == 0 && job == nullptr && !qdxaSender_->IsEnding()) {
        job = takeNextJob();
    }
    if (const std::int32_t failure = sender_->SendData(); failure != 0) {
        stopQueue(
            tell("job %u \"%s\" could not be sent, its printer failed (status %d): the queue is "
                 "stopped; restart it to send the job again",
                 job->GetJobID(), job->GetJobName(), failure),
            job->GetJobID());
    }
    // The job's data is awaited: a writer that died would keep it waiting for good.
    if (job != nullptr && job->GetIsJobSend() == 1 && sender_->GetWaitFlag() == 1) {
        endWritingWhenWriterGone(*job);
    }
    if (job != nullptr && job->GetIsJobFinish() == 1 && job->GetIsJobSend() == 0 &&
        jobList_->IsQueued(*job)) {
        retireFinishedJob(*job);
    }
    forgetSendingOnceReleased();
    const double now = services_.now();
    jobList_->UpdateTrashJob(now);
    checkIdleQuit();
    if (now - lastTimeOutScan_ > kTimeOutScanSeconds) {
        jobList_->ForEachQueuedJob([now](CLocalJob& queued) { queued.JobTimeOutCheck(now); });
        lastTimeOutScan_ = now;
    }
    const bool atOnce = (job != nullptr && sender_->GetWaitFlag() == 0) || startWork_.Pending();
    return atOnce ? std::chrono::milliseconds{0} : kIdleCycle;
}

bool CAppMain::endSendingCycle() {
    qdxaSender_->EndSending();
    if (!qdxaSender_->HasEndingWork()) {
        return false;
    }
    JobProcessing();
    return qdxaSender_->HasEndingWork();
}

// A job is sent only when the spool folder can record what becomes of it: one sent but not
// recorded as sent would be sent again by the next start of the program. While another process
// holds the spool folder's lock, the job is taken at a later cycle, once the lock is free.
CLocalJob* CAppMain::takeNextJob() {
    CLocalJob* job = jobList_->NextJobToSend();
    if (job == nullptr) {
        return nullptr;
    }
    errno = 0;
    const SaveStatus saved = jobList_->SaveJobList(services_.now());
    if (saved == SaveStatus::kPutOff) {
        return nullptr;
    }
    if (saved == SaveStatus::kFailed) {
        const int error = errno;
        stopQueue(
            tell("%s: a job sent now could not be recorded as sent and would be sent again, "
                 "so the queue is stopped",
                 spool::whyNotWritten(rootSpoolFolder().value_or(""), spool::kJobListFile, error)
                     .c_str()));
        return nullptr;
    }
    if (job->GetJobType() != sender_->GetJobType()) {
        sender_ = qdxaSender_.get();
    }
    sender_->SetSendingJob(job);
    return job;
}

// The job leaves the names of jobs before "JobList" forgets it: from then on no start of the
// program finds it, whatever happens. Once it has, a "JobList" that cannot be written only keeps
// an id whose job is gone, which the next start drops, and the record of its sending goes without
// a sync of its own (clearSendingJob): the sync that made the rename durable is the one its order
// needs. Where it cannot leave, the record of its sending stays, so that a next start stops the
// queue for it; its folder's removal is tried again from the trash.
void CAppMain::retireFinishedJob(CLocalJob& job) {
    const int error = job.LeaveJobNames();
    jobList_->DeleteJob(job.GetJobID());
    if (error != 0) {
        sendingRecorded_ = false;
        stopQueue(
            tell("job %u \"%s\" is done, but it cannot be recorded as done, since %s: the "
                 "queue is stopped, so that no job is sent twice; restart it once the spool "
                 "folder can be written",
                 job.GetJobID(), job.GetJobName(),
                 spool::whyNotWritten(rootSpoolFolder().value_or(""),
                                      std::to_string(job.GetJobID()), error)
                     .c_str()));
        return;
    }
    jobList_->SaveJobList(services_.now());
    jobLeftQueue(job);
    if (recordedJob_ == job.GetJobID()) {
        forgetSendingOnceReleased(RecordRemoval::kUnsynced);
    }
}

bool CAppMain::recordSending(CLocalJob& job, std::uint32_t copy, CopyStage stage) {
    const auto root = rootSpoolFolder();
    errno = 0;
    if (root && recordSendingJob(*root, {.jobID = job.GetJobID(), .copy = copy, .stage = stage})) {
        sendingRecorded_ = true;
        recordedJob_ = job.GetJobID();
        recordKeptFor_ = 0;
        return true;
    }
    const int error = errno;
    stopQueue(tell("job %u \"%s\" is not sent: %s, and a job sender that ended in the middle of "
                   "the job could not tell how far it had come; the queue is stopped",
                   job.GetJobID(), job.GetJobName(),
                   spool::whyNotWritten(root.value_or(""), kSendingJobFile, error).c_str()),
              job.GetJobID());
    return false;
}

// Tried again at every cycle while the record cannot be removed.
void CAppMain::forgetSendingOnceReleased(RecordRemoval removal) {
    if (!sendingRecorded_ || sender_->GetSendingJob() != nullptr || recordKeptFor_ != 0) {
        return;
    }
    const auto root = rootSpoolFolder();
    sendingRecorded_ = !root || !clearSendingJob(*root, removal);
}

// A job let go unfinished once some of it went out, stopped or to be deleted (a printer's failure
// stops the queue too), may be printed as far as it went: the record of its sending stays while it
// is queued, and the stop reason says what the printer was sent. A job set aside is never sent
// again, and one that left the queue (deleted) is gone: they keep nothing.
void CAppMain::jobReleased(CLocalJob& job, const SentSoFar& sent) {
    job.SetSentToPrinter(sent);
    if (sent.done || !sent.AnythingOut() || !jobList_->IsQueued(job) ||
        job.GetProblem() != JobProblem::kNone) {
        return;
    }
    recordKeptFor_ = job.GetJobID();
    if (sender_->GetStopFlag() == 1 && !stopReason_.empty()) {
        stopQueue(stopReason_ + "; " + sentToPrinterClause(job, sent), job.GetJobID());
    }
}

// While the sender holds the job, what went out grows with the calls it makes, and what its print
// wrote with its writing.
std::string CAppMain::sentToPrinterOf(CLocalJob& job) {
    const bool sending = qdxaSender_->GetSendingJob() == &job;
    if (sending) {
        job.CalculationFileSize();
    }
    return sentToPrinterClause(job,
                               sending ? qdxaSender_->SentOfCurrentJob() : job.GetSentToPrinter());
}

// The record goes once the stop is saved: until then, each start finds it again. One that is no
// record goes at once. A queue that was stopped for that very job already says why in words of
// its own (what the printer was sent, how to delete it), which stay.
void CAppMain::stopForInterruptedSending() {
    const auto root = rootSpoolFolder();
    if (!root) {
        return;
    }
    const auto recorded = recordedSendingJob(*root);
    if (!recorded) {
        clearSendingJob(*root);
        return;
    }
    // A job of a folder that no list names is taken in now, not later with the others.
    jobList_->TakeInFolders(std::span(&recorded->jobID, 1), services_.now());
    CLocalJob* job = jobList_->GetObjectFromID(recorded->jobID);
    const bool stoppedForIt = sender_->GetStopFlag() == 1 && stopJobID_ == recorded->jobID;
    if (job != nullptr && jobList_->IsQueued(*job) && job->GetProblem() == JobProblem::kNone &&
        mayHavePrinted(*recorded) && !stoppedForIt &&
        !stopQueue(tell("%s", interruptedSendingReason(*job, *recorded).c_str()),
                   job->GetJobID())) {
        return;
    }
    clearSendingJob(*root);
}

void CAppMain::endJobWriting(CLocalJob& job, bool cancelled) {
    job.SetIsJobMake(0);
    job.CalculationFileSize();
    if (!cancelled) {
        return;
    }
    if (job.GetIsJobSend() == 1) {
        sender_->DeleteCurrentJob();
    } else if (jobList_->IsQueued(job)) {
        // Its "JobInfo" says it is cancelled: where its folder cannot leave the names of jobs,
        // a next start drops it all the same.
        job.LeaveJobNames();
        jobList_->DeleteJob(job.GetJobID());
        jobList_->SaveJobList(services_.now());
        jobLeftQueue(job);
    }
}

// A job whose "JobInfo" still says that it is being written was left unfinished by its writer: it
// stays listed as not whole until the person deletes it.
void CAppMain::endWritingWhenWriterGone(CLocalJob& job) {
    if (!job.IsWriterGone()) {
        return;
    }
    std::uint32_t state = 0;
    job.ReadJobStateFromInfo(&state);
    if (state == kIOSAgencyJobBeingWritten) {
        job.SetIsJobMake(0);
        job.CalculationFileSize();
        job.SetAside(JobProblem::kNotWhole);
        return;
    }
    endJobWriting(job, state != kIOSAgencyJobComplete);
}

// Listed first: ending a writing moves jobs between the lists.
void CAppMain::endAbandonedWritings() {
    for (CLocalJob* job : jobList_->JobsBeingWritten()) {
        endWritingWhenWriterGone(*job);
    }
}

void CAppMain::checkWriters() {
    const auto now = std::chrono::steady_clock::now();
    if (now < nextWriterCheck_) {
        return;
    }
    nextWriterCheck_ = now + kWriterCheckInterval;
    endAbandonedWritings();
}

// The program has no windows, so only the idle time decides.
void CAppMain::checkIdleQuit() {
    const double now = services_.now();
    if (jobList_->IsNecessityWait() || startWork_.Pending() || jobList_->IsSaveOwed()) {
        lastActive_ = now;
        return;
    }
    std::error_code error;
    const bool dialogOpen =
        std::filesystem::exists(cf::Folders::temporary() / kPlugInStateFile, error);
    const double limit = dialogOpen ? kIdleQuitWithDialogSeconds : idleQuitSeconds();
    if (now - lastActive_ > limit) {
        services_.requestTermination();
    }
}

bool CAppMain::shouldQuit() {
    if (jobList_->GetSendJob() == nullptr) {
        return true;
    }
    return services_.runQuitAlert(services_.localizedString("Alert_Info"),
                                  services_.localizedString("Alert_OK"),
                                  services_.localizedString("Alert_Cancel"));
}

bool CAppMain::takeInUnheldJobs() {
    removeLeftRemovedFolders();
    return jobList_->TakeInUnheldJobs(services_.now());
}

void CAppMain::removeLeftRemovedFolders() {
    if (const auto root = rootSpoolFolder()) {
        jobsender::removeLeftRemovedFolders(*root);
    }
}

bool CAppMain::stopQueue(std::string reason, std::uint32_t jobID) {
    sender_->StopCurrentJob();
    stopReason_ = std::move(reason);
    stopJobID_ = jobID;
    return SaveApplicationState();
}

void CAppMain::restartQueue() {
    sender_->RestertJob();
    stopReason_.clear();
    stopJobID_ = 0;
    SaveApplicationState();
    // The next job is taken at once, not at the next cycle, so that whoever restarted the queue
    // learns from the answer when it stops again at once (a spool folder that cannot record the
    // job's end).
    if (sender_->GetSendingJob() == nullptr) {
        takeNextJob();
    }
}

void CAppMain::jobLeftQueue(const CLocalJob& job) {
    if (recordKeptFor_ == job.GetJobID()) {
        recordKeptFor_ = 0;
    }
    if (sender_->GetStopFlag() == 0 || stopJobID_ == 0 || stopJobID_ != job.GetJobID()) {
        return;
    }
    stopQueue(
        formatted("job %u \"%s\", for which the queue was stopped, was deleted; restart the "
                  "queue to send the jobs",
                  job.GetJobID(), job.GetJobName()));
}

bool CAppMain::SaveApplicationState() {
    const auto root = rootSpoolFolder();
    return root && saveStoppedState(*root, {.stopped = sender_->GetStopFlag() == 1,
                                            .reason = stopReason_,
                                            .jobID = stopJobID_});
}

void CAppMain::LoadApplicationState() {
    const auto root = rootSpoolFolder();
    const auto state = root ? loadStoppedState(*root) : std::nullopt;
    if (!state) {
        return;
    }
    if (state->stopped) {
        sender_->StopCurrentJob();
        stopReason_ = state->reason;
        stopJobID_ = state->jobID;
    } else {
        sender_->RestertJob();
    }
}

}  // namespace jobsender
