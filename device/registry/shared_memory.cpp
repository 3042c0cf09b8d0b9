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

// Whether the file open as `descriptor` is a block of this user's processes no longer than
// `size`; a shorter one is grown (its maker died before sizing it: touching a page past the
// file's end would raise SIGBUS).
bool usableFound(int descriptor, std::size_t size) {
    struct stat status {};
    if (::fstat(descriptor, &status) != 0 || !device::IsOwnPlainFile(status)) {
        return false;
    }
    const auto length = static_cast<std::size_t>(status.st_size);
    return length == size ||
           (length < size && ::ftruncate(descriptor, static_cast<off_t>(size)) == 0);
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

// The block file made anew, or -1.
int create(const std::filesystem::path& path, std::size_t size) {
    const int descriptor = device::CreateFileWithMode(path, O_RDWR, device::kPrivateFileMode);
    if (descriptor >= 0 && ::ftruncate(descriptor, static_cast<off_t>(size)) != 0) {
        ::close(descriptor);
        ::unlink(path.c_str());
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
        if (descriptor >= 0 && usableFound(descriptor, size)) {
            break;
        }
        if (descriptor >= 0) {
            ::close(descriptor);
            descriptor = -1;
        } else if (errno == ENOENT) {
            continue;  // removed by its last user meanwhile
        }
        if (!setAside(path)) {
            break;
        }
    }
    if (descriptor < 0) {
        return nullptr;
    }
    void* address = ::mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_SHARED, descriptor, 0);
    ::close(descriptor);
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
