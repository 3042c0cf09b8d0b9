// Folders held by their descriptors, and their removal without following links.
#include "cf/open_folder.h"

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <memory>
#include <string>
#include <vector>

namespace cf {
namespace {

/// Folders within folders that a removal descends into; deeper ones stay.
constexpr int kDeepestRemoval = 16;
constexpr int kFolderFlags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;

struct FolderListClose {
    void operator()(DIR* list) const { ::closedir(list); }
};

std::error_code lastError() {
    return {errno, std::generic_category()};
}

// The names in the folder open as `folder`, "." and ".." left out.
std::vector<std::string> entryNames(int folder) {
    std::vector<std::string> names;
    const int listed = ::openat(folder, ".", kFolderFlags);
    if (listed < 0) {
        return names;
    }
    const std::unique_ptr<DIR, FolderListClose> list(::fdopendir(listed));
    if (!list) {
        ::close(listed);
        return names;
    }
    while (const dirent* entry = ::readdir(list.get())) {
        const std::string name = entry->d_name;
        if (name != "." && name != "..") {
            names.push_back(name);
        }
    }
    return names;
}

std::error_code removeAt(int folder, const char* name, int depth);

// Empties the folder `name` in `folder` and removes it; it is opened without following a link,
// so a link put at its name meanwhile is never entered.
std::error_code removeFolderAt(int folder, const char* name, int depth) {
    if (depth >= kDeepestRemoval) {
        return std::make_error_code(std::errc::directory_not_empty);
    }
    const int inner = ::openat(folder, name, kFolderFlags);
    if (inner < 0) {
        return lastError();
    }
    std::error_code error;
    for (const std::string& entry : entryNames(inner)) {
        error = removeAt(inner, entry.c_str(), depth + 1);
        if (error) {
            break;
        }
    }
    ::close(inner);
    if (!error && ::unlinkat(folder, name, AT_REMOVEDIR) != 0) {
        error = lastError();
    }
    return error;
}

std::error_code removeAt(int folder, const char* name, int depth) {
    if (::unlinkat(folder, name, 0) == 0) {
        return {};
    }
    if (errno != EISDIR) {
        return lastError();
    }
    return removeFolderAt(folder, name, depth);
}

}  // namespace

OpenFolder::OpenFolder(const std::filesystem::path& path)
    : descriptor_(::open(path.c_str(), kFolderFlags)) {}

OpenFolder::~OpenFolder() {
    if (descriptor_ >= 0) {
        ::close(descriptor_);
    }
}

std::vector<std::string> OpenFolder::entryNames() const {
    return descriptor_ < 0 ? std::vector<std::string>{} : cf::entryNames(descriptor_);
}

std::optional<struct stat> OpenFolder::entry(const std::filesystem::path& name) const {
    struct stat found {};
    if (descriptor_ < 0 || ::fstatat(descriptor_, name.c_str(), &found, AT_SYMLINK_NOFOLLOW) != 0) {
        return std::nullopt;
    }
    return found;
}

std::error_code OpenFolder::remove(const std::filesystem::path& name) const {
    if (descriptor_ < 0) {
        return std::make_error_code(std::errc::bad_file_descriptor);
    }
    return removeAt(descriptor_, name.c_str(), 0);
}

}  // namespace cf
