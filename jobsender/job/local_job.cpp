// A spooled job: what it reads at construction, its state and progress, its time-out and the
// removal of its spool folder.
#include "job/local_job.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>

#include "DovoCommonLib/ios_printer_address.h"
#include "IOSProxyKit/ios_agency.h"
#include "cf/open_folder.h"
#include "job/removed_folders.h"
#include "job/tell.h"

namespace jobsender {
namespace {

constexpr const char* kPrinterAddressFile = "printerAddress";
constexpr float kPercent = 100.0f;
/// What ReadJobStateFromInfo gives when there is no "JobInfo": neither being written nor complete.
constexpr std::uint32_t kNoJobInfoState = 2;

}  // namespace

const char* jobProblemText(JobProblem problem) {
    switch (problem) {
        case JobProblem::kNone:
            return "none";
        case JobProblem::kNoSpoolFolder:
            return "its spool folder is missing, or is a link";
        case JobProblem::kNoPrinterAddress:
            return "its printer address cannot be read";
        case JobProblem::kNoJobInformation:
            return "its job information cannot be read";
        case JobProblem::kUnreadableData:
            return "its data cannot be read";
        case JobProblem::kNoPacket:
            return "its data holds something other than job packets";
        case JobProblem::kCutPacket:
            return "its data ends in the middle of a packet";
        case JobProblem::kAbandoned:
            return "the print that wrote it left it unfinished";
        case JobProblem::kNotWhole:
            return "the print that wrote it ended before the job was whole";
    }
    return "it cannot be read";
}

JobEntry listEntryOf(CLocalJob& job) {
    return {.jobID = job.GetJobID(),
            .jobName = std::string(fieldText(job.GetJobName(), kTextFieldBytes)),
            .printerName = std::string(fieldText(job.GetPrinterName(), kTextFieldBytes)),
            .copies = job.GetCopies(),
            .comment = std::string(fieldText(job.GetComment(), kTextFieldBytes)),
            .state = job.GetState(),
            .progress = job.GetProgress(),
            .reason = job.GetProblem() != JobProblem::kNone
                          ? std::string("cannot be sent: ") + jobProblemText(job.GetProblem())
                          : job.GetWaitReason()};
}

CLocalJob::CLocalJob(std::uint32_t jobID) : jobID_(jobID) {
    char folder[kIOSAgencyPathBufferSize] = {};
    if (IOS_Agency_GetSpoolFolder(jobID, folder) != kIOSAgencyNoErr) {
        SetAside(JobProblem::kNoSpoolFolder);
        return;
    }
    spoolFolder_ = jobsender::fieldText(folder, sizeof(folder));
    if (!ReadPrinterAddress()) {
        SetAside(JobProblem::kNoPrinterAddress);
        return;
    }
    if (IOS_Agency_ReadJobInfoFromFile(jobName_, &copies_, comment_,
                                       spoolFile(kJobInfoFile).c_str()) != kIOSAgencyNoErr) {
        SetAside(JobProblem::kNoJobInformation);
        return;
    }
    jobName_[kTextFieldBytes - 1] = '\0';
    comment_[kTextFieldBytes - 1] = '\0';
    if (IOS_GetPrinterName(printerAddress_, printerName_) != kIOS_NoErr) {
        std::fill(std::begin(printerName_), std::end(printerName_), '\0');
    }
    printerName_[kTextFieldBytes - 1] = '\0';
}

CLocalJob::~CLocalJob() {
    CloseFile();
    IOS_PrinterAddressDispose(printerAddress_);
}

// The device library reads the file by its path: it is handed only a regular file, never a link.
bool CLocalJob::ReadPrinterAddress() {
    const auto address = spoolEntry(kPrinterAddressFile);
    if (!address || !S_ISREG(address->st_mode) ||
        IOS_ReadPrinterAddressFromFile(&printerAddress_, spoolFile(kPrinterAddressFile).c_str()) !=
            kIOS_NoErr) {
        printerAddress_ = nullptr;
        return false;
    }
    return true;
}

void CLocalJob::SetAside(JobProblem problem) {
    if (problem_ != JobProblem::kNone && problem != JobProblem::kNotWhole) {
        return;
    }
    problem_ = problem;
    jobFileState_ = kJobFileBroken;
}

void CLocalJob::TellSetAside() {
    if (problem_ == JobProblem::kNone || problemTold_) {
        return;
    }
    problemTold_ = true;
    const std::string_view name = fieldText(jobName_, sizeof(jobName_));
    tell("job %u \"%.*s\" cannot be sent and is set aside until it is deleted: %s", jobID_,
         static_cast<int>(name.size()), name.data(), jobProblemText(problem_));
}

std::uint32_t CLocalJob::GetState() {
    if (jobFileState_ != 0) {
        return kStateError;
    }
    if (isJobSend_ == 1 && waitReason_.empty()) {
        if (statusCode_ != 0) {
            return kStatePrinterStatus;
        }
        return isJobMake_ == 1 ? kStateSendingWritten : kStateSending;
    }
    return isJobMake_ == 1 ? kStateWritten : kStateWaiting;
}

// (S × 100 / F) / C + N × 100 / C in single precision, truncated; an empty file or no copies
// leave nothing to measure by, and the result never leaves 0 to 100. A job that waits has sent
// nothing of its current copy, whatever it has read ahead. The stream of a job whose printer makes
// the copies goes once: it counts as one copy, so that the job reaches 100 as its stream does.
std::int32_t CLocalJob::GetProgress() {
    if (isJobMake_ == 1) {
        return -1;
    }
    if (fileSize_ <= 0 || copies_ == 0) {
        return 0;
    }
    const float copies = IsSentOnce() ? 1.0f : static_cast<float>(copies_);
    const float sent = waitReason_.empty() ? static_cast<float>(sendSize_) : 0.0f;
    const float progress = (sent * kPercent / static_cast<float>(fileSize_)) / copies +
                           static_cast<float>(outputNum_) * kPercent / copies;
    return static_cast<std::int32_t>(std::clamp(std::trunc(progress), 0.0f, kPercent));
}

// The folder is removed from the root spool folder held open, with what is in it, never
// following a link: whatever is put at its name meanwhile, nothing outside the spool folder goes.
// It leaves the names of jobs first, so that a job sent or deleted is never taken in again, by
// this program or the next, whatever of its folder stays.
bool CLocalJob::DeleteSpoolFolder() {
    CloseFile();
    if (spoolFolder_.empty()) {
        return true;
    }
    LeaveJobNames();
    const std::filesystem::path folder(spoolFolder_);
    const cf::OpenFolder root(folder.parent_path());
    return root.isOpen() && removeJobFolder(root, folder.parent_path(), folder.filename());
}

// A folder that is gone already has left the names of jobs.
int CLocalJob::LeaveJobNames() {
    std::filesystem::path folder(spoolFolder_);
    if (spoolFolder_.empty() || folder.filename() != std::to_string(jobID_)) {
        return 0;
    }
    const cf::OpenFolder root(folder.parent_path());
    errno = 0;
    const auto renamed = root.isOpen() ? renameOutOfJobs(root, folder.filename()) : std::nullopt;
    if (!renamed) {
        return errno == ENOENT ? 0 : (errno != 0 ? errno : EIO);
    }
    folder.replace_filename(*renamed);
    spoolFolder_ = folder.string();
    return 0;
}

std::uint32_t CLocalJob::GetJobType() {
    return kJobTypeQDXA;
}

bool CLocalJob::ReadSingleJobFlagFromInfo(std::uint32_t* flag) {
    *flag = 0;
    if (!spoolEntry(kJobInfoFile)) {
        return false;
    }
    if (IOS_Agency_ReadSingleJob(flag, spoolFile(kJobInfoFile).c_str()) != kIOSAgencyNoErr) {
        *flag = 0;
    }
    return true;
}

bool CLocalJob::IsSentOnce() {
    if (copies_ <= 1) {
        return true;
    }
    if (!singleStream_) {
        std::uint32_t single = 0;
        ReadSingleJobFlagFromInfo(&single);
        singleStream_ = single != 0;
    }
    return *singleStream_;
}

bool CLocalJob::ReadJobStateFromInfo(std::uint32_t* state) {
    *state = kNoJobInfoState;
    if (!spoolEntry(kJobInfoFile)) {
        return false;
    }
    if (IOS_Agency_ReadJobFileState(state, spoolFile(kJobInfoFile).c_str()) != kIOSAgencyNoErr) {
        *state = kNoJobInfoState;
    }
    return true;
}

bool CLocalJob::IsWriterGone() {
    std::uint32_t writer = kIOSAgencyWriterUnknown;
    return isJobMake_ == 1 && !spoolFolder_.empty() &&
           IOS_Agency_ReadJobWriter(&writer, spoolFolder_.c_str()) == kIOSAgencyNoErr &&
           writer == kIOSAgencyWriterGone;
}

bool CLocalJob::JobTimeOutCheck(double now) {
    if (isJobMake_ != 1) {
        return true;
    }
    const auto data = spoolEntry(kJobDataFile);
    if (!data) {
        return false;
    }
    if (IsWriterGone()) {
        return true;
    }
    const double modified = static_cast<double>(data->st_mtim.tv_sec) +
                            static_cast<double>(data->st_mtim.tv_nsec) / 1e9;
    if (now - modified > kAbandonedAfterSeconds) {
        isJobMake_ = 0;
        SetAside(JobProblem::kAbandoned);
    }
    return true;
}

std::string CLocalJob::spoolFile(const char* name) const {
    return (std::filesystem::path(spoolFolder_) / name).string();
}

std::optional<struct stat> CLocalJob::spoolEntry(const char* name) const {
    if (spoolFolder_.empty()) {
        return std::nullopt;
    }
    return cf::OpenFolder(spoolFolder_).entry(name);
}

}  // namespace jobsender
