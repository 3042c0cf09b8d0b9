// The files behind the device registry: the block and its holders ledger, each mapped shared by
// every process of the user that uses the registry. They lie in the user's own work directory
// (registry/work_directory.h), which no other user may enter, so that no other user can cut,
// overwrite or take their place.
#pragma once

#include <cstddef>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

namespace device {

/// The file name of the group's block in its work directory: "<group>.body", or
/// "<prefix>.<group>.body" when $STRATOLINE_DOVO_SHM_PREFIX is set (tests, or several
/// installations on one machine).
std::string RegistryBlockName(std::string_view groupName);

/// A mapping of a block file, readable, writable and shared; unmapped on destruction.
class SharedMemoryMapping {
  public:
    /// Opens the block file `path`, creating it with `size` zero bytes and mode 0600 exactly
    /// when it does not exist; a file found shorter than `size` (its creator died before sizing
    /// it) is grown to it. Every block is given its room on its disk before it is mapped, so that
    /// no touch of it can meet a full disk. A file found that this user's processes did not make
    /// as the library makes it (a link, a pipe, a second name, another user's, or longer than
    /// `size`) is set aside: removed and made anew, which standard error tells. Null with errno
    /// set when the block cannot be made, sized, given its room or mapped: ENOSPC (or EDQUOT)
    /// when its disk has no room for it, and a block made for nothing is removed again.
    static std::unique_ptr<SharedMemoryMapping> open(const std::filesystem::path& path,
                                                     std::size_t size);

    ~SharedMemoryMapping();
    SharedMemoryMapping(const SharedMemoryMapping&) = delete;
    SharedMemoryMapping& operator=(const SharedMemoryMapping&) = delete;

    void* address() const { return address_; }
    std::size_t size() const { return size_; }
    bool created() const { return created_; }  ///< this process created the block

    /// Removes the file; processes that have the block mapped keep it until they unmap it.
    static bool unlink(const std::filesystem::path& path);

  private:
    SharedMemoryMapping(void* address, std::size_t size, bool created)
        : address_(address), size_(size), created_(created) {}

    void* address_;
    std::size_t size_;
    bool created_;
};

}  // namespace device
