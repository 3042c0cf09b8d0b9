// The job sender's jobs: the queue, in the order the jobs were announced (its head is sent
// first), and the trash of jobs that left the queue and wait until nobody uses them. The queue's
// ids are kept in "JobList" in the root spool folder, so a restarted job sender finds its jobs.
//
// "JobList" is the spool folder's, not the job sender's alone: writers add their jobs to it, and
// may tell nobody (a writer that died, or one that could not reach the job sender). So the list
// is only ever replaced under the spool folder's lock, after the jobs that it names and this list
// does not hold are taken in; and no job leaves it but one that was sent or deleted. A job folder
// that no list names at all is taken in when the program starts and before it quits.
//
// The lock is only ever tried, never waited for: a print holds it while it makes its job, and a
// print held by a slow disk, or stopped, would hold the job sender's answers. Reading needs no
// lock (the list is replaced whole); a save that finds the lock held is owed, and made at a later
// cycle once the lock is free.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "job/local_job.h"
#include "spool_folder.h"

namespace jobsender {

/// Jobs a "JobList" holds at most; a longer file is no list this program wrote, and is read as
/// none.
inline constexpr std::size_t kMaxLoadedJobs = spool::kMaxJobListIds;

/// Tries at removing the spool folder of a job in the trash, and the pause between two.
inline constexpr int kRemovalAttempts = 5;
inline constexpr double kRemovalRetrySeconds = 60;

/// What became of a save of "JobList".
enum class SaveStatus {
    kSaved,
    kPutOff,  ///< another process holds the spool folder's lock: the save is owed until it is free
    kFailed,  ///< no root spool folder, or the file cannot be written: an earlier file stays whole
};

class CJobList {
  public:
    CJobList() = default;
    /// Destroys every job of both lists; their spool folders stay.
    ~CJobList();
    CJobList(const CJobList&) = delete;
    CJobList& operator=(const CJobList&) = delete;

    /// Appends a new job at the tail of the queue, being written when `making` is 1, else
    /// complete with its file size measured. False, and nothing added, when a job of that id is
    /// in the queue or the trash already.
    bool AddNewJob(std::uint32_t id, std::uint8_t making);
    /// Moves the first job of the queue with that id to the front of the trash; none, nothing.
    void DeleteJob(std::uint32_t id);
    /// Puts a job that is in neither list on the front of the trash; the list owns it from now
    /// on and destroys it, with its spool folder, once it is neither being written nor sent.
    void MoveToTrash(CLocalJob* job);
    /// The first job with that id in the queue, else in the trash, else null.
    CLocalJob* GetObjectFromID(std::uint32_t id) const;
    /// The head of the queue, or null.
    CLocalJob* GetSendJob() const { return queueHead_; }
    /// The first job of the queue that is not set aside, or null. Each job set aside that it
    /// passes over is told (CLocalJob::TellSetAside).
    CLocalJob* NextJobToSend();
    /// True while the queue or the trash holds a job.
    bool IsNecessityWait() const { return queueHead_ != nullptr || trashHead_ != nullptr; }
    /// Destroys every job of the trash that is neither being written nor being sent, with its
    /// spool folder. A folder that stays (its move to the trash failed or has not ended) keeps
    /// its job for another try kRemovalRetrySeconds after `now`, kRemovalAttempts times in all;
    /// one that stays under its job's name after that is never taken in again by this list.
    void UpdateTrashJob(double now);

    /// Under the spool folder's lock, when no other process holds it, takes in the jobs that
    /// "JobList" names and neither list holds (as LoadJobList loads them, `now` for the time-out
    /// of jobs being written), then replaces "JobList" with the queue's ids, unless it holds them
    /// already.
    SaveStatus SaveJobList(double now);
    /// Makes the save that a held lock put off, if one is owed and the lock is free now.
    void SaveOwedJobList(double now);
    /// True while a save waits for the spool folder's lock.
    bool IsSaveOwed() const { return saveOwed_; }
    /// Loads the jobs of "JobList" once at start (`now` for the time-out of jobs being written),
    /// then the jobs of the spool folders that no list names, and saves the list. With
    /// `unlisted`, those folders are not loaded: their ids go there, lowest first, for
    /// TakeInFolders to take in a few at a time. Skipped: an id seen before, and an id without a
    /// job in its spool folder (no folder, or no "JobInfo" in it), so that loading costs only what
    /// the jobs that exist cost; a job whose "JobInfo" cannot be read is kept, set aside; a job
    /// whose writing was cancelled goes to the trash. False when there is no root spool folder or
    /// no "JobList" that can be read: a regular file of kMaxLoadedJobs ids at most.
    bool LoadJobList(double now, std::vector<std::uint32_t>* unlisted = nullptr);
    /// Takes in the jobs of the folders `ids` that neither list holds, as LoadJobList does, and
    /// saves the list when it took any; how many it took.
    std::size_t TakeInFolders(std::span<const std::uint32_t> ids, double now);
    /// Loads, as LoadJobList, the jobs of "JobList" and of the spool folders that neither list
    /// holds, for a program about to quit, and saves the list. True when it took in any: the
    /// program then has jobs to send.
    bool TakeInUnheldJobs(double now);

    /// True when `job` is in the queue (not in the trash).
    bool IsQueued(const CLocalJob& job) const;
    /// Calls `visit` for every job of the queue, head first.
    void ForEachQueuedJob(const std::function<void(CLocalJob&)>& visit) const;
    /// The jobs of the queue, then of the trash, that are being written.
    std::vector<CLocalJob*> JobsBeingWritten() const;

  private:
    /// What takeInUnheld read and took in.
    struct TakenIn {
        bool listRead = false;  ///< "JobList" was read
        std::size_t jobs = 0;   ///< jobs taken in
    };

    void append(CLocalJob* job);
    /// LoadJobList's work: takes in the jobs of "JobList" and of the job folders it does not name
    /// (or gives those in `unlisted`), then saves the list when it was read or a job was taken in.
    /// None when there is no root spool folder, or "JobList" is there but no list.
    std::optional<TakenIn> takeInUnheld(double now, std::vector<std::uint32_t>* unlisted);
    /// Takes in job `id` as its spool folder holds it, unless a list holds it or its folder is
    /// one of a job that left; true when it did.
    bool takeIn(std::uint32_t id, double now);
    /// Takes in the jobs of `ids`; how many it took in.
    std::size_t takeInAll(std::span<const std::uint32_t> ids, double now);
    /// Replaces "JobList" in `root` with `list`, under the spool folder's lock.
    bool writeLocked(const std::filesystem::path& root,
                     const std::vector<std::uint8_t>& list) const;
    /// The bytes of a "JobList" of the queue's ids.
    std::vector<std::uint8_t> queuedList() const;

    CLocalJob* queueHead_ = nullptr;
    CLocalJob* queueTail_ = nullptr;
    CLocalJob* trashHead_ = nullptr;
    /// Every job of both lists by its id (ids are never in the lists twice), so that finding one
    /// costs the same however many there are.
    std::unordered_map<std::uint32_t, CLocalJob*> jobsByID_;
    /// Ids of jobs that left the trash while their folder stayed under the job's name: they were
    /// sent or deleted, and are never taken in again while that folder stands.
    std::unordered_set<std::uint32_t> stayed_;
    bool saveOwed_ = false;
};

}  // namespace jobsender
