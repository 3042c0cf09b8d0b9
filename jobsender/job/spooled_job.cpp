// Reading a job of "JobList" from its spool folder.
#include "job/spooled_job.h"

#include <algorithm>
#include <filesystem>
#include <unordered_set>

#include "IOSProxyKit/ios_agency.h"
#include "cf/open_folder.h"
#include "spool_folder.h"

namespace jobsender {

std::optional<std::filesystem::path> jobFolderOf(std::uint32_t id) {
    char folder[kIOSAgencyPathBufferSize] = {};
    if (IOS_Agency_GetSpoolFolder(id, folder) != kIOSAgencyNoErr) {
        return std::nullopt;
    }
    return std::filesystem::path(fieldText(folder, sizeof(folder)));
}

namespace {

// A folder without "JobInfo" is one whose writer is making it, or one that its writer left as
// it died. The writer locks its job before it puts anything in the folder; only the instant
// between the folder's making and its lock, for a writer that could not have the spool folder's
// lock, leaves a folder without either, so such a folder is a job only once it is older than that.
bool isFolderLeftUnmade(const std::filesystem::path& folder, double now) {
    const cf::OpenFolder open(folder);
    const auto lock = open.entry(spool::kJobWriterLockFile);
    if (lock) {
        return spool::jobWriter(folder) != spool::JobWriter::kWriting;
    }
    const auto self = open.isOpen() ? open.entry(".") : std::nullopt;
    const double made = self ? static_cast<double>(self->st_mtim.tv_sec) : now;
    return now - made > kFolderMakingSeconds;
}

}  // namespace

std::optional<LoadedJob> loadSpooledJob(std::uint32_t id, double now) {
    const auto folder = jobFolderOf(id);
    if (!folder) {
        return std::nullopt;
    }
    if (!cf::OpenFolder(*folder).entry(kJobInfoFile)) {
        if (!isFolderLeftUnmade(*folder, now)) {
            return std::nullopt;
        }
        LoadedJob unmade{std::make_unique<CLocalJob>(id)};
        unmade.job->SetAside(JobProblem::kNotWhole);
        return unmade;
    }
    std::uint32_t state = 0;
    const bool stateRead =
        IOS_Agency_ReadJobFileState(&state, (*folder / kJobInfoFile).c_str()) == kIOSAgencyNoErr;
    LoadedJob loaded{std::make_unique<CLocalJob>(id)};
    if (stateRead && state == kIOSAgencyJobBeingWritten) {
        loaded.job->SetIsJobMake(1);
        if (!loaded.job->IsWriterGone()) {
            loaded.job->JobTimeOutCheck(now);
            return loaded;
        }
        // Its writer ended before the job was whole: the job stays listed as such until the
        // person deletes it.
        loaded.job->SetIsJobMake(0);
        loaded.job->SetAside(JobProblem::kNotWhole);
    }
    loaded.job->CalculationFileSize();
    if (!stateRead) {
        loaded.job->SetAside(JobProblem::kNoJobInformation);
    } else if (state != kIOSAgencyJobBeingWritten) {
        loaded.cancelled = state != kIOSAgencyJobComplete;
    }
    return loaded;
}

std::vector<std::uint32_t> unlistedJobFolders(const std::filesystem::path& root,
                                              const std::vector<std::uint32_t>& listed) {
    const std::unordered_set<std::uint32_t> named(listed.begin(), listed.end());
    std::vector<std::uint32_t> unlisted;
    for (const std::string& name : cf::OpenFolder(root).entryNames()) {
        if (const auto id = spool::jobIdOfFolderName(name); id && !named.contains(*id)) {
            unlisted.push_back(*id);
        }
    }
    std::sort(unlisted.begin(), unlisted.end());
    return unlisted;
}

}  // namespace jobsender
