// The reader side of the job-spooling framework: the job sender's way to the spool folders, to
// what a job's "JobInfo" records and to whether the job's writer is still at work.
#include <cstring>
#include <memory>
#include <mutex>
#include <vector>

#include "IOSProxyKit/ios_agency.h"
#include "cf/own_folder.h"
#include "cf/property_list.h"
#include "cf/value.h"
#include "jobsender_protocol/job_sender_events.h"
#include "spool_folder.h"

namespace {

/// A "JobInfo" is a small dictionary: the largest the writer makes, its name and comment each 255
/// bytes written as 5-byte references ("&amp;", "&#13;"), is under 3 KiB. Anything larger is not
/// one the writer made, and is not read: so what a job costs the list is bounded, whatever a file
/// put in the spool folder holds.
constexpr std::size_t kMaxJobInfoBytes = 8 * 1024;

int32_t copyFolder(const std::filesystem::path& folder, char* buffer) {
    const std::string& text = folder.native();
    if (text.size() >= kIOSAgencyPathBufferSize) {
        return kIOSAgencyErrParam;
    }
    std::memset(buffer, 0, kIOSAgencyPathBufferSize);
    std::memcpy(buffer, text.data(), text.size());
    return kIOSAgencyNoErr;
}

/// The bytes of the "JobInfo" last read, and the dictionary they hold. The job sender reads a
/// job's "JobInfo" several times in a row (its state, then its texts), and parsing a large one
/// costs far more than reading it: the same bytes are parsed once.
struct LastJobInfo {
    std::mutex mutex;
    std::vector<std::uint8_t> bytes;
    std::shared_ptr<const cf::Value> info = std::make_shared<const cf::Value>();
};

/// The dictionary of a "JobInfo" file, or a null value when it is missing, no regular file (a
/// link among them), too large or no dictionary.
std::shared_ptr<const cf::Value> readJobInfo(const char* jobInfo) {
    static LastJobInfo last;
    std::vector<std::uint8_t> bytes;
    if (spool::readJobFile(jobInfo, kMaxJobInfoBytes, bytes) != cf::FileReadStatus::Ok) {
        return std::make_shared<const cf::Value>();
    }
    const std::lock_guard lock(last.mutex);
    if (bytes != last.bytes) {
        cf::Value info;
        if (cf::readPropertyList(bytes, info) != cf::PlistStatus::Ok || !info.isDictionary()) {
            info = {};
        }
        last.bytes = std::move(bytes);
        last.info = std::make_shared<const cf::Value>(std::move(info));
    }
    return last.info;
}

/// An integer entry of the dictionary from 0 to `largest`.
std::optional<uint32_t> readCount(const cf::Value& info, const char* key, uint32_t largest) {
    const cf::Value* value = info.find(key);
    const auto number = value != nullptr ? value->integer() : std::nullopt;
    if (!number || *number < 0 || *number > static_cast<std::int64_t>(largest)) {
        return std::nullopt;
    }
    return static_cast<uint32_t>(*number);
}

}  // namespace

IOS_AGENCY_API int32_t IOS_Agency_GetRootSpoolFolder(char* folder) {
    if (folder == nullptr) {
        return kIOSAgencyErrParam;
    }
    const std::filesystem::path root = spool::rootSpoolFolder();
    spool::makeRootFolder(root);
    if (const int32_t copied = copyFolder(root, folder); copied != kIOSAgencyNoErr) {
        return copied;
    }
    return cf::whyNotOwnFolder(root).empty() ? kIOSAgencyNoErr : kIOSAgencyErrSpoolFolderRefused;
}

IOS_AGENCY_API int32_t IOS_Agency_GetSpoolFolder(uint32_t jobID, char* folder) {
    if (folder == nullptr) {
        return kIOSAgencyErrParam;
    }
    const auto job = spool::existingJobFolder(spool::rootSpoolFolder(), jobID);
    if (!job) {
        return kIOSAgencyErrNoJob;
    }
    return copyFolder(*job, folder);
}

IOS_AGENCY_API int32_t IOS_Agency_ReadJobFileState(uint32_t* state, const char* jobInfo) {
    if (state == nullptr || jobInfo == nullptr) {
        return kIOSAgencyErrParam;
    }
    const auto recorded = readCount(*readJobInfo(jobInfo), spool::kJobFileStateKey, UINT32_MAX);
    if (!recorded) {
        return kIOSAgencyErrIO;
    }
    *state = *recorded;
    return kIOSAgencyNoErr;
}

IOS_AGENCY_API int32_t IOS_Agency_ReadJobInfoFromFile(char* jobName, uint32_t* copies,
                                                      char* comment, const char* jobInfo) {
    if (jobName == nullptr || copies == nullptr || comment == nullptr || jobInfo == nullptr) {
        return kIOSAgencyErrParam;
    }
    const auto info = readJobInfo(jobInfo);
    const cf::Value* name = info->find(spool::kJobNameKey);
    const cf::Value* note = info->find(spool::kCommentKey);
    const auto count = readCount(*info, spool::kCopiesKey, kIOSAgencyMaxCopies);
    if (name == nullptr || !name->string() || note == nullptr || !note->string() || !count) {
        return kIOSAgencyErrIO;
    }
    jobsender::fillTextField(jobName, kIOSAgencyTextBufferSize, *name->string());
    jobsender::fillTextField(comment, kIOSAgencyTextBufferSize, *note->string());
    *copies = *count;
    return kIOSAgencyNoErr;
}

IOS_AGENCY_API int32_t IOS_Agency_ReadSingleJob(uint32_t* singleJob, const char* jobInfo) {
    if (singleJob == nullptr || jobInfo == nullptr) {
        return kIOSAgencyErrParam;
    }
    const auto info = readJobInfo(jobInfo);
    const cf::Value* single = info->find(spool::kSingleJobKey);
    const auto flag = single != nullptr ? single->boolean() : std::nullopt;
    if (!flag) {
        return kIOSAgencyErrIO;
    }
    *singleJob = *flag ? 1 : 0;
    return kIOSAgencyNoErr;
}

IOS_AGENCY_API int32_t IOS_Agency_ReadJobWriter(uint32_t* writer, const char* spoolFolder) {
    if (writer == nullptr || spoolFolder == nullptr) {
        return kIOSAgencyErrParam;
    }
    switch (spool::jobWriter(spoolFolder)) {
        case spool::JobWriter::kWriting:
            *writer = kIOSAgencyWriterWriting;
            break;
        case spool::JobWriter::kGone:
            *writer = kIOSAgencyWriterGone;
            break;
        case spool::JobWriter::kUnknown:
            *writer = kIOSAgencyWriterUnknown;
            break;
    }
    return kIOSAgencyNoErr;
}
