// The start's work, a slice at a time.
#include "app/start_work.h"

#include <algorithm>
#include <span>
#include <utility>

#include "cf/open_folder.h"
#include "job/removed_folders.h"

namespace jobsender {

// Keeps two backlogs and works them off until the slice's time is over: first the unlisted
// folders, in batches behind a moving index, then the removed ones. The clock is read only between
// items, so a slice can overrun by one batch or removal.
StartWork::StartWork(const std::filesystem::path& root, std::vector<std::uint32_t> unlisted)
    : root_(root), unlisted_(std::move(unlisted)), removed_(leftRemovedFolders(root)) {}

void StartWork::Step(CJobList& jobs, double now) {
    using Clock = std::chrono::steady_clock;
    const auto end = Clock::now() + kStartWorkSlice;
    while (nextFolder_ < unlisted_.size() && Clock::now() < end) {
        // 20 unlisted folders go as 16, then 4.
        const std::size_t count = std::min(kFoldersTakenInAtOnce, unlisted_.size() - nextFolder_);
        jobs.TakeInFolders(std::span(unlisted_).subspan(nextFolder_, count), now);
        nextFolder_ += count;
    }
    if (removed_.empty() || Clock::now() >= end) {
        return;
    }
    const cf::OpenFolder folder(root_);
    while (!removed_.empty() && Clock::now() < end) {
        removeJobFolder(folder, root_, removed_.back());
        removed_.pop_back();
    }
}

}  // namespace jobsender
