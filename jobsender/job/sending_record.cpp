// The record of the job being sent.
#include "job/sending_record.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <vector>

#include "bytes/byte_order.h"
#include "cf/file_replace.h"
#include "cf/open_folder.h"
#include "cf/regular_file.h"
#include "job/local_job.h"
#include "job/tell.h"
#include "spool_folder.h"

namespace jobsender {
namespace {

constexpr std::size_t kRecordBytes = 8;
constexpr std::size_t kCopyAt = 4;

}  // namespace

bool recordSendingJob(const std::filesystem::path& root, const SendingJob& sending) {
    const spool::RootLock lock(root);
    if (!lock.locked()) {
        return false;
    }
    std::uint8_t bytes[kRecordBytes];
    bytes::storeBE32(bytes, sending.jobID);
    bytes::storeBE32(bytes + kCopyAt, sending.copy);
    return cf::replaceFile(root / kSendingJobFile, bytes);
}

std::optional<SendingJob> recordedSendingJob(const std::filesystem::path& root) {
    std::vector<std::uint8_t> bytes;
    if (spool::readJobFile(root / kSendingJobFile, kRecordBytes, bytes) != cf::FileReadStatus::Ok ||
        bytes.size() != kRecordBytes) {
        return std::nullopt;
    }
    return SendingJob{.jobID = bytes::loadBE32(bytes.data()),
                      .copy = bytes::loadBE32(bytes.data() + kCopyAt)};
}

// The removal is made durable as the record was: a record that came back after a crash of the
// machine would hold a job that was sent and recorded as done.
bool clearSendingJob(const std::filesystem::path& root) {
    const spool::RootLock lock(root);
    const cf::OpenFolder folder(root);
    if (!lock.locked() || !folder.isOpen()) {
        return false;
    }
    if (::unlinkat(folder.descriptor(), kSendingJobFile, 0) != 0) {
        return errno == ENOENT;
    }
    ::fsync(folder.descriptor());
    return true;
}

std::string interruptedSendingReason(CLocalJob& job, const SendingJob& sending) {
    const std::string printer(fieldText(job.GetPrinterName(), kTextFieldBytes));
    std::uint32_t single = 0;
    job.ReadSingleJobFlagFromInfo(&single);
    const bool copyKnown =
        single == 0 && job.GetCopies() > 1 && sending.copy >= 1 && sending.copy <= job.GetCopies();
    const std::string copy =
        copyKnown ? formatted(" (copy %u of %u)", sending.copy, job.GetCopies()) : std::string();
    return formatted(
        "job %u \"%s\" was being sent to %s when the job sender ended%s: the printer "
        "may have printed it; delete it if it did, or restart the queue to send it "
        "again",
        job.GetJobID(), job.GetJobName(), printer.empty() ? "its printer" : printer.c_str(),
        copy.c_str());
}

}  // namespace jobsender
