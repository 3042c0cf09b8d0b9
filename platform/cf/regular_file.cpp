/*
 * Opens files for reading and hands out their bytes only when the opened thing is a regular file.
 * Both constructors pass their descriptor to adopt, which either keeps it and records size, link
 * count and owner, or leaves the object closed with a status telling why. The free functions build
 * on that: they check the object is open, compare its recorded size with the caller's limit, and
 * only then allocate and read. The destructor closes the descriptor unless release has handed it
 * over.
 */
#include "cf/regular_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace cf {

namespace {

// The next `count` bytes of the open `file` into `out`; `out` is untouched on a failure.
FileReadStatus readOpenFile(const RegularFile& file, std::size_t count,
                            std::vector<std::uint8_t>& out) {
    std::vector<std::uint8_t> bytes(count);
    if (!file.readExactly(bytes.data(), bytes.size())) {
        return FileReadStatus::Unreadable;
    }
    // Reading goes into a local buffer first, so a read that fails halfway leaves the caller's old
    // contents in place.
    out = std::move(bytes);
    return FileReadStatus::Ok;
}

}  // namespace

const char* fileReadStatusText(FileReadStatus status) {
    switch (status) {
        case FileReadStatus::Ok:
            return "read";
        case FileReadStatus::Missing:
            return "no such file";
        case FileReadStatus::NotRegular:
            return "not a regular file";
        case FileReadStatus::TooLarge:
            return "file too large";
        case FileReadStatus::Unreadable:
            return "cannot be read";
    }
    return "cannot be read";
}

RegularFile::RegularFile(const std::filesystem::path& path) {
    // Without O_NONBLOCK, opening a pipe that has no writer would wait for one. O_NOCTTY keeps a
    // terminal at the path from becoming the controlling one.
    adopt(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
}

RegularFile::RegularFile(int folder, const std::filesystem::path& name) {
    adopt(
        ::openat(folder, name.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC | O_NOFOLLOW));
}

// Keeps `descriptor`, the result of an open, when it is a regular file.
void RegularFile::adopt(int descriptor) {
    if (descriptor < 0) {
        // ENOTDIR counts as missing too: a part of the path before the last is no folder, so
        // nothing can be at the name.
        status_ = errno == ENOENT || errno == ENOTDIR ? FileReadStatus::Missing
                  : errno == ENXIO                    ? FileReadStatus::NotRegular  // a socket
                  : errno == ELOOP ? FileReadStatus::NotRegular  // a link not followed, or a loop
                                   : FileReadStatus::Unreadable;
        return;
    }
    struct stat info {};
    // The check asks the open descriptor, not the path, so the file checked is the one read even
    // if the name is replaced meanwhile.
    if (::fstat(descriptor, &info) != 0 || !S_ISREG(info.st_mode)) {
        status_ = FileReadStatus::NotRegular;
        ::close(descriptor);
        return;
    }
    descriptor_ = descriptor;
    status_ = FileReadStatus::Ok;
    size_ = static_cast<std::uintmax_t>(info.st_size);
    nameCount_ = static_cast<std::uintmax_t>(info.st_nlink);
    owner_ = info.st_uid;
}

RegularFile::~RegularFile() {
    if (descriptor_ >= 0) {
        ::close(descriptor_);
    }
}

// Though const, this moves the descriptor's file position: a second call on the same object goes
// on where the first stopped.
bool RegularFile::readExactly(std::uint8_t* out, std::size_t count) const {
    std::size_t done = 0;
    while (done < count) {
        const ssize_t got = ::read(descriptor_, out + done, count - done);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        // Zero means the end came early, as when the file shrank after its size was taken; going
        // on would loop forever.
        if (got <= 0) {
            return false;
        }
        done += static_cast<std::size_t>(got);
    }
    return true;
}

int RegularFile::release() {
    const int descriptor = descriptor_;
    // Non-blocking mode served only the open, so it is cleared for the new owner. Setting the
    // member to -1 keeps the destructor from closing a descriptor that is no longer ours.
    if (descriptor >= 0) {
        ::fcntl(descriptor, F_SETFL, ::fcntl(descriptor, F_GETFL) & ~O_NONBLOCK);
        descriptor_ = -1;
    }
    return descriptor;
}

std::optional<std::uintmax_t> regularFileSize(const std::filesystem::path& path) {
    const RegularFile file(path);
    if (!file.isOpen()) {
        return std::nullopt;
    }
    return file.size();
}

std::optional<std::vector<std::uint8_t>> readRegularFileStart(const std::filesystem::path& path,
                                                              std::size_t size) {
    const RegularFile file(path);
    if (!file.isOpen() || file.size() < size) {
        return std::nullopt;
    }
    std::vector<std::uint8_t> bytes(size);
    if (!file.readExactly(bytes.data(), size)) {
        return std::nullopt;
    }
    return bytes;
}

FileReadStatus readRegularFile(const RegularFile& file, std::size_t largest,
                               std::vector<std::uint8_t>& out) {
    if (!file.isOpen()) {
        return file.status();
    }
    // Compared at full width before the cast below, so the size is known to fit std::size_t.
    if (file.size() > largest) {
        return FileReadStatus::TooLarge;
    }
    return readOpenFile(file, static_cast<std::size_t>(file.size()), out);
}

FileReadStatus readRegularFile(const std::filesystem::path& path, std::size_t largest,
                               std::vector<std::uint8_t>& out) {
    return readRegularFile(RegularFile(path), largest, out);
}

FileReadStatus readRegularFile(int folder, const std::filesystem::path& name, std::size_t largest,
                               std::vector<std::uint8_t>& out) {
    return readRegularFile(RegularFile(folder, name), largest, out);
}

FileReadStatus readRegularFileHead(const std::filesystem::path& path, std::size_t largest,
                                   std::vector<std::uint8_t>& out) {
    const RegularFile file(path);
    if (!file.isOpen()) {
        return file.status();
    }
    // With a limit of 4, a file of 10 bytes gives 4 and one of 3 bytes gives 3.
    const std::uintmax_t count = std::min<std::uintmax_t>(file.size(), largest);
    return readOpenFile(file, static_cast<std::size_t>(count), out);
}

std::FILE* openRegularFileStream(const std::filesystem::path& path) {
    RegularFile file(path);
    const int descriptor = file.release();
    if (descriptor < 0) {
        return nullptr;
    }
    // The stream owns the descriptor only if fdopen succeeds; on failure it is still ours to
    // close.
    std::FILE* stream = ::fdopen(descriptor, "rb");
    if (stream == nullptr) {
        ::close(descriptor);
    }
    return stream;
}

}  // namespace cf
