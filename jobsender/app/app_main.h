// The job sender's application object: it installs the event handlers, keeps the job list and
// the sender, runs one cycle of the processing loop at a time, keeps the stopped state and why the
// queue was stopped in the root spool folder (app/stopped_state.h), and asks to terminate when it
// has had nothing to do for a while.
//
// Everything runs on the program's one thread: events are handled between cycles, never during
// one. The handlers answer with no error whatever happened inside.
#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "app/app_services.h"
#include "app/start_work.h"
#include "app/stopped_state.h"
#include "events/event_dispatcher.h"
#include "job/job_list.h"
#include "send/job_send_qdxa.h"

namespace jobsender {

/// Idle time before the program quits, and while the print plug-in's dialog is open (its marker
/// file ".PlugInState" is in the temporary folder).
inline constexpr double kIdleQuitSeconds = 10;
inline constexpr double kIdleQuitWithDialogSeconds = 180;
/// A shorter idle time, in seconds, for tests that run the whole program and wait for it to quit;
/// a value that is no shorter, or no number, keeps kIdleQuitSeconds.
inline constexpr const char* kIdleQuitVariable = "STRATOLINE_JOBSENDER_IDLE_QUIT";
inline constexpr const char* kPlugInStateFile = ".PlugInState";
/// Time between two time-out scans of the queue.
inline constexpr double kTimeOutScanSeconds = 60;
/// Time between two looks at whether the writers of the jobs being written are still at work.
inline constexpr std::chrono::milliseconds kWriterCheckInterval{100};
/// Pause before the next cycle when there is no job, or the last step was put off.
inline constexpr std::chrono::milliseconds kIdleCycle{100};
/// Why the queue is stopped when a process asked for it.
inline constexpr const char* kStoppedOnRequest = "stopped on request; restart it to send the jobs";

class CAppMain {
  public:
    /// Installs the handlers in `dispatcher` (a failing one ends the installation), makes the job
    /// list and the sender, loads the job list and the application state.
    CAppMain(events::EventDispatcher& dispatcher, AppServices& services);
    /// Destroys the sender (an open device job is closed as cancelled), then the job list.
    virtual ~CAppMain();
    CAppMain(const CAppMain&) = delete;
    CAppMain& operator=(const CAppMain&) = delete;

    /// One cycle of the processing loop, with a slice of the work left from the start; the time
    /// until the next.
    std::chrono::milliseconds JobProcessing();
    /// True when the application may terminate: the queue is empty, or the user confirmed.
    bool shouldQuit();
    /// Takes in, before the program quits, the jobs of the spool folder that it does not hold
    /// (CJobList::TakeInUnheldJobs); true when it took in any, and so is not to quit. What is
    /// left of removed job folders goes first.
    bool takeInUnheldJobs();

    /// From now on the spool folder is left as it is, also when the object is destroyed: it is
    /// no longer the one this program serves.
    void leaveSpoolFolderAlone() { spoolFolderLeft_ = true; }

    /// A descriptor that polls readable once the sender's device call under way has come back:
    /// the next cycle is due then. -1 when there is none.
    int deviceCallDescriptor() const { return qdxaSender_->GetCallDescriptor(); }
    /// Before the program ends while it serves the spool folder: the sender gives its device call
    /// under way up, but for the close of a copy whose bytes were all handed to the printer, which
    /// may finish within a short wait, and a cycle takes what the call answers, so that a copy
    /// whose close went through meanwhile is recorded as sent. True while the sender has such work
    /// left.
    bool endSendingCycle();

    CJobList& jobList() { return *jobList_; }
    CJobSend& sender() { return *sender_; }

  private:
    static std::int32_t OpenApplication(const events::Event&, events::Event&, void*);
    static std::int32_t Quit(const events::Event&, events::Event&, void*);
    static std::int32_t NewJob(const events::Event&, events::Event&, void*);
    static std::int32_t JobEnd(const events::Event&, events::Event&, void*);
    static std::int32_t Stop(const events::Event&, events::Event&, void*);
    static std::int32_t Restart(const events::Event&, events::Event&, void*);
    static std::int32_t Delete(const events::Event&, events::Event&, void*);
    static std::int32_t GetInfo(const events::Event&, events::Event&, void*);

    /// Hands the sender the next job to send, when its end can be recorded in "JobList";
    /// otherwise stops the queue and tells why. The job handed, or null.
    CLocalJob* takeNextJob();
    /// Stops the queue for `reason`, which the job list shows until it runs again, and saves it;
    /// false when it could not be saved. `jobID`, when not 0, is the job that the reason is about.
    bool stopQueue(std::string reason, std::uint32_t jobID = 0);
    /// A job that has left the queue for good: when the queue is stopped for it, the reason says
    /// so from now on.
    void jobLeftQueue(const CLocalJob& job);
    /// Lets a job that is done (sent whole, or cancelled while it was sent) leave for good: its
    /// folder leaves the names of jobs, then "JobList" forgets it. Where the folder cannot leave,
    /// the queue stops with why.
    void retireFinishedJob(CLocalJob& job);
    /// Lets the queue run again, saves it, and hands the sender the next job when it has none.
    void restartQueue();
    void installHandlers(events::EventDispatcher& dispatcher);
    void handleOpenApplication(const events::Event& event);
    void handleNewJob(const events::Event& event);
    void handleJobEnd(const events::Event& event, events::Event& reply);
    /// The job being sent that `job`, handed off, waits behind in the queue; none when no other
    /// job is being sent, or `job` is not queued.
    std::optional<QueuedBehind> queuedBehind(const CLocalJob& job) const;
    void handleDelete(const events::Event& event, events::Event& reply);
    void replyJobInformation(events::Event& reply);
    void checkIdleQuit();
    /// Removes what a job sender that ended left of removed job folders (removed_folders.h).
    void removeLeftRemovedFolders();
    /// Records in the spool folder that copy `copy` of `job` has reached `stage`; where that cannot
    /// be recorded, stops the queue and tells why, and gives false.
    bool recordSending(CLocalJob& job, std::uint32_t copy, CopyStage stage);
    /// Removes the record of the job being sent once the sender has let the job go: its end is
    /// recorded, or nothing of it went out; a job let go unfinished once some of it went out
    /// keeps it while it stays queued (jobReleased). The removal is durable unless told.
    void forgetSendingOnceReleased(RecordRemoval removal = RecordRemoval::kSynced);
    /// The sender let `job` go, with `sent` of it gone out to its printer.
    void jobReleased(CLocalJob& job, const SentSoFar& sent);
    /// What of `job` went out to its printer, as a clause; empty when nothing did.
    std::string sentToPrinterOf(CLocalJob& job);
    /// At start: a job that the spool folder records as being sent, when the program before ended
    /// without warning and the printer may have printed some of it, stops the queue with why, so
    /// that it is not sent again unasked. A job set aside is never sent again: it stops nothing.
    void stopForInterruptedSending();
    /// The end of a job's writing: the job is complete, or else thrown away (its device job, when
    /// it is being sent, closed as cancelled).
    void endJobWriting(CLocalJob& job, bool cancelled);
    /// Ends the writing of a job whose writer is gone, as its "JobInfo" says: complete, or else
    /// cancelled, so that what a writer that died left is never sent as a job and never holds
    /// the queue.
    void endWritingWhenWriterGone(CLocalJob& job);
    /// endWritingWhenWriterGone for every job being written.
    void endAbandonedWritings();
    /// endAbandonedWritings, at most once in kWriterCheckInterval.
    void checkWriters();

    bool SaveApplicationState();
    void LoadApplicationState();

    AppServices& services_;
    std::unique_ptr<CJobList> jobList_;
    CJobSend* sender_ = nullptr;
    double lastActive_ = 0;
    double lastTimeOutScan_ = 0;
    std::string stopReason_;
    /// The job that the stop reason is about; 0 when none.
    std::uint32_t stopJobID_ = 0;
    /// The spool folder records a job as being sent by this program.
    bool sendingRecorded_ = false;
    /// The job that this program last recorded as being sent; 0 when none.
    std::uint32_t recordedJob_ = 0;
    /// The job whose record stays though the sender let it go: some of it went out, and it was
    /// neither done nor deleted. 0 when none.
    std::uint32_t recordKeptFor_ = 0;
    std::chrono::steady_clock::time_point nextWriterCheck_{};
    bool spoolFolderLeft_ = false;
    std::unique_ptr<CJobSendQDXA> qdxaSender_;
    /// What is left of the work at start, done a slice in each cycle.
    StartWork startWork_;
};

}  // namespace jobsender
