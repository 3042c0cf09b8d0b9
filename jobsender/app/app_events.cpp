// The event handlers of the application object and the job information reply.
#include <algorithm>

#include "app/app_main.h"
#include "app/event_handler_upp.h"
#include "job/tell.h"
#include "jobsender_protocol/job_sender_events.h"
#include "spool_folder.h"
#include "spool_write_failure.h"

namespace jobsender {
namespace {

using events::Event;

CAppMain* appOf(void* reference) {
    return static_cast<CAppMain*>(reference);
}

std::optional<std::span<const std::uint8_t>> directObject(const Event& event,
                                                          events::FourCharCode type) {
    return event.parameter(events::kKeyDirectObject, type);
}

}  // namespace

void CAppMain::installHandlers(events::EventDispatcher& dispatcher) {
    struct Installation {
        events::FourCharCode eventClass;
        events::FourCharCode eventId;
        events::EventHandler handler;
    };
    const Installation handlers[] = {
        {events::kClassCore, kEventOpenApplication, OpenApplication},
        {events::kClassCore, kEventQuit, Quit},
        {kClassJobSender, kEventNewJob, NewJob},
        {kClassJobSender, kEventJobEnd, JobEnd},
        {kClassJobSender, kEventStop, Stop},
        {kClassJobSender, kEventRestart, Restart},
        {kClassJobSender, kEventDelete, Delete},
        {kClassJobSender, kEventGetInfo, GetInfo},
    };
    for (const Installation& installation : handlers) {
        if (!dispatcher.installHandler(installation.eventClass, installation.eventId,
                                       IOS_Utl_NewAEEventHandlerUPP(installation.handler), this)) {
            break;
        }
    }
}

std::int32_t CAppMain::OpenApplication(const Event& event, Event&, void* reference) {
    if (reference != nullptr) {
        appOf(reference)->handleOpenApplication(event);
    }
    return 0;
}

std::int32_t CAppMain::Quit(const Event&, Event&, void* reference) {
    if (reference != nullptr) {
        appOf(reference)->services_.requestTermination();
    }
    return 0;
}

std::int32_t CAppMain::NewJob(const Event& event, Event&, void* reference) {
    if (reference != nullptr) {
        appOf(reference)->handleNewJob(event);
    }
    return 0;
}

std::int32_t CAppMain::JobEnd(const Event& event, Event& reply, void* reference) {
    if (reference != nullptr) {
        appOf(reference)->handleJobEnd(event, reply);
    }
    return 0;
}

std::int32_t CAppMain::Stop(const Event&, Event&, void* reference) {
    if (reference != nullptr) {
        appOf(reference)->stopQueue(kStoppedOnRequest);
    }
    return 0;
}

// The answer is the queue's list as the restart left it: running, or stopped again at once.
std::int32_t CAppMain::Restart(const Event&, Event& reply, void* reference) {
    if (reference != nullptr) {
        appOf(reference)->restartQueue();
        appOf(reference)->replyJobInformation(reply);
    }
    return 0;
}

std::int32_t CAppMain::Delete(const Event& event, Event& reply, void* reference) {
    if (reference != nullptr) {
        appOf(reference)->handleDelete(event, reply);
    }
    return 0;
}

std::int32_t CAppMain::GetInfo(const Event&, Event& reply, void* reference) {
    if (reference != nullptr) {
        appOf(reference)->replyJobInformation(reply);
    }
    return 0;
}

// Bit 0 stops the queue; else bit 1 restarts it.
void CAppMain::handleOpenApplication(const Event& event) {
    const auto value = directObject(event, events::kTypeLong);
    const auto flags = value ? readLong(*value) : std::nullopt;
    if (!flags) {
        return;
    }
    if ((*flags & kLaunchStopQueue) != 0) {
        stopQueue(kStoppedOnRequest);
    } else if ((*flags & kLaunchRestartQueue) != 0) {
        restartQueue();
    }
}

// A job already known (a job sender started by the writer finds the new job in "JobList"
// before the writer's announcement arrives) is not added twice.
void CAppMain::handleNewJob(const Event& event) {
    const auto value = directObject(event, kTypeNewJob);
    const auto id = value ? readJobId(*value) : std::nullopt;
    if (id && jobList_->AddNewJob(*id, 1)) {
        jobList_->SaveJobList(services_.now());
    }
}

// A job that ends complete is acknowledged to its writer, with whether it waits in a stopped
// queue, or behind the job being sent in a running one: the writer tells its user that the job is
// handed off only then. A job deleted while it was written (it is in the trash) is acknowledged
// as deleted, with what of it its printer was sent, also to a writer that ends it as cancelled on
// finding it deleted: its writer tells its user so.
void CAppMain::handleJobEnd(const Event& event, Event& reply) {
    const auto value = directObject(event, kTypeJobEnd);
    const auto end = value ? readJobEnd(*value) : std::nullopt;
    CLocalJob* job = end ? jobList_->GetObjectFromID(end->first) : nullptr;
    if (job == nullptr) {
        return;
    }
    const bool deleted = !jobList_->IsQueued(*job);
    // What the printer was sent is told of the job as its print left it.
    const std::string sentToPrinter = deleted ? sentToPrinterOf(*job) : std::string();
    endJobWriting(*job, end->second);
    if (!end->second || deleted) {
        const bool waits = !deleted && sender_->GetStopFlag() == 1;
        putJobAcknowledgement(reply, {.jobID = end->first,
                                      .stopped = waits,
                                      .stopReason = waits ? stopReason_ : std::string(),
                                      .deleted = deleted,
                                      .behind = waits ? std::nullopt : queuedBehind(*job),
                                      .sentToPrinter = sentToPrinter});
    }
}

std::optional<QueuedBehind> CAppMain::queuedBehind(const CLocalJob& job) const {
    CLocalJob* sending = sender_->GetSendingJob();
    if (sending == nullptr || sending == &job || !jobList_->IsQueued(job)) {
        return std::nullopt;
    }
    QueuedBehind behind{
        .jobID = sending->GetJobID(),
        .jobName = std::string(fieldText(sending->GetJobName(), kTextFieldBytes)),
        .printerName = std::string(fieldText(sending->GetPrinterName(), kTextFieldBytes))};
    // A job set aside is never sent: it keeps nobody waiting.
    bool reached = false;
    jobList_->ForEachQueuedJob([&](CLocalJob& queued) {
        reached = reached || &queued == &job;
        behind.jobsAhead += !reached && queued.GetProblem() == JobProblem::kNone ? 1 : 0;
    });
    return behind;
}

// A complete job some of which went out to its printer is only stopped, so that the person learns
// from the stop reason what the printer was sent; a second delete, once the sender released it,
// removes it. Any other job goes at once: one of which nothing went out (its device job, opening or
// open, closed as cancelled, the call under way given up), and one whose print still writes it,
// which is told at once, with what its printer was sent. A job leaves the names of jobs in the
// spool folder before it leaves the queue: from then on it never comes back, whatever becomes of
// this program or the writer. The answer tells which job that was, that the spool folder cannot
// record the delete and why, or that the queue holds none of that id (a job in the trash has left
// it already).
void CAppMain::handleDelete(const Event& event, Event& reply) {
    const auto value = directObject(event, kTypeDeleteJob);
    const auto id = value ? readJobId(*value) : std::nullopt;
    if (!id) {
        return;
    }
    CLocalJob* job = jobList_->GetObjectFromID(*id);
    DeleteAnswer answer;
    answer.jobID = *id;
    if (job != nullptr && jobList_->IsQueued(*job)) {
        answer.jobName = fieldText(job->GetJobName(), kTextFieldBytes);
        const bool sending = job->GetIsJobSend() == 1;
        if (sending && job->GetIsJobMake() == 0 && qdxaSender_->SentOfCurrentJob().AnythingOut()) {
            answer.outcome = DeleteOutcome::kStoppedToDelete;
            stopQueue(formatted("stopped to delete job %u \"%s\", which was being sent: delete it "
                                "again to remove it, then restart the queue",
                                job->GetJobID(), job->GetJobName()),
                      job->GetJobID());
        } else if (const int error = job->LeaveJobNames(); error != 0) {
            answer.outcome = DeleteOutcome::kNotDeleted;
            answer.notDeletedReason =
                spool::whyNotWritten(spool::rootSpoolFolder(), std::to_string(*id), error);
        } else {
            answer.outcome = DeleteOutcome::kDeleted;
            if (sending) {
                sender_->DeleteCurrentJob();
            }
            jobList_->DeleteJob(*id);
            jobList_->SaveJobList(services_.now());
            jobLeftQueue(*job);
        }
    }
    putDeleteAnswer(reply, answer);
}

// The first jobs of the queue, head (the job being sent) first. Polling the list keeps the
// program running.
void CAppMain::replyJobInformation(Event& reply) {
    endAbandonedWritings();
    JobListReply list;
    list.stopped = sender_->GetStopFlag() == 1;
    if (list.stopped) {
        list.stopReason = stopReason_;
    }
    jobList_->ForEachQueuedJob([&](CLocalJob& job) {
        if (list.jobs.size() == kMaxJobRecords) {
            return;
        }
        list.jobs.push_back(listEntryOf(job));
    });
    putJobList(reply, list);
    lastActive_ = services_.now();
}

}  // namespace jobsender
