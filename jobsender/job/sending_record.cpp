// The record of the job being sent.
#include "job/sending_record.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <span>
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

/// A record without its stage, as earlier job senders wrote it, and one with it.
constexpr std::size_t kRecordWithoutStageBytes = 8;
constexpr std::size_t kRecordBytes = 12;
constexpr std::size_t kCopyAt = 4;
constexpr std::size_t kStageAt = 8;

/// The copies that went whole before copy `copy`, as a clause.
std::string copiesPrintedWhole(std::uint32_t copy) {
    const std::uint32_t whole = copy - 1;
    if (whole == 0) {
        return "no copy printed whole yet";
    }
    return whole == 1 ? std::string("copy 1 printed whole")
                      : formatted("copies 1 to %u printed whole", whole);
}

/// Writes `bytes` over the record of `root` in place when it is a regular file of their size, and
/// when `durable`, makes the record and its name durable; false otherwise.
bool rewriteRecord(const std::filesystem::path& root, std::span<const std::uint8_t> bytes,
                   bool durable) {
    const cf::OpenFolder folder(root);
    const int record = folder.isOpen() ? ::openat(folder.descriptor(), kSendingJobFile,
                                                  O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC)
                                       : -1;
    struct stat status {};
    const bool rewritten =
        record >= 0 && ::fstat(record, &status) == 0 && S_ISREG(status.st_mode) &&
        static_cast<std::size_t>(status.st_size) == bytes.size() &&
        ::pwrite(record, bytes.data(), bytes.size(), 0) == static_cast<ssize_t>(bytes.size()) &&
        (!durable || (::fdatasync(record) == 0 && ::fsync(folder.descriptor()) == 0));
    if (record >= 0) {
        ::close(record);
    }
    return rewritten;
}

}  // namespace

// Only the job sender that holds the spool folder's job-sender lock writes the record: no other
// lock is needed, and none that a print holds can keep the job sender waiting. A record that is
// there already is brought up to date in the room it has: a spool disk that filled up since the
// copy was about to open never keeps the record from following the copy once its device job is
// open (the device job would be closed empty). Any other is replaced whole.
//
// Only a copy's sending needs the record on the disk before it goes on: the record and its name
// are made durable then, before any of the copy's bytes leave. A copy about to open is left for
// the system to write: a crash of the machine that loses it (a cut record reads as none) brings
// back the record before it, or none, and either errs on the safe side, since nothing of the copy
// had left.
bool recordSendingJob(const std::filesystem::path& root, const SendingJob& sending) {
    std::uint8_t bytes[kRecordBytes];
    bytes::storeBE32(bytes, sending.jobID);
    bytes::storeBE32(bytes + kCopyAt, sending.copy);
    bytes::storeBE32(bytes + kStageAt, static_cast<std::uint32_t>(sending.stage));
    const bool durable = sending.stage == CopyStage::kSending;
    return rewriteRecord(root, bytes, durable) ||
           cf::replaceFile(root / kSendingJobFile, bytes,
                           durable ? cf::ReplaceSync::kFileAndName : cf::ReplaceSync::kNothing);
}

std::optional<SendingJob> recordedSendingJob(const std::filesystem::path& root) {
    std::vector<std::uint8_t> bytes;
    if (spool::readJobFile(root / kSendingJobFile, kRecordBytes, bytes) != cf::FileReadStatus::Ok ||
        (bytes.size() != kRecordBytes && bytes.size() != kRecordWithoutStageBytes)) {
        return std::nullopt;
    }
    SendingJob sending{.jobID = bytes::loadBE32(bytes.data()),
                       .copy = bytes::loadBE32(bytes.data() + kCopyAt)};
    if (bytes.size() == kRecordBytes) {
        const std::uint32_t stage = bytes::loadBE32(bytes.data() + kStageAt);
        if (stage > static_cast<std::uint32_t>(CopyStage::kSending)) {
            return std::nullopt;
        }
        sending.stage = static_cast<CopyStage>(stage);
    }
    if (sending.copy == 0) {
        return std::nullopt;
    }
    return sending;
}

// The removal is made durable as the record was: a record that came back after a crash of the
// machine would hold a job that was sent and recorded as done. The record of a job whose folder
// left the names of jobs durably may come back harmlessly: a start finds no job of its id (no job
// is given an id that one had before) and removes it.
bool clearSendingJob(const std::filesystem::path& root, RecordRemoval removal) {
    const cf::OpenFolder folder(root);
    if (!folder.isOpen()) {
        return false;
    }
    if (::unlinkat(folder.descriptor(), kSendingJobFile, 0) != 0) {
        return errno == ENOENT;
    }
    if (removal == RecordRemoval::kSynced) {
        ::fsync(folder.descriptor());
    }
    return true;
}

bool mayHavePrinted(const SendingJob& sending) {
    return sending.stage == CopyStage::kSending || sending.copy > 1;
}

// A job sent as one stream, whatever its copies, has no copies to tell apart.
std::string interruptedSendingReason(CLocalJob& job, const SendingJob& sending) {
    const std::string printer(fieldText(job.GetPrinterName(), kTextFieldBytes));
    const std::uint32_t copies = job.GetCopies();
    const std::string ended =
        formatted("job %u \"%s\" was being sent to %s when the job sender ended", job.GetJobID(),
                  job.GetJobName(), printer.empty() ? "its printer" : printer.c_str());
    if (job.IsSentOnce() || sending.copy > copies) {
        return ended +
               ": the printer may have printed it; delete it if it did, or restart the queue to "
               "send it again";
    }
    const std::string restart = formatted("restart sends all %u copies again", copies);
    if (sending.stage == CopyStage::kAboutToOpen) {
        return ended + formatted(
                           ", before copy %u of %u (%s, copy %u not begun): delete the job "
                           "if those copies are enough, or restart the queue: %s",
                           sending.copy, copies, copiesPrintedWhole(sending.copy).c_str(),
                           sending.copy, restart.c_str());
    }
    return ended + formatted(
                       ", in copy %u of %u (%s): the printer may have printed copy %u in part "
                       "or whole; delete the job if what was printed is enough, or restart "
                       "the queue: %s",
                       sending.copy, copies, copiesPrintedWhole(sending.copy).c_str(), sending.copy,
                       restart.c_str());
}

}  // namespace jobsender
