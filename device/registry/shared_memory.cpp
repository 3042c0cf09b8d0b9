// Opening, checking, sizing and mapping the registry's block files.
#include "registry/shared_memory.h"

#include <errno.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

#include "registry/shared_files.h"

namespace {

constexpr const char* kPrefixVariable = "STRATOLINE_DOVO_SHM_PREFIX";
constexpr const char* kBodySuffix = ".body";
// A name removed or set aside between the exclusive creation and the open of the file found, at
// each of this many attempts in a row, is in use by processes that remove it: none is opened.
constexpr int kOpenRounds = 3;

// Gives the file open as `descriptor` room on its disk for its first `size` bytes, growing it to
// them when it is shorter: a page that the file system cannot back would raise SIGBUS on its
// first touch through the mapping. False with errno set (ENOSPC when the disk is full).
bool backOnDisk(int descriptor, std::size_t size) {
    const int error = ::posix_fallocate(descriptor, 0, static_cast<off_t>(size));
    errno = error;
    return error == 0;
}

// What is found in the block's place, open as `descriptor`.
enum class FoundBlock {
    kBlock,      ///< a block of this user's processes, backed on its disk
    kNotABlock,  ///< not a block as this library makes it: set aside
    kNoRoom,     ///< a block, but its disk cannot back it: errno tells why
};

// A block of this user's processes is no longer than `size`; a shorter one (its maker died
// before sizing it) is grown, and every one is backed, also one made sparse before.
FoundBlock examineFound(int descriptor, std::size_t size) {
    struct stat status {};
    if (::fstat(descriptor, &status) != 0 || !device::IsOwnPlainFile(status) ||
        static_cast<std::size_t>(status.st_size) > size) {
        return FoundBlock::kNotABlock;
    }
    return backOnDisk(descriptor, size) ? FoundBlock::kBlock : FoundBlock::kNoRoom;
}

// Closes `descriptor`, keeping errno.
void closeKeepingError(int descriptor) {
    const int error = errno;
    ::close(descriptor);
    errno = error;
}

// Removes what stands in the block's place at `path`, telling what it was; false when it cannot
// be removed.
bool setAside(const std::filesystem::path& path) {
    if (struct stat status{}; ::lstat(path.c_str(), &status) == 0) {
        device::TellWhatBlocks("the printer registry " + path.string() + " is " +
                               device::DescribeObject(status) + ", " +
                               std::to_string(status.st_size) +
                               " bytes, not a block as this library makes it: set aside and "
                               "made anew");
    }
    return ::unlink(path.c_str()) == 0 || errno == ENOENT;
}

// The block file made anew and backed, or -1 with errno set.
int create(const std::filesystem::path& path, std::size_t size) {
    const int descriptor = device::CreateFileWithMode(path, O_RDWR, device::kPrivateFileMode);
    if (descriptor >= 0 && !backOnDisk(descriptor, size)) {
        const int error = errno;
        ::close(descriptor);
        ::unlink(path.c_str());
        errno = error;
        return -1;
    }
    return descriptor;
}

}  // namespace

namespace device {

std::string RegistryBlockName(std::string_view groupName) {
    std::string name;
    if (const char* prefix = std::getenv(kPrefixVariable); prefix != nullptr && *prefix != '\0') {
        name.append(prefix).append(".");
    }
    return name.append(groupName).append(kBodySuffix);
}

std::unique_ptr<SharedMemoryMapping> SharedMemoryMapping::open(const std::filesystem::path& path,
                                                               std::size_t size) {
    int descriptor = -1;
    bool created = false;
    for (int round = 0; round < kOpenRounds && descriptor < 0; ++round) {
        descriptor = create(path, size);
        created = descriptor >= 0;
        if (created || errno != EEXIST) {
            break;
        }
        // Never through a link, and a pipe in the block's place cannot hold the open.
        descriptor = ::open(path.c_str(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (descriptor < 0 && errno == ENOENT) {
            continue;  // removed by its last user meanwhile
        }
        const FoundBlock found =
            descriptor >= 0 ? examineFound(descriptor, size) : FoundBlock::kNotABlock;
        if (found == FoundBlock::kBlock) {
            break;
        }
        if (descriptor >= 0) {
            closeKeepingError(descriptor);
            descriptor = -1;
        }
        if (found == FoundBlock::kNoRoom) {
            return nullptr;  // this user's block, kept as it is for whoever uses it
        }
        if (!setAside(path)) {
            break;
        }
    }
    if (descriptor < 0) {
        return nullptr;
    }
    void* address = ::mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_SHARED, descriptor, 0);
    closeKeepingError(descriptor);
    if (address == MAP_FAILED) {
        return nullptr;
    }
    return std::unique_ptr<SharedMemoryMapping>(new SharedMemoryMapping(address, size, created));
}

SharedMemoryMapping::~SharedMemoryMapping() {
    ::munmap(address_, size_);
}

bool SharedMemoryMapping::unlink(const std::filesystem::path& path) {
    return ::unlink(path.c_str()) == 0;
}

}  // namespace device
