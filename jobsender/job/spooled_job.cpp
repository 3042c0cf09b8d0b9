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

std::optional<LoadedJob> loadSpooledJob(std::uint32_t id, double now) {
    const auto folder = jobFolderOf(id);
    if (!folder || !cf::OpenFolder(*folder).entry(kJobInfoFile)) {
        return std::nullopt;
    }
    std::uint32_t state = 0;
    const bool stateRead =
        IOS_Agency_ReadJobFileState(&state, (*folder / kJobInfoFile).c_str()) == kIOSAgencyNoErr;
    LoadedJob loaded{std::make_unique<CLocalJob>(id)};
    if (stateRead && state == kIOSAgencyJobBeingWritten) {
        loaded.job->SetIsJobMake(1);
        loaded.job->JobTimeOutCheck(now);
        return loaded;
    }
    loaded.job->CalculationFileSize();
    if (!stateRead) {
        loaded.job->SetAside(JobProblem::kNoJobInformation);
    } else {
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
