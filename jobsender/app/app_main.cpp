// The application object: its life, the processing loop, the idle quit, the quit confirmation
// and the stopped state.
#include "app/app_main.h"

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>

#include "IOSProxyKit/ios_agency.h"
#include "cf/folders.h"
#include "job/removed_folders.h"
#include "job/sending_record.h"
#include "job/tell.h"

namespace jobsender {
namespace {

std::optional<std::filesystem::path> rootSpoolFolder() {
    char root[kIOSAgencyPathBufferSize] = {};
    if (IOS_Agency_GetRootSpoolFolder(root) != kIOSAgencyNoErr) {
        return std::nullopt;
    }
    return std::filesystem::path(fieldText(root, sizeof(root)));
}

/// The root spool folder as a message names it.
std::string spoolFolderName() {
    return rootSpoolFolder().value_or("(none)").string();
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
    qdxaSender_->SetCopyOpened(
        [this](CLocalJob& job, std::uint32_t copy) { return recordSending(job, copy); });
    sender_ = qdxaSender_.get();
    const double now = services_.now();
    jobList_->LoadJobList(now);
    removeLeftRemovedFolders();
    endAbandonedWritings();
    LoadApplicationState();
    stopForInterruptedSending();
    lastActive_ = now;
    lastTimeOutScan_ = now;
}

// The sender closes an open device job as cancelled: the job is no longer being sent.
CAppMain::~CAppMain() {
    qdxaSender_.reset();
    if (sendingRecorded_ && !spoolFolderLeft_) {
        if (const auto root = rootSpoolFolder()) {
            clearSendingJob(*root);
        }
    }
    jobList_.reset();
}

std::chrono::milliseconds CAppMain::JobProcessing() {
    CLocalJob* job = sender_->GetSendingJob();
    if (sender_->GetStopFlag() == 0 && job == nullptr) {
        job = takeNextJob();
    }
    if (const std::int32_t failure = sender_->SendData(); failure != 0) {
        stopQueue(
            tell("job %u \"%s\" could not be sent, its printer failed (status %d): the queue is "
                 "stopped; restart it to send the job again",
                 job->GetJobID(), job->GetJobName(), failure));
    }
    // The job's data is awaited: a writer that died would keep it waiting for good.
    if (job != nullptr && job->GetIsJobSend() == 1 && sender_->GetWaitFlag() == 1) {
        endWritingWhenWriterGone(*job);
    }
    if (job != nullptr && job->GetIsJobFinish() == 1 && job->GetIsJobSend() == 0) {
        jobList_->DeleteJob(job->GetJobID());
        if (!jobList_->SaveJobList(services_.now())) {
            // The record of its sending stays: a next start finds the job still listed.
            sendingRecorded_ = false;
            stopQueue(tell(
                "job %u \"%s\" is done, but the spool folder %s cannot be written to record it: "
                "the queue is stopped, so that no job is sent twice",
                job->GetJobID(), job->GetJobName(), spoolFolderName().c_str()));
        }
    }
    forgetSendingOnceReleased();
    const double now = services_.now();
    jobList_->UpdateTrashJob(now);
    checkIdleQuit();
    if (now - lastTimeOutScan_ > kTimeOutScanSeconds) {
        endAbandonedWritings();
        jobList_->ForEachQueuedJob([now](CLocalJob& queued) { queued.JobTimeOutCheck(now); });
        lastTimeOutScan_ = now;
    }
    const bool atOnce = job != nullptr && sender_->GetWaitFlag() == 0;
    return atOnce ? std::chrono::milliseconds{0} : kIdleCycle;
}

// A job is sent only when its end can be recorded: one sent but still in "JobList" would be sent
// again by the next start of the program.
CLocalJob* CAppMain::takeNextJob() {
    CLocalJob* job = jobList_->NextJobToSend();
    if (job == nullptr) {
        return nullptr;
    }
    if (!jobList_->SaveJobList(services_.now())) {
        stopQueue(tell(
            "the spool folder %s cannot be written: a job sent now could not be recorded as sent "
            "and would be sent again, so the queue is stopped",
            spoolFolderName().c_str()));
        return nullptr;
    }
    if (job->GetJobType() != sender_->GetJobType()) {
        sender_ = qdxaSender_.get();
    }
    sender_->SetSendingJob(job);
    return job;
}

bool CAppMain::recordSending(CLocalJob& job, std::uint32_t copy) {
    const auto root = rootSpoolFolder();
    if (root && recordSendingJob(*root, {.jobID = job.GetJobID(), .copy = copy})) {
        sendingRecorded_ = true;
        return true;
    }
    stopQueue(
        tell("job %u \"%s\" is not sent: the spool folder %s cannot be written to record "
             "that it is being sent, and a job sender that ended in the middle of it would "
             "send it again; the queue is stopped",
             job.GetJobID(), job.GetJobName(), spoolFolderName().c_str()));
    return false;
}

// Tried again at every cycle while the record cannot be removed.
void CAppMain::forgetSendingOnceReleased() {
    if (!sendingRecorded_ || sender_->GetSendingJob() != nullptr) {
        return;
    }
    const auto root = rootSpoolFolder();
    sendingRecorded_ = !root || !clearSendingJob(*root);
}

// The record goes once the stop is saved: until then, each start finds it again. One that is no
// record goes at once.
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
    CLocalJob* job = jobList_->GetObjectFromID(recorded->jobID);
    if (job != nullptr && jobList_->IsQueued(*job) &&
        !stopQueue(tell("%s", interruptedSendingReason(*job, *recorded).c_str()))) {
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
    } else {
        jobList_->DeleteJob(job.GetJobID());
        jobList_->SaveJobList(services_.now());
    }
}

void CAppMain::endWritingWhenWriterGone(CLocalJob& job) {
    if (!job.IsWriterGone()) {
        return;
    }
    std::uint32_t state = 0;
    job.ReadJobStateFromInfo(&state);
    endJobWriting(job, state != kIOSAgencyJobComplete);
}

// Listed first: ending a writing moves jobs between the lists.
void CAppMain::endAbandonedWritings() {
    for (CLocalJob* job : jobList_->JobsBeingWritten()) {
        endWritingWhenWriterGone(*job);
    }
}

// The program has no windows, so only the idle time decides.
void CAppMain::checkIdleQuit() {
    const double now = services_.now();
    if (jobList_->IsNecessityWait()) {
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

bool CAppMain::stopQueue(std::string reason) {
    sender_->StopCurrentJob();
    stopReason_ = std::move(reason);
    return SaveApplicationState();
}

void CAppMain::restartQueue() {
    sender_->RestertJob();
    stopReason_.clear();
    SaveApplicationState();
    // The next job is taken at once, not at the next cycle, so that whoever restarted the queue
    // learns from the answer when it stops again at once (a spool folder that cannot record the
    // job's end).
    if (sender_->GetSendingJob() == nullptr) {
        takeNextJob();
    }
}

bool CAppMain::SaveApplicationState() {
    const auto root = rootSpoolFolder();
    return root &&
           saveStoppedState(*root, {.stopped = sender_->GetStopFlag() == 1, .reason = stopReason_});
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
    } else {
        sender_->RestertJob();
    }
}

}  // namespace jobsender
