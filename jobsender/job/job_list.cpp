// The job list: the queue, the trash, and "JobList".
#include "job/job_list.h"

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "IOSProxyKit/ios_agency.h"
#include "bytes/byte_order.h"
#include "cf/file_replace.h"
#include "cf/regular_file.h"
#include "job/spooled_job.h"

namespace jobsender {
namespace {

/// The spool folder's lock is tried once, never waited for.
constexpr std::chrono::milliseconds kNoLockWait{0};

std::optional<std::filesystem::path> rootFolder() {
    char root[kIOSAgencyPathBufferSize] = {};
    if (IOS_Agency_GetRootSpoolFolder(root) != kIOSAgencyNoErr) {
        return std::nullopt;
    }
    return std::filesystem::path(fieldText(root, sizeof(root)));
}

void deleteChain(CLocalJob* job) {
    while (job != nullptr) {
        CLocalJob* next = job->GetNextObj();
        delete job;
        job = next;
    }
}

}  // namespace

CJobList::~CJobList() {
    deleteChain(queueHead_);
    deleteChain(trashHead_);
}

bool CJobList::AddNewJob(std::uint32_t id, std::uint8_t making) {
    if (GetObjectFromID(id) != nullptr) {
        return false;
    }
    auto* job = new CLocalJob(id);
    job->SetIsJobMake(making);
    if (making == 0) {
        job->CalculationFileSize();
    }
    append(job);
    return true;
}

void CJobList::append(CLocalJob* job) {
    jobsByID_[job->GetJobID()] = job;
    job->SetNextObj(nullptr);
    if (queueTail_ != nullptr) {
        queueTail_->SetNextObj(job);
    } else {
        queueHead_ = job;
    }
    queueTail_ = job;
}

void CJobList::DeleteJob(std::uint32_t id) {
    CLocalJob* before = nullptr;
    CLocalJob* job = queueHead_;
    while (job != nullptr && job->GetJobID() != id) {
        before = job;
        job = job->GetNextObj();
    }
    if (job == nullptr) {
        return;
    }
    if (before != nullptr) {
        before->SetNextObj(job->GetNextObj());
    } else {
        queueHead_ = job->GetNextObj();
    }
    if (queueTail_ == job) {
        queueTail_ = before;
    }
    MoveToTrash(job);
}

void CJobList::MoveToTrash(CLocalJob* job) {
    jobsByID_[job->GetJobID()] = job;
    job->SetNextObj(trashHead_);
    trashHead_ = job;
}

CLocalJob* CJobList::GetObjectFromID(std::uint32_t id) const {
    const auto found = jobsByID_.find(id);
    return found != jobsByID_.end() ? found->second : nullptr;
}

CLocalJob* CJobList::NextJobToSend() {
    CLocalJob* job = queueHead_;
    while (job != nullptr && job->GetProblem() != JobProblem::kNone) {
        job->TellSetAside();
        job = job->GetNextObj();
    }
    return job;
}

void CJobList::UpdateTrashJob(double now) {
    CLocalJob* before = nullptr;
    CLocalJob* job = trashHead_;
    while (job != nullptr) {
        CLocalJob* next = job->GetNextObj();
        const bool inUse = job->GetIsJobMake() != 0 || job->GetIsJobSend() != 0;
        if (inUse || now < job->GetNextRemoval()) {
            before = job;
        } else if (job->DeleteSpoolFolder() || job->GetRemovalAttempts() + 1 >= kRemovalAttempts) {
            if (before != nullptr) {
                before->SetNextObj(next);
            } else {
                trashHead_ = next;
            }
            if (jobFolderOf(job->GetJobID())) {
                stayed_.insert(job->GetJobID());
            }
            jobsByID_.erase(job->GetJobID());
            delete job;
        } else {
            job->SetRemovalRetry(job->GetRemovalAttempts() + 1, now + kRemovalRetrySeconds);
            before = job;
        }
        job = next;
    }
}

// The lock is tried, never waited for: a print holding it owes the save to a later cycle.
SaveStatus CJobList::SaveJobList(double now) {
    const auto root = rootFolder();
    if (!root) {
        return SaveStatus::kFailed;
    }
    const spool::RootLock lock(*root, kNoLockWait);
    if (!lock.locked()) {
        saveOwed_ = saveOwed_ || lock.heldByAnother();
        return lock.heldByAnother() ? SaveStatus::kPutOff : SaveStatus::kFailed;
    }
    saveOwed_ = false;
    std::vector<std::uint8_t> listed;
    const bool read = spool::readJobListBytes(*root, listed) == cf::FileReadStatus::Ok;
    if (read) {
        takeInAll(spool::parseJobList(listed), now);
    }
    const std::vector<std::uint8_t> queued = queuedList();
    // A list that already holds the queue is left as it is: each job taken for sending saves
    // the list, which a job's end has just saved, and the same bytes again would only cost the
    // disk a sync.
    if (read && listed == queued) {
        return SaveStatus::kSaved;
    }
    return writeLocked(*root, queued) ? SaveStatus::kSaved : SaveStatus::kFailed;
}

void CJobList::SaveOwedJobList(double now) {
    if (saveOwed_) {
        SaveJobList(now);
    }
}

bool CJobList::LoadJobList(double now, std::vector<std::uint32_t>* unlisted) {
    const auto taken = takeInUnheld(now, unlisted);
    return taken && taken->listRead;
}

bool CJobList::TakeInUnheldJobs(double now) {
    const auto taken = takeInUnheld(now, nullptr);
    return taken && taken->jobs > 0;
}

std::size_t CJobList::TakeInFolders(std::span<const std::uint32_t> ids, double now) {
    const std::size_t taken = takeInAll(ids, now);
    if (taken > 0) {
        SaveJobList(now);
    }
    return taken;
}

// A "JobList" that is no regular file of a sane size is read as none: nothing is loaded and
// nothing written, so that a pipe or a device at its name never holds the program, and the job
// folders of a list too long to read are not taken for folders that no list names. The list is
// replaced whole by whoever writes it, so it is read without the lock.
std::optional<CJobList::TakenIn> CJobList::takeInUnheld(double now,
                                                        std::vector<std::uint32_t>* unlisted) {
    const auto root = rootFolder();
    if (!root) {
        return std::nullopt;
    }
    std::vector<std::uint32_t> listed;
    const cf::FileReadStatus read = spool::readJobListFile(*root, listed);
    if (read != cf::FileReadStatus::Ok && read != cf::FileReadStatus::Missing) {
        return std::nullopt;
    }
    std::vector<std::uint32_t> folders = unlistedJobFolders(*root, listed);
    TakenIn taken{.listRead = read == cf::FileReadStatus::Ok, .jobs = takeInAll(listed, now)};
    if (unlisted != nullptr) {
        *unlisted = std::move(folders);
    } else {
        taken.jobs += takeInAll(folders, now);
    }
    if (taken.listRead || taken.jobs > 0) {
        SaveJobList(now);
    }
    return taken;
}

// A job whose writing was cancelled goes straight to the trash, so that its folder is removed by
// the next clean-up.
bool CJobList::takeIn(std::uint32_t id, double now) {
    if (GetObjectFromID(id) != nullptr) {
        return false;
    }
    if (stayed_.contains(id)) {
        if (jobFolderOf(id)) {
            return false;
        }
        stayed_.erase(id);
    }
    auto loaded = loadSpooledJob(id, now);
    if (!loaded) {
        return false;
    }
    CLocalJob* job = loaded->job.release();
    if (loaded->cancelled) {
        MoveToTrash(job);
    } else {
        append(job);
    }
    return true;
}

std::size_t CJobList::takeInAll(std::span<const std::uint32_t> ids, double now) {
    std::size_t taken = 0;
    for (const std::uint32_t id : ids) {
        taken += takeIn(id, now) ? 1 : 0;
    }
    return taken;
}

// The list's content is flushed before its rename, so that a crash leaves the old list or the new
// one whole; the rename itself is not made durable here, since nothing is lost when a crash brings
// the old list back. A list of this program differs from the one before only by the jobs that it
// took in, whose folders a start takes in again, and by the jobs that left the queue: a job sent
// or deleted left the names of jobs first, durably (CLocalJob::LeaveJobNames), so the old list's
// id of it names no job; where one could not leave, the record of its sending stays and stops the
// queue for it at the next start, or its "JobInfo" says that its writing was cancelled, and the
// next start drops it. A print that adds a job to the list makes its own list durable.
bool CJobList::writeLocked(const std::filesystem::path& root,
                           const std::vector<std::uint8_t>& list) const {
    return cf::replaceFile(root / spool::kJobListFile, list, cf::ReplaceSync::kFileOnly);
}

std::vector<std::uint8_t> CJobList::queuedList() const {
    std::vector<std::uint8_t> bytes;
    bytes::ByteWriter out(bytes);
    ForEachQueuedJob([&](CLocalJob& job) { out.u32be(job.GetJobID()); });
    return bytes;
}

bool CJobList::IsQueued(const CLocalJob& job) const {
    for (const CLocalJob* queued = queueHead_; queued != nullptr; queued = queued->GetNextObj()) {
        if (queued == &job) {
            return true;
        }
    }
    return false;
}

void CJobList::ForEachQueuedJob(const std::function<void(CLocalJob&)>& visit) const {
    for (CLocalJob* job = queueHead_; job != nullptr; job = job->GetNextObj()) {
        visit(*job);
    }
}

std::vector<CLocalJob*> CJobList::JobsBeingWritten() const {
    std::vector<CLocalJob*> jobs;
    for (CLocalJob* head : {queueHead_, trashHead_}) {
        for (CLocalJob* job = head; job != nullptr; job = job->GetNextObj()) {
            if (job->GetIsJobMake() == 1) {
                jobs.push_back(job);
            }
        }
    }
    return jobs;
}

}  // namespace jobsender
