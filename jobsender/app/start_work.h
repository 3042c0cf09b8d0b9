// What the job sender has to do when it starts beyond loading its queue, done a slice at a time
// between the events it answers, so that however much a crash left behind, a print that arrives
// meanwhile is answered at once: taking in the jobs of the folders that no list names, and
// removing the folders that job senders before it renamed out of the names of jobs and left.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "job/job_list.h"

namespace jobsender {

/// How long one slice of the start's work may take before the program answers its events again.
inline constexpr std::chrono::milliseconds kStartWorkSlice{20};
/// Folders taken in under one hold of the spool folder's lock.
inline constexpr std::size_t kFoldersTakenInAtOnce = 16;

class StartWork {
  public:
    StartWork() = default;
    /// The work that the spool folder `root` holds: the job folders `unlisted` that no list names,
    /// lowest id first, and the removed folders that are there now.
    StartWork(const std::filesystem::path& root, std::vector<std::uint32_t> unlisted);

    /// True while work is left.
    bool Pending() const { return nextFolder_ < unlisted_.size() || !removed_.empty(); }
    /// Does the work for one slice: takes in the jobs of the next unlisted folders into `jobs`
    /// (`now` for the time-out of jobs being written), then removes the next removed folders.
    void Step(CJobList& jobs, double now);

  private:
    std::filesystem::path root_;
    std::vector<std::uint32_t> unlisted_;
    std::size_t nextFolder_ = 0;
    std::vector<std::string> removed_;  ///< names, the next to remove last
};

}  // namespace jobsender
