// Opening, checking, sizing and mapping the registry's POSIX shared memory.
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
constexpr const char* kSharedMemoryFolder = "/dev/shm";  // where Linux keeps the named blocks
// A name removed between the exclusive creation and the open of the block found, at each of this
// many attempts in a row, is in use by processes that remove it: none is opened.
constexpr int kOpenRounds = 3;

std::string described(const std::string& name, const struct stat& status) {
    return "the printer registry " + std::string(kSharedMemoryFolder) + name + " is " +
           device::DescribeObject(status) + ", " + std::to_string(status.st_size) + " bytes";
}

// Whether a block that another process made can be used as this library shares it: a plain block
// no longer than `size` (a shorter one is grown: its maker died before sizing it) that every
// user's processes may read and write (one of this user's own is given that mode). Otherwise
// another user made it in a way that other users cannot share, or it is not this library's.
bool usableFound(int descriptor, const std::string& name, std::size_t size) {
    struct stat status {};
    if (::fstat(descriptor, &status) != 0) {
        return false;
    }
    const auto length = static_cast<std::size_t>(status.st_size);
    const bool shared =
        (status.st_mode & device::kSharedFileMode) == device::kSharedFileMode ||
        (status.st_uid == ::geteuid() && ::fchmod(descriptor, device::kSharedFileMode) == 0);
    if (!S_ISREG(status.st_mode) || length > size || !shared) {
        device::TellWhatBlocks(described(name, status) +
                               ": not a block that every user's processes share as this "
                               "library makes it");
        return false;
    }
    // Touching a page past the block's end would raise SIGBUS.
    return length == size || ::ftruncate(descriptor, static_cast<off_t>(size)) == 0;
}

// Tells why a block that is there cannot be opened: another user's, not shared.
void tellNotOpened(const std::string& name, int error) {
    struct stat status {};
    if (::stat((kSharedMemoryFolder + name).c_str(), &status) == 0) {
        device::TellWhatBlocks(described(name, status) + ": " + std::strerror(error));
    }
}

}  // namespace

namespace device {

std::string SharedMemoryName(std::string_view groupName) {
    std::string name = "/";
    if (const char* prefix = std::getenv(kPrefixVariable); prefix != nullptr && *prefix != '\0') {
        name.append(prefix).append(".");
    }
    return name.append(groupName).append(kBodySuffix);
}

std::unique_ptr<SharedMemoryMapping> SharedMemoryMapping::open(const std::string& name,
                                                               std::size_t size) {
    int descriptor = -1;
    bool created = false;
    for (int round = 0; round < kOpenRounds && descriptor < 0; ++round) {
        descriptor = ::shm_open(name.c_str(), O_RDWR | O_CREAT | O_EXCL, kSharedFileMode);
        created = descriptor >= 0;
        if (created) {
            // The creation mask took its bits off: the block gets its mode exactly.
            if (::fchmod(descriptor, kSharedFileMode) != 0 ||
                ::ftruncate(descriptor, static_cast<off_t>(size)) != 0) {
                ::close(descriptor);
                ::shm_unlink(name.c_str());
                return nullptr;
            }
        } else if (errno == EEXIST) {
            descriptor = ::shm_open(name.c_str(), O_RDWR, 0);
            if (descriptor < 0 && errno != ENOENT) {
                tellNotOpened(name, errno);
                return nullptr;
            }
        } else {
            return nullptr;
        }
    }
    if (descriptor < 0) {
        return nullptr;
    }
    if (!created && !usableFound(descriptor, name, size)) {
        ::close(descriptor);
        return nullptr;
    }
    void* address = ::mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_SHARED, descriptor, 0);
    ::close(descriptor);
    if (address == MAP_FAILED) {
        return nullptr;
    }
    if (created) {
        std::memset(address, 0, size);
    }
    return std::unique_ptr<SharedMemoryMapping>(new SharedMemoryMapping(address, size, created));
}

SharedMemoryMapping::~SharedMemoryMapping() {
    ::munmap(address_, size_);
}

bool SharedMemoryMapping::unlink(const std::string& name) {
    return ::shm_unlink(name.c_str()) == 0;
}

}  // namespace device
