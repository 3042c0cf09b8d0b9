// The spool folder's places, its locks and its job list.
#include "spool_folder.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>

#include "bytes/byte_order.h"
#include "cf/file_replace.h"
#include "cf/folders.h"
#include "cf/lock_file.h"
#include "cf/open_folder.h"

namespace spool {
namespace {

// An id takes four bytes, high byte first, both in the job list and in the last-id file, so a list
// of three ids is 12 bytes long. Changing this makes existing spool files unreadable.
constexpr std::size_t kIdBytes = 4;
constexpr const char* kSpoolUnderData = "Orvane/IOSProxyKit/Spool";

std::filesystem::path userDataFolder() {
    const char* data = std::getenv("XDG_DATA_HOME");
    // A relative value is passed over, since the spool folder would otherwise move with the
    // working directory of each process.
    if (data != nullptr && data[0] == '/') {
        return data;
    }
    return cf::Folders::home() / ".local/share";
}

}  // namespace

std::filesystem::path rootSpoolFolder() {
    const char* root = std::getenv(kRootVariable);
    if (root != nullptr && root[0] != '\0') {
        return root;
    }
    return userDataFolder() / kSpoolUnderData;
}

bool makeRootFolder(const std::filesystem::path& root) {
    constexpr mode_t kPrivateFolder = 0700;
    std::error_code error;
    if (root.has_parent_path()) {
        std::filesystem::create_directories(root.parent_path(), error);
    }
    // An existing folder is accepted, so two processes may make the root at the same moment. The
    // mode applies only to a folder made here; an existing one keeps its own. A failure to make
    // the parents shows up here too, as mkdir then fails.
    if (::mkdir(root.c_str(), kPrivateFolder) != 0 && errno != EEXIST) {
        return false;
    }
    return std::filesystem::is_directory(root, error);
}

std::filesystem::path jobFolder(const std::filesystem::path& root, std::uint32_t id) {
    return root / std::to_string(id);
}

std::optional<std::filesystem::path> existingJobFolder(const std::filesystem::path& root,
                                                       std::uint32_t id) {
    std::filesystem::path folder = jobFolder(root, id);
    std::error_code error;
    // symlink_status looks at the name itself, so a link to a folder is not a directory here. A
    // failed lookup also ends as no folder.
    if (!std::filesystem::is_directory(std::filesystem::symlink_status(folder, error))) {
        return std::nullopt;
    }
    return folder;
}

cf::FileReadStatus readJobFile(const std::filesystem::path& file, std::size_t largest,
                               std::vector<std::uint8_t>& out) {
    const cf::OpenFolder folder(file.parent_path());
    if (!folder.isOpen()) {
        return cf::FileReadStatus::Missing;
    }
    return cf::readRegularFile(folder.descriptor(), file.filename(), largest, out);
}

// Accepts just the spelling that jobFolder writes, so that one id has one folder name: "7" gives
// 7, while "007" and "0" give nothing.
std::optional<std::uint32_t> jobIdOfFolderName(const std::string& name) {
    constexpr std::size_t kMaxDigits = 10;
    if (name.empty() || name.size() > kMaxDigits || name[0] == '0' ||
        name.find_first_not_of("0123456789") != std::string::npos) {
        return std::nullopt;
    }
    const unsigned long long value = std::stoull(name);
    // Ten digits cannot overflow stoull but can exceed an id: "4294967296" gets this far and is
    // refused here.
    if (value > UINT32_MAX) {
        return std::nullopt;
    }
    return static_cast<std::uint32_t>(value);
}

namespace {

int openRoot(const std::filesystem::path& root) {
    return ::open(root.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC | O_NOFOLLOW);
}

}  // namespace

RootLock::RootLock(const std::filesystem::path& root, std::chrono::milliseconds wait)
    : descriptor_(openRoot(root)) {
    if (descriptor_ < 0) {
        error_ = errno;
    } else if (const int error = cf::lockWithin(descriptor_, wait); error != 0) {
        error_ = error;
        ::close(descriptor_);
        // The destructor closes what is not negative, so a closed descriptor must not stay here:
        // its number may by then belong to another file.
        descriptor_ = -1;
    }
}

RootLock::~RootLock() {
    if (descriptor_ >= 0) {
        ::close(descriptor_);  // releases the lock
    }
}

JobWriterLock::JobWriterLock(const std::filesystem::path& jobFolder)
    : file_(jobFolder / kJobWriterLockFile) {
    constexpr mode_t kPrivateFile = 0600;
    descriptor_ =
        ::open(file_.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, kPrivateFile);
    if (descriptor_ >= 0 && ::flock(descriptor_, LOCK_EX | LOCK_NB) != 0) {
        ::close(descriptor_);
        descriptor_ = -1;
    }
}

JobWriterLock::~JobWriterLock() {
    if (descriptor_ >= 0) {
        ::close(descriptor_);  // releases the lock
    }
}

// Unlike the destructor, which leaves the file for jobWriter to find unlocked (kGone), this
// removes it, and a later jobWriter answers kUnknown. The name goes before the lock does, so
// whoever opens the file by name finds it still locked or not at all.
void JobWriterLock::releaseFinal() {
    if (descriptor_ >= 0) {
        ::unlink(file_.c_str());
        ::close(descriptor_);
        descriptor_ = -1;
    }
}

// A shared lock is had only when no writer holds its exclusive one; it goes with the descriptor.
JobWriter jobWriter(const std::filesystem::path& jobFolder) {
    const cf::OpenFolder folder(jobFolder);
    cf::RegularFile lock(folder.descriptor(), kJobWriterLockFile);
    if (!folder.isOpen() || !lock.isOpen()) {
        return JobWriter::kUnknown;
    }
    const int descriptor = lock.release();
    JobWriter writer = JobWriter::kUnknown;
    // Shared, so that two readers asking at once do not take each other for a writer. An error
    // other than EWOULDBLOCK leaves the answer at kUnknown.
    if (::flock(descriptor, LOCK_SH | LOCK_NB) == 0) {
        writer = JobWriter::kGone;
    } else if (errno == EWOULDBLOCK) {
        writer = JobWriter::kWriting;
    }
    ::close(descriptor);
    return writer;
}

std::vector<std::uint32_t> parseJobList(std::span<const std::uint8_t> bytes) {
    std::vector<std::uint32_t> ids;
    // An incomplete id at the end is dropped: of 10 bytes, those at 0 and 4 are read, and 8 + 4 >
    // 10 ends the loop.
    for (std::size_t offset = 0; offset + kIdBytes <= bytes.size(); offset += kIdBytes) {
        ids.push_back(bytes::loadBE32(bytes.data() + offset));
    }
    return ids;
}

std::vector<std::uint8_t> encodeJobList(const std::vector<std::uint32_t>& ids) {
    std::vector<std::uint8_t> bytes(ids.size() * kIdBytes);
    for (std::size_t i = 0; i < ids.size(); ++i) {
        bytes::storeBE32(bytes.data() + i * kIdBytes, ids[i]);
    }
    return bytes;
}

cf::FileReadStatus readJobListBytes(const std::filesystem::path& root,
                                    std::vector<std::uint8_t>& bytes) {
    return readJobFile(root / kJobListFile, kMaxJobListIds * kIdBytes, bytes);
}

cf::FileReadStatus readJobListFile(const std::filesystem::path& root,
                                   std::vector<std::uint32_t>& ids) {
    std::vector<std::uint8_t> bytes;
    const cf::FileReadStatus status = readJobListBytes(root, bytes);
    // On any other status the caller's ids stay as they were.
    if (status == cf::FileReadStatus::Ok) {
        ids = parseJobList(bytes);
    }
    return status;
}

std::vector<std::uint32_t> readJobList(const std::filesystem::path& root) {
    std::vector<std::uint32_t> ids;
    // The status is dropped, so a missing or unreadable list looks like an empty one;
    // readJobListFile tells them apart.
    readJobListFile(root, ids);
    return ids;
}

// Writes the whole list and takes no lock itself. Adding an id means reading, changing and
// writing, so the caller has to keep other writers out throughout, or one of two ids added at once
// is lost.
bool writeJobList(const std::filesystem::path& root, const std::vector<std::uint32_t>& ids) {
    return cf::replaceFile(root / kJobListFile, encodeJobList(ids));
}

std::uint32_t lastGivenJobId(const std::filesystem::path& root) {
    std::vector<std::uint8_t> bytes;
    if (readJobFile(root / kLastJobIdFile, kIdBytes, bytes) != cf::FileReadStatus::Ok ||
        bytes.size() != kIdBytes) {
        return 0;
    }
    return bytes::loadBE32(bytes.data());
}

bool recordGivenJobId(const std::filesystem::path& root, std::uint32_t id) {
    std::uint8_t bytes[kIdBytes];
    bytes::storeBE32(bytes, id);
    return cf::replaceFile(root / kLastJobIdFile, bytes);
}

}  // namespace spool
