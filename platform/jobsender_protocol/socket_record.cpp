// The record of the job sender's socket in its spool folder.
#include "jobsender_protocol/socket_record.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <string>
#include <vector>

#include "cf/file_replace.h"
#include "cf/open_folder.h"
#include "cf/own_folder.h"
#include "cf/regular_file.h"
#include "events/socket_folder.h"

namespace jobsender {

bool recordSocket(const std::filesystem::path& root, const std::filesystem::path& socket) {
    const std::string& text = socket.native();
    return cf::replaceFile(root / kSocketRecordFile,
                           {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()});
}

void removeSocketRecord(const std::filesystem::path& root) {
    const cf::OpenFolder folder(root);
    if (folder.isOpen()) {
        ::unlinkat(folder.descriptor(), kSocketRecordFile, 0);
    }
}

// A record of another user's is none: whoever could put it there could lead this user's
// programs to a socket of their choosing.
std::optional<std::filesystem::path> recordedSocket(const std::filesystem::path& root) {
    const cf::OpenFolder folder(root);
    const cf::RegularFile record(folder.descriptor(), kSocketRecordFile);
    std::vector<std::uint8_t> bytes;
    if (!folder.isOpen() || !record.isOpen() || record.owner() != ::geteuid() ||
        cf::readRegularFile(record, events::kMaxSocketPathBytes, bytes) != cf::FileReadStatus::Ok) {
        return std::nullopt;
    }
    const std::string text(bytes.begin(), bytes.end());
    const std::filesystem::path socket(text);
    if (text.find('\0') != std::string::npos || !socket.is_absolute() || !socket.has_filename() ||
        !cf::whyNotOwnFolder(socket.parent_path()).empty()) {
        return std::nullopt;
    }
    return socket;
}

}  // namespace jobsender
