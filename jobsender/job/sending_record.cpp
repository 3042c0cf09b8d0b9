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

}  // namespace jobsender
